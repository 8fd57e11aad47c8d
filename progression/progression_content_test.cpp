/*
 * Loads the authored progression content and checks the rules that tie its tables, templates and
 * ids together. The fixture loads the progression template before each test. Three tests search
 * that template for a manager component and walk its lists, while the one on the bag tables loads
 * its two assets directly. ASSERT guards what later lines dereference or index, and EXPECT lets a
 * loop go on and report further bad entries.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/content/content_library.h"
#include "engine/content/content_root.h"
#include "engine/testing/engine_fixture.h"
#include "progression/powerups/power_up.h"
#include "progression/powerups/power_ups_data_manager.h"
#include "progression/upgrades/game_upgrades_manager.h"
#include "progression/upgrades/upgrade_increaser.h"
#include "engine/testing/source_content.h"

namespace {

namespace fs = std::filesystem;

// The game's own progression content, read as the game reads it.
class ProgressionContentTest : public engine::testing::EngineTest {
protected:
    ProgressionContentTest() {
        // The content source is chosen first because the load on the next line goes through the
        // current library.
        engine::testing::UseSourceContent();
        root = engine::ContentLibrary::Current().LoadTemplate("templates/progression/progression.json");
    }
    template <class T>
    T* Find() const {
        // A template that failed to load gives null here, so the null check at the start of a test
        // reports it instead of a crash.
        return root ? root->GetComponentInChildren<T>(true) : nullptr;
    }
    engine::GameObject* root = nullptr;
};

TEST_F(ProgressionContentTest, TheCatalogueHoldsEveryPowerUpOnceWithATemplateOfItsId) {
    const auto* catalogue = Find<PowerUpsDataManager>();
    ASSERT_NE(catalogue, nullptr);
    std::set<PowerUpID> seen;
    bool anyFree = false;
    for (const PowerUpIDPowerUpDataEntry& entry : catalogue->powerUpIDInfoEntries) {
        const std::string name(engine::EnumName(entry.powerUpID));
        SCOPED_TRACE(name);
        // insert().second is false when the id is already in the set, so the second entry of an id
        // fails here under its own name.
        EXPECT_TRUE(seen.insert(entry.powerUpID).second) << "listed twice";
        ASSERT_TRUE(entry.powerUpData);
        ASSERT_TRUE(entry.powerUpData->powerUpPrefab);
        const PowerUp* p = entry.powerUpData->powerUpPrefab->GetComponent<PowerUp>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->powerUpID, entry.powerUpID);
        // The bag power-ups act once; the others run for a while.
        const bool instant = entry.powerUpID == PowerUpID::IncreaseResourceBagCapacity75 ||
                             entry.powerUpID == PowerUpID::IncreaseResourceBagCapacity200 ||
                             entry.powerUpID == PowerUpID::IncreaseBagCapacityChangeBag;
        // Compares two booleans, so it checks both ways: an instant power-up must have a duration
        // of 0 or less, and a timed one must be above 0. A timed entry with duration 0 gives true
        // against false and fails.
        EXPECT_EQ(entry.powerUpData->duration <= 0.0f, instant);
        const std::string text = entry.powerUpData->GetDescription();
        EXPECT_EQ(text.find('{'), std::string::npos) << "an unfilled placeholder: " << text;
        anyFree = anyFree || entry.powerUpData->isFreeForFirstUsage;
    }
    // The loop above catches ids listed twice; this one catches enum ids that have no entry.
    for (const auto& [id, name] : engine::EnumNames<PowerUpID>::entries) EXPECT_TRUE(seen.count(id)) << name;
    EXPECT_TRUE(anyFree) << "one power-up is there to try for free";
}

TEST_F(ProgressionContentTest, EveryUpgradeHasItsOwnPairAndTablesThatReachItsMaximum) {
    const auto* manager = Find<GameUpgradesManager>();
    ASSERT_NE(manager, nullptr);
    // The key is target and type together, since one type may serve several targets, as
    // WeaponDamage does for LaserGun and Pickaxe below.
    std::set<std::pair<UpgradeTargetId, UpgradeType>> pairs;
    for (const engine::AssetRef<Upgrade>& upgrade : manager->allUpgrades) {
        ASSERT_TRUE(upgrade);
        SCOPED_TRACE(upgrade.path());
        EXPECT_TRUE(pairs.insert({upgrade->targetId, upgrade->upgradeType}).second) << "a second asset of its pair";
        // The index is the level, so two values are the least that give level 1 a value. With
        // fewer, the loop below would check nothing and pass.
        ASSERT_GT(upgrade->upgradeValues.size(), 1u);
        for (size_t level = 1; level < upgrade->upgradeValues.size(); ++level) {
            EXPECT_GT(upgrade->upgradeValues[level], 0.0f) << "a value of 0 keeps the reader's default";
            EXPECT_GE(upgrade->upgradeValues[level], upgrade->upgradeValues[level - 1]) << "an upgrade never lowers";
        }
        // Tables are indexed by level, so a maximum of 5 needs at least 6 rows, 0 to 5. A maximum
        // of 0 or less sets no length here.
        if (upgrade->maxLevel > 0) {
            EXPECT_GT(upgrade->upgradeValues.size(), static_cast<size_t>(upgrade->maxLevel));
            EXPECT_GT(upgrade->upgradeResourceRequirements.size(), static_cast<size_t>(upgrade->maxLevel));
        }
        // Three rows are needed for index 2 to exist; a shorter table would slip through the loop
        // below unchecked.
        EXPECT_GE(upgrade->upgradeResourceRequirements.size(), 3u) << "level 2 has a price";
        for (size_t level = 2; level < upgrade->upgradeResourceRequirements.size(); ++level)
            EXPECT_FALSE(upgrade->upgradeResourceRequirements[level].resourceTypeResourceAmountEntries.empty())
                << "level " << level << " is free";
        EXPECT_NE(upgrade->upgradeDescription.find("{x}"), std::string::npos) << "the text shows the value";
    }
    // These pairs must be present; further pairs are allowed.
    const std::pair<UpgradeTargetId, UpgradeType> needed[] = {
        {UpgradeTargetId::Player, UpgradeType::PlayerMovementSpeed},
        {UpgradeTargetId::Player, UpgradeType::PlayerMovementRangeOutsideDome},
        {UpgradeTargetId::Player, UpgradeType::PlayerResourceBagCapacity},
        {UpgradeTargetId::LaserGun, UpgradeType::WeaponDamage},
        {UpgradeTargetId::Pickaxe, UpgradeType::WeaponDamage},
        {UpgradeTargetId::WarehouseP1, UpgradeType::WarehouseCapacity},
    };
    for (const auto& pair : needed)
        EXPECT_TRUE(pairs.count(pair)) << engine::EnumName(pair.first) << " " << engine::EnumName(pair.second);
}

TEST_F(ProgressionContentTest, TheSecondBagTableMatchesTheFirstInPairAndLength) {
    auto& library = engine::ContentLibrary::Current();
    auto a = library.LoadAsset<Upgrade>("data/progression/upgrades/player_bag_capacity.json");
    auto b = library.LoadAsset<Upgrade>("data/progression/upgrades/player_bag_capacity_b.json");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->upgradeType, a->upgradeType);
    EXPECT_EQ(b->targetId, a->targetId);
    EXPECT_EQ(b->upgradeValues.size(), a->upgradeValues.size());
    // Equal length with equal values would make the second table a mere copy, so at least one
    // value has to differ.
    EXPECT_NE(b->upgradeValues, a->upgradeValues);
}

TEST_F(ProgressionContentTest, PickupsNameARegisteredPairAndAColourForTheirLevel) {
    const auto* manager = Find<GameUpgradesManager>();
    ASSERT_NE(manager, nullptr);
    std::vector<const UpgradeIncreaser*> pickups;
    for (const UpgradeIncreaser* p : root->GetComponentsInChildren<UpgradeIncreaser>(true)) pickups.push_back(p);
    engine::GameObject* monolithPickup =
        engine::ContentLibrary::Current().LoadTemplate("templates/progression/upgrade_pickup.json");
    ASSERT_NE(monolithPickup, nullptr);
    // A missing component is stored as null and stops the test at the check in the loop, before
    // the last line dereferences it.
    pickups.push_back(monolithPickup->GetComponent<UpgradeIncreaser>());
    for (const UpgradeIncreaser* pickup : pickups) {
        ASSERT_NE(pickup, nullptr);
        SCOPED_TRACE(pickup->gameObject()->name());
        std::shared_ptr<Upgrade> upgrade = manager->GetUpgradeByUpgradeType(pickup->upgradeType, pickup->targetId);
        ASSERT_TRUE(upgrade);
        if (upgrade->maxLevel > 0) {
            EXPECT_LE(pickup->levelToIncrease, upgrade->maxLevel);
        }
        ASSERT_TRUE(pickup->levelUpgradeColorsData);
        const auto& table = pickup->levelUpgradeColorsData->upgradeColorsByLevel;
        // The level is used as an index, so level 3 needs at least 4 rows. A negative level turns
        // into a huge size_t and fails as well.
        ASSERT_GT(table.size(), static_cast<size_t>(pickup->levelToIncrease));
        ASSERT_TRUE(pickup->meshRenderer);
        // Each material needs a colour of its own; spare colours do no harm.
        EXPECT_GE(table[pickup->levelToIncrease].colors.size(),
                  static_cast<size_t>(pickup->meshRenderer->materialCount()));
    }
    EXPECT_FALSE(monolithPickup->GetComponent<UpgradeIncreaser>()->activateOnAwake) << "the monolith switches it on";
}

}  // namespace
