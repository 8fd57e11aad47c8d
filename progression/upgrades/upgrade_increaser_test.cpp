/*
 * Plays whole pickups through physics and time: a walker is moved into the trigger, the rise and
 * the chase run, and the tests check levels, events and analytics. Each pickup lies at the origin
 * while walkers start 8 units away, so moving one in is what causes the touch. Most tests hold a
 * Ref to the pickup's object, because the pickup destroys itself on arrival and an empty Ref is
 * the sign that it did.
 */
#include "progression/upgrades/upgrade_increaser.h"

#include <gtest/gtest.h>

#include "actors/player/player.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/physics_fixture.h"
#include "progression/testing/progression_fixture.h"
#include "interface/tweens/tween_animation.h"
#include "interface/tweens/tween_controller.h"
#include "services/game_state.h"
#include "services/testing/tessera_recorder.h"

namespace {

using engine::Vector3;
using progression::testing::MakeUpgrade;

// Records, at each UpgradeApplied, the level the pair had reached.
struct AppliedLevels {
    // Subscribes for the lifetime of the object, and the destructor undoes it, so a recorder local
    // to a test or a row leaves no listener behind.
    AppliedLevels() { Brindle::EventManager::Get<UpgradeApplied>().AddListener(this, &AppliedLevels::On); }
    ~AppliedLevels() { Brindle::EventManager::Get<UpgradeApplied>().RemoveListener(this, &AppliedLevels::On); }
    void On(UpgradeTargetId id, std::shared_ptr<Upgrade> upgrade) {
        // Read during the event and not afterwards, which shows that each level was already in
        // force when it was announced.
        levels.push_back(upgrade->GetCurrentLevel());
        targets.push_back(id);
    }
    std::vector<int> levels;
    std::vector<UpgradeTargetId> targets;
};

// Remembers the pair's level when the pickup reports its collection.
struct CollectedProbe {
    std::shared_ptr<Upgrade> upgrade;
    std::vector<int> levelsAtCollection;
    // A level still at its old value here proves that the collection is reported before the raise.
    void On() { levelsAtCollection.push_back(upgrade->GetCurrentLevel()); }
};

class UpgradeIncreaserTest : public progression::testing::ProgressionTest {
protected:
    // Members are built before the constructor body runs, so pickaxe already exists when the
    // manager receives it.
    UpgradeIncreaserTest() { MakeUpgradesManager({pickaxe}); }

    UpgradeIncreaser* MakePickup(int levelToIncrease, bool activateOnAwake = true) {
        // Inactive until the fields are filled, because Awake reads activateOnAwake and the level
        // as soon as the object wakes.
        engine::GameObject* go = engine::GameObject::Create("Pickup", nullptr, false);
        auto* collider = go->AddComponent<engine::SphereCollider>();
        collider->SetRadius(0.5f);
        // Collection hangs on OnTriggerEnter, so the sphere has to be a trigger.
        collider->SetIsTrigger(true);
        auto* pickup = go->AddComponent<UpgradeIncreaser>();
        pickup->upgradeType = UpgradeType::WeaponDamage;
        pickup->targetId = UpgradeTargetId::Pickaxe;
        pickup->levelToIncrease = levelToIncrease;
        pickup->activateOnAwake = activateOnAwake;
        go->SetActive(true);
        pickup->UpgradeIncreaserCollected.Add(&probe, &CollectedProbe::On);
        return pickup;
    }
    // A moving body far from the pickup; with `player` it carries the Player.
    engine::GameObject* MakeWalker(const std::string& name, bool player) {
        engine::testing::ShapeOptions options;
        options.body = engine::testing::ShapeOptions::Body::Kinematic;
        options.record = false;
        // With a radius of 0.4 against the pickup's 0.5, the two overlap once their centres are
        // less than 0.9 apart; 8 units is well clear.
        engine::GameObject* go = engine::testing::MakeSphere(name, {8, 0, 0}, 0.4f, options);
        if (player) go->AddComponent<Player>();
        return go;
    }
    static void MoveTo(engine::GameObject* go, Vector3 p) { go->transform()->SetPosition(p); }
    void RaiseLevelTo(int level) {
        while (pickaxe->GetCurrentLevel() < level) pickaxe->Apply(1);
    }

    // Four values cover levels 0 to 3. It is declared before probe, whose initialiser copies it.
    std::shared_ptr<Upgrade> pickaxe = MakeUpgrade(UpgradeType::WeaponDamage, UpgradeTargetId::Pickaxe, {0, 1, 2, 3});
    CollectedProbe probe{pickaxe, {}};
    services::testing::TesseraRecorder analytics;
};

TEST_F(UpgradeIncreaserTest, APlayerTouchRaisesThePairToTheLevelAfterTheRiseAndTheChase) {
    struct Row {
        // The level the pair holds before the touch, and the one the pickup asks for.
        int startLevel, levelToIncrease;
        // The levels that must be announced, in order; empty when the pair is already there or
        // higher.
        std::vector<int> applied;
        std::vector<std::string> funnel;
    };
    // Covers a raise of two levels, a pair exactly at the goal, a pair above it, and a raise
    // beyond the last entry of the value table.
    const Row rows[] = {
        {1, 3, {2, 3}, {"Funnel:WeaponDamage_2_Applied", "Funnel:WeaponDamage_3_Applied"}},
        {3, 3, {}, {}},
        {4, 2, {}, {}},
        {4, 6, {5, 6}, {"Funnel:WeaponDamage_5_Applied", "Funnel:WeaponDamage_6_Applied"}},
    };
    // Levels only rise, so the rows run in the order of their start levels.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.levelToIncrease);
        RaiseLevelTo(row.startLevel);
        // Guards the row order: a pair already above the start level could not be brought back
        // down.
        ASSERT_EQ(pickaxe->GetCurrentLevel(), row.startLevel);
        analytics.Clear();
        probe.levelsAtCollection.clear();
        // New for each row, so it holds only this row's events.
        AppliedLevels applied;
        UpgradeIncreaser* pickup = MakePickup(row.levelToIncrease);
        // The raw pickup pointer dangles once the object is destroyed; the Ref can still be tested
        // then.
        engine::Ref<engine::GameObject> pickupObject(pickup->gameObject());
        engine::GameObject* player = MakeWalker("Player", true);
        // One step with the two apart, so the move that follows counts as entering the trigger.
        Step();
        MoveTo(player, {0, 0, 0});
        Step(2);
        ASSERT_TRUE(pickup->IsCollected());
        EXPECT_FALSE(pickup->IsMoving()) << "rising first";
        RunSeconds(1.0f);
        // The height goes from 0 to 4 and the OutBack ease runs ahead of a straight line, so at
        // half time it is well past 2.
        EXPECT_GT(pickup->transform()->position().y, 2.0f) << "half-way up";
        EXPECT_EQ(pickaxe->GetCurrentLevel(), row.startLevel) << "nothing applied while rising";
        // Brings the rise to about 1.9 of its 2 seconds, just short of the chase.
        RunSeconds(0.9f);
        EXPECT_FALSE(pickup->IsMoving());
        ASSERT_TRUE(StepUntil([&] { return pickup->IsMoving(); }, 0.2f)) << "the chase starts after 2 s";
        // Checked on the very step in which IsMoving turns true; a chase step of about 0.17 would
        // already break this tolerance.
        EXPECT_NEAR(pickup->transform()->position().y, 4.0f, 1e-4f) << "it rose by 4 from the ground";
        EXPECT_NEAR(pickup->transform()->localScale().x, 1.2f, 1e-4f);

        ASSERT_TRUE(StepUntil([&] { return !pickupObject; }, 2.0f)) << "flew in and vanished";
        // One entry only, even for rows that raise nothing: the pickup is still collected.
        EXPECT_EQ(probe.levelsAtCollection, std::vector<int>{row.startLevel}) << "collected before the raise, once";
        EXPECT_EQ(applied.levels, row.applied);
        for (UpgradeTargetId id : applied.targets) EXPECT_EQ(id, UpgradeTargetId::Pickaxe);
        // For a start of 4 and a goal of 2 this expects 4, since a pickup never lowers a level.
        EXPECT_EQ(pickaxe->GetCurrentLevel(), std::max(row.startLevel, row.levelToIncrease));
        std::vector<std::string> funnel;
        size_t upgradeKeys = 0;
        // Sorts the recorded keys by prefix: funnel keys are compared by their exact text and
        // order, the others only counted, one for each applied level.
        for (const std::string& key : analytics.DesignKeys()) {
            if (key.rfind("Funnel:", 0) == 0) funnel.push_back(key);
            if (key.rfind("UpgradeApplied:WeaponDamage:Pickaxe:", 0) == 0) ++upgradeKeys;
        }
        EXPECT_EQ(funnel, row.funnel);
        EXPECT_EQ(upgradeKeys, row.applied.size());
        // The next row makes its own player, and this one still stands at the origin, where the
        // new pickup will appear.
        engine::Destroy(player);
        Step();
    }
}

TEST_F(UpgradeIncreaserTest, OnlyThePlayerCollectsAndOnlyOnce) {
    UpgradeIncreaser* pickup = MakePickup(3);
    engine::GameObject* rock = MakeWalker("Rock", false);
    engine::GameObject* player = MakeWalker("Player", true);
    Step();
    // Overlaps the pickup fully, so only the missing Player component can keep it from being
    // collected.
    MoveTo(rock, {0, 0, 0});
    Step(3);
    EXPECT_FALSE(pickup->IsCollected()) << "a body without a Player is ignored";
    MoveTo(player, {0, 0, 0.2f});
    Step(2);
    ASSERT_TRUE(pickup->IsCollected());

    // Leaving and touching again while it rises starts nothing new.
    MoveTo(player, {8, 0, 0});
    Step(2);
    MoveTo(player, {0, 0.5f, 0});
    Step(2);
    // Together with the steps above this outlasts the 2 second rise counted from the first touch,
    // so a restarted rise would still be under way here.
    RunSeconds(2.0f);
    engine::Ref<engine::GameObject> pickupObject(pickup->gameObject());
    ASSERT_TRUE(StepUntil([&] { return !pickupObject; }, 2.0f));
    // A second touch that counted would show up as another collection.
    EXPECT_EQ(probe.levelsAtCollection.size(), 1u);
    EXPECT_EQ(pickaxe->GetCurrentLevel(), 3);
}

TEST_F(UpgradeIncreaserTest, TheChaseFollowsAPlayerRunningAwayAtTenUnitsASecond) {
    UpgradeIncreaser* pickup = MakePickup(2);
    engine::GameObject* player = MakeWalker("Player", true);
    Step();
    MoveTo(player, {0, 0, 0});
    Step(2);
    // Just over the rise time, so the chase has begun but has not yet covered the 3.5 units down
    // to its target.
    RunSeconds(2.05f);
    ASSERT_TRUE(pickup->IsMoving());
    engine::Ref<engine::GameObject> pickupObject(pickup->gameObject());
    const float dt = 1.0f / 60.0f;
    float runner = 0.0f;
    int frames = 0;
    // The cap of 600 frames, 10 seconds at this step, ends the loop if the pickup never catches
    // up.
    while (pickupObject && frames < 600) {
        const Vector3 before = pickup->transform()->position();
        // The runner gains 4 / 60, about 0.07, in each frame against the pickup's 0.17.
        runner += 4.0f * dt;  // slower than the pickup, so it catches up
        MoveTo(player, {runner, 0, 0});
        Step(1, dt);
        ++frames;
        // The pickup may vanish during the step, and its transform must not be read after that.
        if (!pickupObject) break;
        const float moved = Vector3::Distance(before, pickup->transform()->position());
        // The small margin allows for rounding; the bound itself is one frame at 10 units a
        // second.
        ASSERT_LE(moved, 10.0f * dt + 1e-4f) << "frame " << frames;
    }
    EXPECT_FALSE(pickupObject) << "caught the runner";
    // At 4 units a second this takes over a quarter of a second, so the target really moved during
    // the chase.
    EXPECT_GT(runner, 1.0f) << "the player did get away for a while";
    EXPECT_EQ(pickaxe->GetCurrentLevel(), 2);
}

TEST_F(UpgradeIncreaserTest, StaysOffAndStillUntilSwitchedOn) {
    engine::GameObject* go = engine::GameObject::Create("Pickup", nullptr, false);
    // Built by hand, because this test needs a tween controller on the object before it wakes and
    // leaves activateOnAwake at its default of false.
    go->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
    engine::GameObject* gem = engine::GameObject::Create("Gem", go->transform());
    auto* spin = gem->AddComponent<ContinuousRotateAnimation>();
    spin->duration = 2.0f;
    spin->axisToRotate = RotateAxis::YAxis;
    // Must be added before the object wakes, since the pickup looks up its TweenController in
    // Awake.
    auto* idle = go->AddComponent<TweenController>();
    idle->tweenAnimation = spin;
    idle->target = gem->transform();
    auto* pickup = go->AddComponent<UpgradeIncreaser>();
    pickup->targetId = UpgradeTargetId::Pickaxe;
    pickup->levelToIncrease = 2;
    go->SetActive(true);
    engine::GameObject* player = MakeWalker("Player", true);
    Step();
    MoveTo(player, {0, 0, 0});
    // The player stands inside the sphere for three steps, so only the disabled collider can
    // explain the missing touch.
    Step(3);
    EXPECT_FALSE(pickup->IsCollected()) << "the collider is off";
    EXPECT_EQ(gem->transform()->localRotation(), engine::Quaternion::identity()) << "no idle animation yet";

    // Enables the collider and starts the idle tween in one call; the player does not move in
    // between.
    pickup->SetActive(true);
    Step(3);
    EXPECT_TRUE(pickup->IsCollected()) << "switched on with the player standing in it";
    EXPECT_NE(gem->transform()->localRotation(), engine::Quaternion::identity()) << "the idle spin started";
}

TEST_F(UpgradeIncreaserTest, EachLevelsAnalyticsCarryTheTotalPlayTime) {
    // A fixed clock makes the reported time predictable; 321.5 is exact in a float, so it prints
    // without rounding noise.
    struct Clock : game_state::ISource {
        int CurrentLevelId() const override { return 2; }
        float TotalPlaytime() const override { return 321.5f; }
        bool IsHapticActive() const override { return true; }
        std::optional<engine::DateTime> ApplicationFirstEnterTime() const override { return std::nullopt; }
    } clock;
    const game_state::ISource* previous = game_state::SetSource(&clock);
    UpgradeIncreaser* pickup = MakePickup(3);
    engine::GameObject* player = MakeWalker("Player", true);
    Step();
    MoveTo(player, {0, 0, 0});
    Step(2);
    RunSeconds(2.05f);
    engine::Ref<engine::GameObject> pickupObject(pickup->gameObject());
    // EXPECT and not ASSERT: a failed ASSERT would leave the test before the next line puts the
    // old source back, and the global one would point at a dead local.
    EXPECT_TRUE(StepUntil([&] { return !pickupObject; }, 2.0f));
    game_state::SetSource(previous);

    std::vector<std::string> lines;
    for (const auto& out : analytics.outputs)
        if (out.key.rfind("UpgradeApplied:", 0) == 0) lines.push_back(out.ToString());
    // One line for each raised level: the first number in the key follows the level, 2 and then 3,
    // while the play time is the same in both.
    EXPECT_EQ(lines, (std::vector<std::string>{"design UpgradeApplied:WeaponDamage:Pickaxe:2:2 321.5",
                                               "design UpgradeApplied:WeaponDamage:Pickaxe:3:2 321.5"}));
}

TEST_F(UpgradeIncreaserTest, APairWithoutAnAssetOnlyLogs) {
    UpgradeIncreaser* pickup = MakePickup(3);
    // Changing the target after the pickup woke still works, because it is read only on arrival.
    // The manager holds an asset for the pickaxe alone.
    pickup->targetId = UpgradeTargetId::LaserGun;
    AppliedLevels applied;
    engine::GameObject* player = MakeWalker("Player", true);
    Step();
    MoveTo(player, {0, 0, 0});
    Step(2);
    RunSeconds(2.05f);
    engine::Ref<engine::GameObject> pickupObject(pickup->gameObject());
    // The missing asset does not keep the pickup alive; it flies in and vanishes as usual.
    ASSERT_TRUE(StepUntil([&] { return !pickupObject; }, 2.0f));
    EXPECT_TRUE(applied.levels.empty());
    // The pickaxe shares the kind but not the target, so it must stay at its starting level.
    EXPECT_EQ(pickaxe->GetCurrentLevel(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UpgradeIncreaser => no upgrade asset for (LaserGun, WeaponDamage)"));
}

TEST_F(UpgradeIncreaserTest, TakesTheColoursOfItsLevelWhenItWakes) {
    auto table = std::make_shared<LevelUpgradeColorsData>();
    const engine::Color c1{1, 0, 0, 1}, c2{0, 1, 0, 1}, c3{0, 0, 1, 1};
    // Entries 0 to 3, with different colours at 2 and 3, so an index off by one would show the
    // wrong colour.
    table->upgradeColorsByLevel = {{{c1}}, {{c1}}, {{c2}}, {{c3}}};
    // Levels 2 and 3 have entries; 4 equals the table's size and is the first level without one.
    for (int level : {2, 3, 4}) {
        SCOPED_TRACE(level);
        log.Clear();
        engine::GameObject* go = engine::GameObject::Create("Coloured", nullptr, false);
        // Awake ends by switching the collider, which would log an error of its own if there were
        // none.
        go->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(engine::AssetRef<engine::Material>(std::make_shared<engine::Material>("m")));
        auto* pickup = go->AddComponent<UpgradeIncreaser>();
        pickup->levelToIncrease = level;
        pickup->levelUpgradeColorsData = engine::AssetRef<LevelUpgradeColorsData>(table);
        pickup->meshRenderer = renderer;
        // The colours are set in Awake, so they can be checked straight after activation without a
        // step.
        go->SetActive(true);
        if (level == 4) {
            EXPECT_EQ(renderer->GetMaterial(0)->color(), engine::Color::white()) << "no entry: unchanged";
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no colours for level 4"));
        } else {
            EXPECT_EQ(renderer->GetMaterial(0)->color(), level == 2 ? c2 : c3);
        }
        engine::Destroy(go);
    }
}

}  // namespace
