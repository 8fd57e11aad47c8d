/*
 * Checks that an upgradable object forwards the right upgrades, answers for its own target, and
 * drives the colour changer beside it. The fixture builds objects inactive, fills their fields and
 * then wakes them, while upgrades are announced by executing the global event directly. Because
 * raising a level and announcing it are separate steps, the tests can look at the state between
 * the two.
 */
#include "progression/upgrades/upgradable_object.h"

#include <gtest/gtest.h>

#include "progression/testing/progression_fixture.h"
#include "progression/upgrades/upgradable_object_visual_changer.h"

namespace {

using progression::testing::MakeUpgrade;

// Hears an upgradable object's own event.
struct Listener {
    std::vector<UpgradeType> heard;
    void On(UpgradeType type) { heard.push_back(type); }
};

class UpgradableObjectTest : public progression::testing::ProgressionTest {
protected:
    UpgradableObject* MakeObject(UpgradeTargetId id, std::vector<UpgradeType> types) {
        // Created inactive and switched on last, so the target and kinds are in place before the
        // component is enabled.
        engine::GameObject* go = engine::GameObject::Create("Upgradable", nullptr, false);
        auto* object = go->AddComponent<UpgradableObject>();
        object->upgradeId = id;
        object->upgradeTypes = std::move(types);
        go->SetActive(true);
        return object;
    }
    static void Raise(UpgradeTargetId id, const std::shared_ptr<Upgrade>& upgrade) {
        // Announces an upgrade without raising any level, so tests of the filtering need no
        // manager.
        Brindle::EventManager::Get<UpgradeApplied>().Execute(id, upgrade);
    }
};

TEST_F(UpgradableObjectTest, PassesOnOnlyItsOwnTargetAndKinds) {
    UpgradableObject* pickaxe = MakeObject(UpgradeTargetId::Pickaxe, {UpgradeType::WeaponDamage});
    Listener listener;
    pickaxe->UpgradeApplied.Add(&listener, &Listener::On);
    auto damage = MakeUpgrade(UpgradeType::WeaponDamage, UpgradeTargetId::Pickaxe);
    auto speed = MakeUpgrade(UpgradeType::PlayerMovementSpeed, UpgradeTargetId::Pickaxe);

    struct Row {
        const char* what;
        UpgradeTargetId id;
        std::shared_ptr<Upgrade> upgrade;
        // How many times the listener must hear the row's upgrade.
        size_t heard;
    };
    // The first row passes the filter; each other row breaks exactly one condition: the kind, the
    // target or the presence of an asset.
    const Row rows[] = {
        {"own kind of own target", UpgradeTargetId::Pickaxe, damage, 1},
        {"another kind of own target", UpgradeTargetId::Pickaxe, speed, 0},
        {"own kind of another target", UpgradeTargetId::LaserGun, damage, 0},
        {"no asset", UpgradeTargetId::Pickaxe, nullptr, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // One listener serves all rows, so what the previous row left must go first.
        listener.heard.clear();
        Raise(row.id, row.upgrade);
        EXPECT_EQ(listener.heard.size(), row.heard);
        // An empty list has no element 0, so the kind is read only where one call is expected.
        if (row.heard) {
            EXPECT_EQ(listener.heard[0], UpgradeType::WeaponDamage);
        }
    }

    // Disabling must drop the global subscription made in OnEnable.
    pickaxe->SetEnabled(false);
    listener.heard.clear();
    Raise(UpgradeTargetId::Pickaxe, damage);
    EXPECT_TRUE(listener.heard.empty()) << "a disabled object hears nothing";
    // Enabling again subscribes anew; had the earlier removal failed, the object could hear the
    // same upgrade twice.
    pickaxe->SetEnabled(true);
    Raise(UpgradeTargetId::Pickaxe, damage);
    EXPECT_EQ(listener.heard.size(), 1u) << "once again, not twice";
}

TEST_F(UpgradableObjectTest, AnswersLevelsAndValuesOfItsTarget) {
    // The empty list of kinds matters only for forwarding; levels and values can be asked for any
    // kind.
    UpgradableObject* player = MakeObject(UpgradeTargetId::Player, {});
    EXPECT_EQ(player->GetUpgradeLevel(UpgradeType::PlayerMovementSpeed), 1) << "no manager";
    EXPECT_EQ(player->GetUpgradeValue(UpgradeType::PlayerMovementSpeed), 0.0f) << "no manager";

    // The pair starts at level 1 and one raise brings it to 2, so the value is entry 2 of {0, 6,
    // 7}, which is 7.
    auto speed = MakeUpgrade(UpgradeType::PlayerMovementSpeed, UpgradeTargetId::Player, {0, 6, 7});
    // The same kind as the last query but for another target, which proves that the lookup matches
    // both halves of the pair.
    auto otherTarget = MakeUpgrade(UpgradeType::PlayerResourceBagCapacity, UpgradeTargetId::LaserGun, {0, 30});
    GameUpgradesManager* m = MakeUpgradesManager({speed, otherTarget});
    m->IncreaseUpgradeLevel(UpgradeTargetId::Player, UpgradeType::PlayerMovementSpeed);

    EXPECT_EQ(player->GetUpgradeLevel(UpgradeType::PlayerMovementSpeed), 2);
    EXPECT_EQ(player->GetUpgradeValue(UpgradeType::PlayerMovementSpeed), 7.0f);
    EXPECT_EQ(player->GetUpgradeValue(UpgradeType::PlayerResourceBagCapacity), 0.0f) << "no asset for the pair";
}

TEST_F(UpgradableObjectTest, TheColourChangerShowsTheLevelAtStartAndAfterEachUpgrade) {
    auto damage = MakeUpgrade(UpgradeType::WeaponDamage, UpgradeTargetId::Pickaxe, {0, 1, 2, 3});
    GameUpgradesManager* m = MakeUpgradesManager({damage});

    auto table = std::make_shared<LevelUpgradeColorsData>();
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1}, red{1, 0, 0, 1}, gold{1, 0.8f, 0, 1}, dark{0.1f, 0.1f, 0.1f, 1};
    // Entry 0 is grey and never shown, because the pair starts at level 1. Seeing red first
    // therefore proves the level is used as the index without a shift. The last entry is 2, so
    // level 3 lies past the table.
    table->upgradeColorsByLevel = {{{grey, grey}}, {{red, dark}}, {{gold, dark}}};

    engine::GameObject* go = engine::GameObject::Create("Pickaxe", nullptr, false);
    auto* object = go->AddComponent<UpgradableObject>();
    object->upgradeId = UpgradeTargetId::Pickaxe;
    object->upgradeTypes = {UpgradeType::WeaponDamage};
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    // Two materials, to match the two colours in each table entry; fewer colours than materials
    // would be refused.
    renderer->SetSharedMaterials({engine::AssetRef<engine::Material>(std::make_shared<engine::Material>("a")),
                                  engine::AssetRef<engine::Material>(std::make_shared<engine::Material>("b"))});
    auto* changer = go->AddComponent<UpgradableObjectVisualChangerColor>();
    changer->upgradeType = UpgradeType::WeaponDamage;
    changer->levelUpgradeColorsData = engine::AssetRef<LevelUpgradeColorsData>(table);
    changer->meshRenderer = renderer;
    go->SetActive(true);
    // The first colouring happens in the changer's Start, so the test steps once before it looks.
    Step();
    EXPECT_EQ(renderer->GetMaterial(0)->color(), red) << "level 1 at start";
    EXPECT_EQ(renderer->GetMaterial(1)->color(), dark);

    // Moves the pair from level 1 to 2 without raising the event; the changer repaints only when
    // it hears one.
    damage->Apply(1);
    EXPECT_EQ(renderer->GetMaterial(0)->color(), red) << "the level alone does not recolour";
    Brindle::EventManager::Get<UpgradeApplied>().Execute(UpgradeTargetId::Pickaxe, damage);
    EXPECT_EQ(renderer->GetMaterial(0)->color(), gold);

    log.Clear();
    // Level 3 against a table of 3 entries is the first level out of range, so the lookup returns
    // null and the gold of level 2 stays.
    m->IncreaseUpgradeLevel(UpgradeTargetId::Pickaxe, UpgradeType::WeaponDamage);
    Brindle::EventManager::Get<UpgradeApplied>().Execute(UpgradeTargetId::Pickaxe, damage);
    EXPECT_EQ(renderer->GetMaterial(0)->color(), gold) << "a level past the table changes nothing";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Upgrade colours => Pickaxe has no colours for level 3"));
}

TEST_F(UpgradableObjectTest, AColourListShortOfTheMaterialsChangesNothing) {
    std::vector<engine::Material> materials(3);
    std::vector<engine::Material*> slots{&materials[0], &materials[1], &materials[2]};
    // One colour for three materials: the size check comes before the loop, so not even the first
    // material turns red.
    ApplyLevelColors(slots, LevelUpgradeColors{{engine::Color{1, 0, 0, 1}}}, "Gun");
    for (const engine::Material& m : materials) EXPECT_EQ(m.color(), engine::Color::white());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Upgrade colours => Gun has 3 materials but 1 colours"));
}

}  // namespace
