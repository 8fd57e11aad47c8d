/*
 * Checks the level table and the asset lookup of GameUpgradesManager, mostly by comparing three
 * views: what the manager answers, what the store holds, and what a new manager reads after a
 * restart. Managers are made through the fixture with the asset list a test needs, and an empty
 * list is enough where only levels matter. Since a live manager makes any later one remove itself,
 * tests that need a fresh one first get rid of the old.
 */
#include "progression/upgrades/game_upgrades_manager.h"

#include <gtest/gtest.h>

#include "engine/storage/preferences.h"
#include "progression/testing/progression_fixture.h"

namespace {

using progression::testing::BusSpy;
using progression::testing::MakeUpgrade;
using Entry = UpgradeTypeUpgradeLevelEntry;
using Entries = std::vector<UpgradeTypeUpgradeLevelEntry>;

class GameUpgradesManagerTest : public progression::testing::ProgressionTest {
protected:
    // Reads through the store instead of asking the manager, so it shows what was written and not
    // what is merely in memory.
    std::shared_ptr<GameUpgradesSaveData> Stored() {
        return Store()->LoadSaveData<GameUpgradesSaveData>("GameUpgrades").value();
    }
};

// The level is always the number of raises plus one, and the stored entry holds the level itself,
// not the count of raises: five raises store 6. With no raise at all, no list is stored.
TEST_F(GameUpgradesManagerTest, LevelsStartAtOneAndEachRaiseAddsOne) {
    struct Row {
        int raises;
        int level;
        Entries stored;
    };
    const Row rows[] = {
        {0, 1, {}},
        {1, 2, {{UpgradeType::WeaponDamage, 2}}},
        {2, 3, {{UpgradeType::WeaponDamage, 3}}},
        {5, 6, {{UpgradeType::WeaponDamage, 6}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.raises);
        // Resets the stored record before the manager loads it, otherwise the raises of the
        // previous row would be added to this one.
        Store()->SaveData("GameUpgrades", GameUpgradesSaveData{});
        GameUpgradesManager* m = MakeUpgradesManager({});
        for (int i = 0; i < row.raises; ++i) m->IncreaseUpgradeLevel(UpgradeTargetId::Pickaxe, UpgradeType::WeaponDamage);

        EXPECT_EQ(m->GetUpgradeLevel(UpgradeTargetId::Pickaxe, UpgradeType::WeaponDamage), row.level);
        EXPECT_EQ(m->GetUpgradeLevel(UpgradeTargetId::LaserGun, UpgradeType::WeaponDamage), 1) << "another target";
        EXPECT_EQ(m->GetUpgradeLevel(UpgradeTargetId::Pickaxe, UpgradeType::PlayerMovementSpeed), 1)
            << "another kind";
        auto stored = Stored();
        ASSERT_TRUE(stored);
        if (row.stored.empty()) {
            EXPECT_TRUE(stored->UpgradeTargetId.empty());
        } else {
            ASSERT_EQ(stored->UpgradeTargetId.size(), 1u) << "only the raised target has a list";
            EXPECT_EQ(stored->UpgradeTargetId.at(UpgradeTargetId::Pickaxe), row.stored);
        }
        // The manager must be gone before the next row makes its own, which would otherwise treat
        // itself as a duplicate and go.
        engine::Destroy(m->gameObject());
        Step();
    }
}

// Bag, speed, bag: the third raise finds the bag's entry and lifts it from 2 to 3 in place, so the
// bag stays first and speed follows with 2.
TEST_F(GameUpgradesManagerTest, KindsOfOneTargetKeepTheOrderOfTheirFirstRaise) {
    GameUpgradesManager* m = MakeUpgradesManager({});
    m->IncreaseUpgradeLevel(UpgradeTargetId::Player, UpgradeType::PlayerResourceBagCapacity);
    m->IncreaseUpgradeLevel(UpgradeTargetId::Player, UpgradeType::PlayerMovementSpeed);
    m->IncreaseUpgradeLevel(UpgradeTargetId::Player, UpgradeType::PlayerResourceBagCapacity);

    EXPECT_EQ(m->GetUpgradeLevel(UpgradeTargetId::Player, UpgradeType::PlayerResourceBagCapacity), 3);
    EXPECT_EQ(m->GetUpgradeLevel(UpgradeTargetId::Player, UpgradeType::PlayerMovementSpeed), 2);
    EXPECT_EQ(Stored()->UpgradeTargetId.at(UpgradeTargetId::Player),
              (Entries{{UpgradeType::PlayerResourceBagCapacity, 3}, {UpgradeType::PlayerMovementSpeed, 2}}));
}

// The rows cover several targets, two kinds on one target and different counts, so a mix-up of
// target, kind or level in storage would show.
TEST_F(GameUpgradesManagerTest, EveryLevelReadsBackAfterARestart) {
    struct Raise {
        UpgradeTargetId target;
        UpgradeType type;
        int times;
    };
    const Raise raises[] = {
        {UpgradeTargetId::Player, UpgradeType::PlayerMovementSpeed, 1},
        {UpgradeTargetId::Player, UpgradeType::PlayerMovementRangeOutsideDome, 4},
        {UpgradeTargetId::Pickaxe, UpgradeType::WeaponDamage, 2},
        {UpgradeTargetId::WarehouseP2, UpgradeType::WarehouseCapacity, 3},
        {UpgradeTargetId::DomeP0, UpgradeType::PlayerMovementRangeOutsideDome2, 1},
    };
    GameUpgradesManager* m = MakeUpgradesManager({});
    for (const Raise& r : raises)
        for (int i = 0; i < r.times; ++i) m->IncreaseUpgradeLevel(r.target, r.type);

    Restart({m->gameObject()});
    // The old instance must be cleared here, or the manager made next would remove itself instead
    // of loading the record.
    ASSERT_EQ(GameUpgradesManager::Instance(), nullptr);
    m = MakeUpgradesManager({});
    // Each pair reads as its raises plus the implied first level, for example 4 raises give 5.
    for (const Raise& r : raises)
        EXPECT_EQ(m->GetUpgradeLevel(r.target, r.type), r.times + 1)
            << engine::EnumName(r.target) << " " << engine::EnumName(r.type);
    EXPECT_EQ(m->GetUpgradeLevel(UpgradeTargetId::LaserGun, UpgradeType::WeaponDamage), 1);
}

TEST_F(GameUpgradesManagerTest, FocusLossSavesTheTable) {
    GameUpgradesManager* m = MakeUpgradesManager({});
    m->IncreaseUpgradeLevel(UpgradeTargetId::LaserGun, UpgradeType::WeaponDamage);
    // Empties the stored record behind the manager's back while its memory still holds level 2.
    // Whatever appears in the store afterwards can only come from a new save.
    Store()->SaveData("GameUpgrades", GameUpgradesSaveData{});
    m->OnApplicationFocus(true);
    EXPECT_TRUE(Stored()->UpgradeTargetId.empty()) << "regaining focus writes nothing";
    m->OnApplicationFocus(false);
    EXPECT_EQ(Stored()->UpgradeTargetId.at(UpgradeTargetId::LaserGun), (Entries{{UpgradeType::WeaponDamage, 2}}));
}

// The newcomer is marked destroyed as soon as it is made, before any step runs, and its removal
// must not clear the reference to the first manager.
TEST_F(GameUpgradesManagerTest, ASecondManagerRemovesItselfAndTheFirstKeepsServing) {
    GameUpgradesManager* first = MakeUpgradesManager({});
    first->IncreaseUpgradeLevel(UpgradeTargetId::Player, UpgradeType::PlayerMovementSpeed);
    GameUpgradesManager* second = MakeUpgradesManager({});
    EXPECT_TRUE(second->gameObject()->IsDestroyed());
    EXPECT_EQ(GameUpgradesManager::Instance(), first);
    Step();
    // Asked after the step, so the duplicate's destruction has had its chance to disturb the
    // instance.
    EXPECT_EQ(GameUpgradesManager::Instance()->GetUpgradeLevel(UpgradeTargetId::Player, UpgradeType::PlayerMovementSpeed),
              2);
}

// Two assets share one pair and a third shares only the kind, so the lookup has to match both
// parts and let list order decide between equals.
TEST_F(GameUpgradesManagerTest, LookupsTakeTheFirstListedAssetOfThePair) {
    auto first = MakeUpgrade(UpgradeType::WeaponDamage, UpgradeTargetId::Pickaxe, {1, 2});
    auto duplicate = MakeUpgrade(UpgradeType::WeaponDamage, UpgradeTargetId::Pickaxe, {9});
    auto laser = MakeUpgrade(UpgradeType::WeaponDamage, UpgradeTargetId::LaserGun);
    GameUpgradesManager* m = MakeUpgradesManager({first, duplicate, laser});

    EXPECT_EQ(m->GetUpgradeByUpgradeType(UpgradeType::WeaponDamage, UpgradeTargetId::Pickaxe), first);
    EXPECT_EQ(m->GetUpgradeByUpgradeType(UpgradeType::WeaponDamage, UpgradeTargetId::LaserGun), laser);
    // Each of the last two lookups matches a listed asset in one part only: Pickaxe exists but not
    // with this kind, and WeaponDamage exists but not for Player. A half match must give null.
    EXPECT_EQ(m->GetUpgradeByUpgradeType(UpgradeType::PlayerMovementSpeed, UpgradeTargetId::Pickaxe), nullptr);
    EXPECT_EQ(m->GetUpgradeByUpgradeType(UpgradeType::WeaponDamage, UpgradeTargetId::Player), nullptr);
}

// The given asset serves only as a carrier of values. The listed asset of the same pair takes them
// over, keeping its own name and maximum level, and other listed assets are untouched.
TEST_F(GameUpgradesManagerTest, ChangedValuesReachOnlyTheRegisteredAssetOfThePairAndAreNotSaved) {
    auto bag = MakeUpgrade(UpgradeType::PlayerResourceBagCapacity, UpgradeTargetId::Player, {0, 10, 20});
    bag->upgradeName = "Bag";
    bag->maxLevel = 5;
    auto speed = MakeUpgrade(UpgradeType::PlayerMovementSpeed, UpgradeTargetId::Player, {0, 4});
    GameUpgradesManager* m = MakeUpgradesManager({bag, speed});

    auto groupB = MakeUpgrade(UpgradeType::PlayerResourceBagCapacity, UpgradeTargetId::Player, {0, 15, 30, 45});
    groupB->upgradeName = "Other";
    m->ChangeUpgradeValues(*groupB);
    EXPECT_EQ(bag->upgradeValues, (std::vector<float>{0, 15, 30, 45}));
    EXPECT_EQ(bag->upgradeName, "Bag") << "only the values change";
    EXPECT_EQ(bag->maxLevel, 5);
    EXPECT_EQ(speed->upgradeValues, (std::vector<float>{0, 4}));
    // Holds because no level is raised in this test: neither making the manager nor changing
    // values writes a record.
    EXPECT_FALSE(Store()->LoadSaveData<GameUpgradesSaveData>("GameUpgrades")) << "nothing written";

    // For a pair that is not listed the call does nothing; it neither adds the asset nor changes
    // another one.
    auto unregistered = MakeUpgrade(UpgradeType::WarehouseCapacity, UpgradeTargetId::WarehouseP1, {99});
    m->ChangeUpgradeValues(*unregistered);
    EXPECT_EQ(bag->upgradeValues, (std::vector<float>{0, 15, 30, 45}));
    EXPECT_EQ(speed->upgradeValues, (std::vector<float>{0, 4}));
}

// The manager changes levels silently, and so does Apply on the asset. The spy listens from before
// the first raise, so an event from either would be counted.
TEST_F(GameUpgradesManagerTest, RaisingALevelRaisesNoEvent) {
    BusSpy<UpgradeApplied, UpgradeTargetId, std::shared_ptr<Upgrade>> applied;
    auto pickaxe = MakeUpgrade(UpgradeType::WeaponDamage, UpgradeTargetId::Pickaxe, {1, 2, 3});
    GameUpgradesManager* m = MakeUpgradesManager({pickaxe});
    m->IncreaseUpgradeLevel(UpgradeTargetId::Pickaxe, UpgradeType::WeaponDamage);
    // The direct raise brings the level from 1 to 2 and this call brings it to 3. The 5 is not
    // added, or the level would be 7.
    pickaxe->Apply(5);
    EXPECT_EQ(pickaxe->GetCurrentLevel(), 3) << "Apply raises one level whatever the amount";
    EXPECT_EQ(applied.count(), 0u);
}

TEST_F(GameUpgradesManagerTest, ADamagedRecordStartsEveryPairAtOne) {
    // Written before the manager is made, because the record is read as it wakes.
    engine::Preferences::SetString("GameUpgrades", "not a record");
    GameUpgradesManager* m = MakeUpgradesManager({});
    EXPECT_EQ(m->GetUpgradeLevel(UpgradeTargetId::Player, UpgradeType::PlayerMovementSpeed), 1);
    // Raising after the failed load shows that the manager holds a usable empty record and counts
    // on from level 1.
    m->IncreaseUpgradeLevel(UpgradeTargetId::Player, UpgradeType::PlayerMovementSpeed);
    EXPECT_EQ(m->GetUpgradeLevel(UpgradeTargetId::Player, UpgradeType::PlayerMovementSpeed), 2);
    EXPECT_TRUE(engine::Preferences::HasKey("GameUpgrades.damaged")) << "the unreadable text is kept aside";
}

}  // namespace
