/*
 * Checks how an upgrade turns its current level into a value, cost, offer, description and sprite.
 * Levels start at 1 and the lists are indexed by level, so entry 0 is not reached from the levels
 * used here; "next" lookups read entry level + 1 and fall back to the last entry past the end. The
 * fixture holds one upgrade and creates the manager that keeps its level at the first AtLevel
 * call. Levels can only go up within a test, so table rows are listed in ascending level order.
 */
#include "progression/upgrades/upgrade.h"

#include <gtest/gtest.h>

#include "economy/testing/economy_fixture.h"
#include "engine/testing/comma_locale.h"
#include "progression/testing/progression_fixture.h"
#include "progression/upgrades/game_upgrades_manager.h"

namespace {

using progression::testing::MakeUpgrade;

using economytest::Cost;

// The name is stored as the texture too, so NameOf can later tell which picture a lookup returned.
engine::AssetRef<engine::Sprite> Picture(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = name;
    return engine::AssetRef<engine::Sprite>(sprite, name);
}

// An empty reference becomes "none", so a missing sprite shows up as a failed comparison and not
// as a null access.
std::string NameOf(const engine::AssetRef<engine::Sprite>& s) { return s ? s->texture : "none"; }

class UpgradeTest : public progression::testing::ProgressionTest {
protected:
    // The asset under test, registered, its pair at `level`.
    void AtLevel(int level) {
        // The manager must exist before the loop: without one, Apply leaves the level at 1 and the
        // loop would not end. It is created once per test, so later calls continue from the level
        // already reached.
        if (!_manager) _manager = MakeUpgradesManager({upgrade});
        while (upgrade->GetCurrentLevel() < level) upgrade->Apply(1);
        // Fails when a test asks for a level below the current one, since the loop can raise the
        // level but not lower it.
        ASSERT_EQ(upgrade->GetCurrentLevel(), level);
    }
    std::shared_ptr<Upgrade> upgrade = MakeUpgrade(UpgradeType::WeaponDamage, UpgradeTargetId::Pickaxe);

private:
    // Null until the first AtLevel call. Tests that never call AtLevel run without a manager made
    // here.
    GameUpgradesManager* _manager = nullptr;
};

TEST_F(UpgradeTest, ValuesAreTheCurrentAndNextLevelsEntriesAndTheLastPastTheEnd) {
    upgrade->upgradeValues = {0, 5, 7, 9};
    struct Row {
        int level;
        float value, next;
    };
    // With {0, 5, 7, 9}, level 2 reads entry 2 for the value (7) and entry 3 for the next (9). At
    // level 3 the next would be entry 4, past the end, so both are 9, and level 6 gives the same.
    for (const Row& row : {Row{1, 5, 7}, Row{2, 7, 9}, Row{3, 9, 9}, Row{6, 9, 9}}) {
        SCOPED_TRACE(row.level);
        AtLevel(row.level);
        EXPECT_EQ(upgrade->GetUpgradeValue(), row.value);
        EXPECT_EQ(upgrade->GetNextUpgradeValue(), row.next);
    }
    // An empty list has no last entry to fall back on, so both values are 0.
    upgrade->upgradeValues.clear();
    EXPECT_EQ(upgrade->GetUpgradeValue(), 0.0f);
    EXPECT_EQ(upgrade->GetNextUpgradeValue(), 0.0f);
}

TEST_F(UpgradeTest, CostsAndOffersAreTheNextLevelsEntryAndTheLastPastTheEnd) {
    // Level 1 reads entry 2, the 50 money. Levels 2 and 5 would read entries 3 and 6, past the
    // end, and get the same last entry, so one expectation serves the whole loop.
    upgrade->upgradeResourceRequirements = {Cost({}), Cost({}), Cost({{ResourceType::Money, 50}})};
    upgrade->upgradeRewardedResourceOffers = {
        Cost({}), Cost({}), Cost({{ResourceType::Iron, 3}, {ResourceType::Money, 20}, {ResourceType::Money, 99}})};
    for (int level : {1, 2, 5}) {
        SCOPED_TRACE(level);
        AtLevel(level);
        const ResourceTypesAndAmounts* cost = upgrade->CalculateUpgradeCost();
        ASSERT_NE(cost, nullptr);
        EXPECT_EQ(cost->resourceTypeResourceAmountEntries,
                  (std::vector<ResourceTypeResourceAmountEntry>{{ResourceType::Money, 50}}));
        const auto* money = upgrade->GetCurrentLevelResourceOfferByResourceType(ResourceType::Money);
        ASSERT_NE(money, nullptr);
        EXPECT_EQ(money->amount, 20) << "the first entry of the type";
        // A type the offer does not contain gives null, so callers have to check before reading
        // the amount.
        EXPECT_EQ(upgrade->GetCurrentLevelResourceOfferByResourceType(ResourceType::Wood), nullptr);
    }
    // A longer list, so that the fallback is seen to follow the list's size: level 6 asks for
    // entry 7 and gets entry 3.
    upgrade->upgradeResourceRequirements = {Cost({}), Cost({{ResourceType::Iron, 1}}), Cost({{ResourceType::Iron, 2}}),
                                            Cost({{ResourceType::Iron, 3}})};
    AtLevel(6);
    EXPECT_EQ(upgrade->CalculateUpgradeCost()->resourceTypeResourceAmountEntries[0].amount, 3);
    upgrade->upgradeResourceRequirements.clear();
    upgrade->upgradeRewardedResourceOffers.clear();
    EXPECT_EQ(upgrade->CalculateUpgradeCost(), nullptr);
    EXPECT_EQ(upgrade->GetCurrentLevelResourceOfferByResourceType(ResourceType::Iron), nullptr);
}

TEST_F(UpgradeTest, TheCostAtLevelOneIsEntryTwo) {
    // Three different amounts pin the index down: reading the current level's entry would give 2,
    // the next level's gives 3.
    upgrade->upgradeResourceRequirements = {Cost({{ResourceType::Money, 1}}), Cost({{ResourceType::Money, 2}}),
                                            Cost({{ResourceType::Money, 3}})};
    AtLevel(1);
    EXPECT_EQ(upgrade->CalculateUpgradeCost()->resourceTypeResourceAmountEntries[0].amount, 3);
}

TEST_F(UpgradeTest, MaximumAndMoneyRules) {
    upgrade->maxLevel = 3;
    upgrade->onlyRewardedLevels = {2};
    struct Row {
        int level;
        bool atMax, money;
    };
    // The maximum is reached at level 3 and stays reached at 4, above it. The money rule looks at
    // the rewarded levels alone, so it still answers true at the maximum; a caller has to ask both
    // questions.
    for (const Row& row : {Row{1, false, true}, Row{2, false, false}, Row{3, true, true}, Row{4, true, true}}) {
        SCOPED_TRACE(row.level);
        AtLevel(row.level);
        EXPECT_EQ(upgrade->IsMaxLevelReached(), row.atMax);
        EXPECT_EQ(upgrade->CanUpgradeWithMoney(), row.money);
    }
    upgrade->maxLevel = 0;
    EXPECT_FALSE(upgrade->IsMaxLevelReached()) << "0 means no maximum";
    // A negative maximum counts as none, like 0, although the level is 4 here.
    upgrade->maxLevel = -2;
    EXPECT_FALSE(upgrade->IsMaxLevelReached());
    upgrade->onlyRewardedLevels.clear();
    AtLevel(5);
    EXPECT_TRUE(upgrade->CanUpgradeWithMoney());
}

TEST_F(UpgradeTest, DescriptionFillsTheValuesUnlessAtTheMaximumOrWithoutValues) {
    upgrade->upgradeDescription = "Damage {x} > {y} ({x})";
    upgrade->upgradeDescriptionMax = "Max damage";
    upgrade->maxLevel = 3;
    struct Row {
        std::vector<float> values;
        int level;
        std::string text;
    };
    // {x} is the current value and {y} the next, and a repeated placeholder is filled each time.
    // The last row is at the maximum with no values: the missing values win, and the raw text
    // comes back instead of "Max damage".
    const Row rows[] = {
        {{0, 5, 7, 9}, 1, "Damage 5 > 7 (5)"},
        {{0, 1.5f, 10.0f, 12.25f}, 1, "Damage 1.5 > 10 (1.5)"},
        {{0, 5, 7, 9}, 2, "Damage 7 > 9 (7)"},
        {{0, 5, 7, 9}, 3, "Max damage"},
        {{}, 3, "Damage {x} > {y} ({x})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        upgrade->upgradeValues = row.values;
        AtLevel(row.level);
        EXPECT_EQ(upgrade->GetUpgradeDescription(), row.text);
    }
}

TEST_F(UpgradeTest, ValuesAreWrittenInTheShortestFormWhateverTheLocale) {
    engine::testing::ScopedCommaLocale comma;
    // Without a comma locale in force the checks below would pass for the wrong reason, so the
    // test stops here.
    ASSERT_TRUE(comma.active()) << comma.error();
    EXPECT_EQ(UpgradeValueText(10.0f), "10");
    EXPECT_EQ(UpgradeValueText(1.5f), "1.5");
    EXPECT_EQ(UpgradeValueText(0.0f), "0");
    EXPECT_EQ(UpgradeValueText(250.0f), "250");
}

TEST_F(UpgradeTest, SpritesByLevel) {
    upgrade->upgradeIcon = Picture("icon");
    // No manager exists yet, so these lookups run at level 1.
    EXPECT_EQ(NameOf(upgrade->GetNextLevelUpgradeSprite()), "icon") << "no sprites: the icon";
    EXPECT_EQ(NameOf(upgrade->GetCurrentLevelUpgradeSprite()), "icon");
    EXPECT_EQ(NameOf(upgrade->GetSpriteByLevel(2)), "icon");

    upgrade->upgradeSprites = {Picture("s0"), Picture("s1"), Picture("s2"), Picture("s3")};
    EXPECT_EQ(NameOf(upgrade->GetSpriteByLevel(2)), "s2");
    EXPECT_EQ(NameOf(upgrade->GetSpriteByLevel(3)), "s3");
    EXPECT_EQ(NameOf(upgrade->GetSpriteByLevel(5)), "s3");
    struct Row {
        int level;
        std::string current, next;
    };
    // The two lookups differ past the end. At level 4 the current sprite would be entry 4, which
    // is missing, and the icon is used; the next sprite falls back to the last entry, s3.
    for (const Row& row : {Row{1, "s1", "s2"}, Row{3, "s3", "s3"}, Row{4, "icon", "s3"}}) {
        SCOPED_TRACE(row.level);
        AtLevel(row.level);
        EXPECT_EQ(NameOf(upgrade->GetCurrentLevelUpgradeSprite()), row.current);
        EXPECT_EQ(NameOf(upgrade->GetNextLevelUpgradeSprite()), row.next);
    }
}

TEST_F(UpgradeTest, ValidityComesFromTheChecker) {
    // Without a checker an upgrade counts as valid.
    EXPECT_TRUE(upgrade->IsValid());
    upgrade->validityChecker =
        engine::AssetRef<UpgradeValidityChecker>(std::make_shared<CreateCitizenUpgradeValidityChecker>());
    EXPECT_TRUE(upgrade->IsValid());

    struct Never : UpgradeValidityChecker {
        bool IsValid(const Upgrade&) const override { return false; }
    };
    upgrade->validityChecker = engine::AssetRef<UpgradeValidityChecker>(std::make_shared<Never>());
    EXPECT_FALSE(upgrade->IsValid());
}

TEST_F(UpgradeTest, WithoutTheManagerTheLevelIsOneAndApplyOnlyLogs) {
    // AtLevel is deliberately not called. Values still work without a manager: level 1 reads entry
    // 1, which is 5.
    upgrade->upgradeValues = {0, 5, 7};
    EXPECT_EQ(upgrade->GetCurrentLevel(), 1);
    EXPECT_EQ(upgrade->GetUpgradeValue(), 5.0f);
    upgrade->Apply(1);
    EXPECT_EQ(upgrade->GetCurrentLevel(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Upgrade => no GameUpgradesManager"));
}

}  // namespace
