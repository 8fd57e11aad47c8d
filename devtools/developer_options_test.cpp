// The developer options edit the running game: each button against the parts of the game it reaches.
#include "devtools/developer_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/player/mounts/mount.h"
#include "actors/player/mounts/mount_data_manager.h"
#include "actors/player/testing/player_rig.h"
#include "actors/weapons/laser_shotgun_weapon.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/render/render_quality.h"
#include "engine/testing/recording_toolkit.h"
#include "world/rendering/performance_manager.h"

namespace {

using engine::testing::RecordingToolkit;
using player_testing::BusRecorder;

// The upgrade values may stay empty for tests that look at levels alone; a test of the effect
// passes one value per level.
Upgrade MakeUpgrade(UpgradeType type, UpgradeTargetId target, int maxLevel, std::vector<float> values = {}) {
    Upgrade u;
    u.upgradeType = type;
    u.targetId = target;
    u.maxLevel = maxLevel;
    u.upgradeValues = std::move(values);
    return u;
}

class DeveloperOptionsTest : public player_testing::PlayerTest {
protected:
    DeveloperOptionsTest() {
        DeveloperOptions::Uninstall();  // a boot scene opened by another test may have left one
        options = &DeveloperOptions::Install();
    }
    // The memory size override is process-wide like the options instance, so it is taken back here
    // even for tests that never set it.
    ~DeveloperOptionsTest() override {
        DeveloperOptions::Uninstall();
        engine::SystemInfo::OverrideSystemMemorySize(std::nullopt);
    }

    // One pass of the page with what the developer did told beforehand to the toolkit.
    void Pass() { options->DrawPage(kit); }

    // Owned by the options' own slot, not by the fixture; it is valid from the constructor until
    // Uninstall.
    DeveloperOptions* options = nullptr;
    RecordingToolkit kit;
};

TEST_F(DeveloperOptionsTest, ThePageShowsEveryOptionByGroupWithItsBounds) {
    Pass();
    // The whole page is compared in order, so adding, moving or renaming an option means changing
    // this list. The range in round brackets is part of the label that Bounded builds, while the
    // one in square brackets is what the slider was given. No game record exists here, so the last
    // group ends with the waiting label and has no toggle.
    EXPECT_THAT(kit.lines(),
                ::testing::ElementsAre(
                    "Slider RenderScale (0.1..1)=1 [0.1..1]", "Button ChangeQuality", "Button ChangeRenderScale",
                    "Heading Utilities", "IntField TimeScale (0..20)=1", "Button ClearPreferences",
                    "Button IncreaseTimeScale", "Button EmptyButton", "Button EmptyButton2", "Heading Resource",
                    "Choice ResourceTypes=Money", "IntField ResourceAmountToAdd (0..1000000)=10000", "Button AddResource",
                    "Button AddResourceToAll", "Button ClearPlayerResourceBag", "Heading Mount", "Choice MountType=None",
                    "Button ChangeMount", "Heading ShotGun", "FloatField MinShotgunBulletDelay (0..2)=0",
                    "FloatField MaxShotgunBulletDelay (0..2)=0.08", "Button ChangeShotgunBulletDelay",
                    "Heading Upgrades", "Button UpgradeStretchPower", "Button UpgradeGunPower",
                    "Button UpgradePickaxePower", "Button UpgradeBackpackCapacity", "Heading Planet map",
                    "Label The planet map switch waits for the game record."));
}

TEST_F(DeveloperOptionsTest, TypedNumbersAreHeldToTheirBounds) {
    struct Case {
        const char* label;
        double typed;
        std::function<double(const DeveloperOptions&)> read;
        double held;
    };
    const auto timeScale = [](const DeveloperOptions& o) { return o.TimeScale; };
    const auto amount = [](const DeveloperOptions& o) { return o.ResourceAmountToAdd; };
    const auto minDelay = [](const DeveloperOptions& o) { return o.MinShotgunBulletDelay; };
    const auto maxDelay = [](const DeveloperOptions& o) { return o.MaxShotgunBulletDelay; };
    // Labels must match the drawn text exactly, range included, or the toolkit finds no field for
    // the value. The largest amount, 2000000000, still fits a 32-bit int, so it is the clamp that
    // brings it down to 1000000.
    const std::vector<Case> cases = {
        {"TimeScale (0..20)", -3, timeScale, 0},
        {"TimeScale (0..20)", 3, timeScale, 3},
        {"TimeScale (0..20)", 500, timeScale, 20},
        {"ResourceAmountToAdd (0..1000000)", -10, amount, 0},
        {"ResourceAmountToAdd (0..1000000)", 2000000000, amount, 1000000},
        {"ResourceAmountToAdd (0..1000000)", 25, amount, 25},
        {"MinShotgunBulletDelay (0..2)", -1, minDelay, 0},
        {"MinShotgunBulletDelay (0..2)", 0.25, minDelay, 0.25},
        {"MaxShotgunBulletDelay (0..2)", 9, maxDelay, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " typed " + std::to_string(c.typed));
        kit.Enter(c.label, c.typed);
        Pass();
        // A value still pending means that the label matched nothing. Without this check a case
        // whose held value equals the field's current one could pass without typing anything.
        EXPECT_FALSE(kit.Pending()) << "no field took the value";
        EXPECT_FLOAT_EQ(static_cast<float>(c.read(*options)), static_cast<float>(c.held));
    }
}

TEST_F(DeveloperOptionsTest, TheTimeScaleStopsOrSpeedsTheGame) {
    struct Case {
        int timeScale;
        float applied;
    };
    // The negative scale is clamped to 0 and so stops the game just as 0 does. The last case puts
    // the scale back to 1.
    for (const Case c : {Case{0, 0.0f}, Case{3, 3.0f}, Case{-2, 0.0f}, Case{1, 1.0f}}) {
        SCOPED_TRACE(c.timeScale);
        options->TimeScale = c.timeScale;
        options->IncreaseTimeScale();
        EXPECT_EQ(engine::Time::timeScale(), c.applied);
        const float before = engine::Time::time();
        // Sixty steps come to about one second of unscaled time, so game time should advance by
        // about the scale itself: 3 seconds at scale 3, none at 0. The tolerance takes up rounding
        // summed over the steps.
        Step(60);
        EXPECT_NEAR(engine::Time::time() - before, c.applied, 0.05f);
    }
}

TEST_F(DeveloperOptionsTest, TheRenderScaleIsHeldToItsBoundsWrittenBackAndApplied) {
    struct Case {
        float set;
        float applied;
    };
    // The field is read back as well as the renderer, because clamping must correct what the page
    // shows: 1.7 becomes 1 and -4 becomes 0.1 in both places.
    for (const Case c : {Case{1.7f, 1.0f}, Case{0.0f, 0.1f}, Case{-4.0f, 0.1f}, Case{0.5f, 0.5f}}) {
        SCOPED_TRACE(c.set);
        options->RenderScale = c.set;
        options->ChangeRenderScale();
        EXPECT_FLOAT_EQ(options->RenderScale, c.applied);
        EXPECT_FLOAT_EQ(engine::RenderQuality::renderScale(), c.applied);
    }
}

TEST_F(DeveloperOptionsTest, ChangeQualityAppliesTheMemoryTierAgain) {
    engine::SystemInfo::OverrideSystemMemorySize(3500);  // the medium tier: render scale 0.6
    auto* go = engine::GameObject::Create("Performance");
    go->AddComponent<PerformanceManager>();
    // The manager picks its tier during this step, which gives the 0.6 that the button must bring
    // back later.
    Step();
    ASSERT_FLOAT_EQ(engine::RenderQuality::renderScale(), 0.6f);
    options->RenderScale = 1.0f;
    // Moves the scale away from the tier's 0.6; otherwise the check after the button press would
    // pass even if the button did nothing.
    options->ChangeRenderScale();
    EXPECT_FLOAT_EQ(engine::RenderQuality::renderScale(), 1.0f);
    // Choosing a tier writes a log line, so the log is emptied to make sure the one found below
    // comes from the button.
    log.Clear();
    kit.Press("ChangeQuality");
    Pass();
    EXPECT_FLOAT_EQ(engine::RenderQuality::renderScale(), 0.6f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Android Medium!"));
}

TEST_F(DeveloperOptionsTest, ResourcesGoToTheStoreOnlyAndTheBagClearTakesWhatIsCarried) {
    MakePlayer();
    WaitForRestore();
    // The bag and the store are separate counts, so the two carried pieces of wood are entered in
    // both by hand.
    bag->ChangeCurrentAmount(ResourceType::Wood, 2);
    resources->IncreaseResourceAmount(ResourceType::Wood, 2);

    kit.Pick("ResourceTypes", "Iron");
    kit.Enter("ResourceAmountToAdd (0..1000000)", 7);
    kit.Press("AddResource");
    // One pass is enough for all three inputs, because the choice and the amount are drawn above
    // the button that uses them.
    Pass();
    EXPECT_EQ(options->ResourceTypes, ResourceType::Iron);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 7);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 50);

    // The amount of 7 typed earlier is still in the field. Money goes from 50 to 57, iron from 7
    // to 14 and wood from 2 to 9.
    kit.Press("AddResourceToAll");
    Pass();
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 57);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Oxygen), 7);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 14);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Wood), 9);
    EXPECT_EQ(bag->GetResourceAmount(ResourceType::Wood), 2) << "the carried bag is not the store";
    EXPECT_EQ(bag->CurrentAmount(), 2);

    kit.Press("ClearPlayerResourceBag");
    Pass();
    EXPECT_EQ(bag->CurrentAmount(), 0);
    // Clearing the bag also takes the carried wood out of the store: 9 - 2 = 7.
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Wood), 7);
}

TEST_F(DeveloperOptionsTest, ChangeMountRidesTheChosenMountAndNoneDismounts) {
    // The holder is inactive, so the bike beneath it stays a dormant template.
    engine::GameObject* holder = engine::GameObject::Create("Templates", nullptr, false);
    engine::GameObject* bike = engine::GameObject::Create("Bike", holder->transform());
    bike->AddComponent<Mount>();
    // Created inactive so that the mount list is filled in before the manager wakes; SetActive
    // then starts it with its data in place.
    engine::GameObject* go = engine::GameObject::Create("Mounts", nullptr, false);
    go->AddComponent<MountDataManager>()->mountData = {{MountType::MotorBike, false, bike, 2.0f, {0.0f, 0.5f, 0.0f}}};
    go->SetActive(true);
    MakePlayer();
    WaitForRestore();

    kit.Pick("MountType", "MotorBike");
    kit.Press("ChangeMount");
    Pass();
    EXPECT_EQ(mounts->CurrentMountType(), MountType::MotorBike);
    // Choosing None sends the same event as any other mount, and it is the receiver that takes it
    // as getting off.
    kit.Pick("MountType", "None");
    kit.Press("ChangeMount");
    Pass();
    EXPECT_EQ(mounts->CurrentMountType(), MountType::None);
    EXPECT_EQ(mounts->CurrentMount(), nullptr);
}

TEST_F(DeveloperOptionsTest, TheShotgunTakesTheDelayRangeInOrderAndWithinBounds) {
    // The weapon has to exist before the button method runs, since the delays reach it through an
    // event and not through a stored reference.
    auto* shotgun = engine::GameObject::Create("Shotgun")->AddComponent<LaserShotgunWeapon>();
    struct Case {
        float min, max;
        engine::Vector2 taken;
    };
    const std::vector<Case> cases = {
        {0.0f, 0.08f, {0.0f, 0.08f}},
        {0.3f, 0.1f, {0.1f, 0.3f}},  // an inverted pair is put in order
        {-1.0f, 7.0f, {0.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        options->MinShotgunBulletDelay = c.min;
        options->MaxShotgunBulletDelay = c.max;
        options->ChangeShotgunBulletDelay();
        EXPECT_EQ(shotgun->minMaxBulletDelay, c.taken);
        // The fields must hold the corrected pair too: after 0.3 and 0.1 the page shows 0.1 and
        // 0.3, the same as the weapon received.
        EXPECT_EQ(options->MinShotgunBulletDelay, c.taken.x);
        EXPECT_EQ(options->MaxShotgunBulletDelay, c.taken.y);
    }
}

TEST_F(DeveloperOptionsTest, UpgradeButtonsRaiseOneLevelUntilTheMaximum) {
    struct Case {
        const char* button;
        UpgradeType type;
        UpgradeTargetId target;
        bool listed;
        int maxLevel;
        int levelBefore;
        int levelAfter;
    };
    // Between them the cases cover a normal raise from 1 to 2, a refusal at level 2 of 2, a raise
    // from 5 to 6 where a maxLevel of 0 sets no limit, and an upgrade the manager does not list,
    // whose level reads as 1 before and after.
    const std::vector<Case> cases = {
        {"UpgradeStretchPower", UpgradeType::PlayerMovementRangeOutsideDome, UpgradeTargetId::Player, true, 3, 1, 2},
        {"UpgradeGunPower", UpgradeType::WeaponDamage, UpgradeTargetId::LaserGun, true, 2, 2, 2},  // at the maximum
        {"UpgradePickaxePower", UpgradeType::WeaponDamage, UpgradeTargetId::Pickaxe, true, 0, 5, 6},  // no maximum
        {"UpgradeBackpackCapacity", UpgradeType::PlayerResourceBagCapacity, UpgradeTargetId::Player, false, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        std::vector<Upgrade> list;
        if (c.listed) list.push_back(MakeUpgrade(c.type, c.target, c.maxLevel));
        GameUpgradesManager* manager = MakeUpgrades(list);
        // Levels start at 1, so reaching levelBefore takes one raise fewer than its number: four
        // raises for level 5, none for level 1.
        for (int level = 1; level < c.levelBefore; ++level) manager->IncreaseUpgradeLevel(c.target, c.type);
        // Made after the raises above so that it counts just what the button causes. It goes out
        // of scope with the case, so counts do not add up across cases.
        BusRecorder<UpgradeApplied, UpgradeTargetId, std::shared_ptr<Upgrade>> applied;
        kit.Press(c.button);
        Pass();
        EXPECT_EQ(manager->GetUpgradeLevel(c.target, c.type), c.levelAfter);
        const bool raised = c.levelAfter > c.levelBefore;
        // A failed count must stop the test here, because the next lines read the first recorded
        // call. A refused upgrade has to stay silent, not merely keep its level.
        ASSERT_EQ(applied.count(), raised ? 1u : 0u);
        if (raised) {
            EXPECT_EQ(std::get<0>(applied.calls[0]), c.target);
        }
        // The manager is reached through a single instance, so the old one must be gone before the
        // next case makes its own; the step lets the destruction finish.
        engine::Destroy(manager->gameObject());
        Step();
    }
}

TEST_F(DeveloperOptionsTest, TheBackpackUpgradeGrowsTheCarriedBag) {
    MakeUpgrades({MakeUpgrade(UpgradeType::PlayerResourceBagCapacity, UpgradeTargetId::Player, 3, {0, 10, 25, 40})});
    MakePlayer();
    WaitForRestore();
    const int before = bag->Capacity();
    options->UpgradeBackpackCapacity();
    // The values are indexed by level: going from level 1 to level 2 moves the bonus from 10 to
    // 25, a growth of 15. Comparing with the capacity read earlier keeps the bag's base size out
    // of the test.
    EXPECT_EQ(bag->Capacity(), before + 15);
}

}  // namespace
