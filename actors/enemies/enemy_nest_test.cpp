/*
 * Checks when a nest spawns, when its timer stands still and how its enemies return to the pool. A
 * nest comes from MakeNest switched off; a test finishes setting it up and then activates it,
 * which starts the counting unless the nest still has to grow. Time runs in steps of 0.01 s, so a
 * spawn can be bracketed closely around its due moment. The last tests send events over the bus
 * and expect the enemies to be back in the pool as soon as the call returns.
 */
#include <gtest/gtest.h>

#include "actors/enemies/testing/enemy_rig.h"
#include "framework/events/game_events.h"
#include "world/dome/dome_area.h"
#include "world/growables/growable_object.h"

namespace {

using Brindle::PoolManager::Pools;
using enemy_testing::EffectLog;
using enemy_testing::EnemyKind;

class EnemyNestTest : public enemy_testing::EnemyTest {
protected:
    int Living(EnemyNest* nest) const { return static_cast<int>(nest->SpawnedEnemies().size()); }
    // Adding 0.5 rounds to the nearest frame count: 1.95 s is 195 frames even if the float product
    // falls just short of 195.
    void RunFrames(float seconds) { Step(static_cast<int>(seconds * 100.0f + 0.5f), 0.01f); }
};

TEST_F(EnemyNestTest, SpawnsOnTheTimerUpToItsCountAndAKillRestartsAFullPeriod) {
    // The player at 18 is some 22 away from the spawn point at (-4, 0, -4), far beyond the
    // enemies' sight of 6.
    MakeWorld({EnemyKind{}}, {0, 0, 18});
    EnemyNest* nest = MakeNest(2.0f, 1);
    nest->gameObject()->SetActive(true);
    EXPECT_TRUE(nest->IsNestActive());

    // 1.95 s is just before the period of 2 s, and the 0.1 s that follows goes just past it.
    RunFrames(1.95f);
    EXPECT_EQ(Living(nest), 0);
    RunFrames(0.1f);
    ASSERT_EQ(Living(nest), 1);
    Enemy* enemy = nest->SpawnedEnemies()[0].get();
    EXPECT_EQ(enemy->transform()->parent(), area->transform());
    EXPECT_EQ(enemy->Nest(), nest);
    EXPECT_EQ(enemy->GetPlayer(), root);

    // Full: the timer stands still however long it waits.
    RunFrames(10.0f);
    EXPECT_EQ(Living(nest), 1);
    EXPECT_FLOAT_EQ(nest->SpawnTimer(), 0.0f);

    // The death takes the enemy off the nest's list at once. As the timer stood at 0 while the
    // nest was full, the next spawn needs the whole 2 s again.
    Health(enemy)->GetDamage(1000.0f, player, {0, 0, 1}, enemy->transform()->position());
    EXPECT_EQ(Living(nest), 0);
    RunFrames(1.95f);
    EXPECT_EQ(Living(nest), 0);
    RunFrames(0.1f);
    EXPECT_EQ(Living(nest), 1);
}

TEST_F(EnemyNestTest, AHiddenDomeAreaPausesTheTimerWhereItStands) {
    MakeWorld();
    EnemyNest* nest = MakeNest(3.0f, 2);
    nest->gameObject()->SetActive(true);
    RunFrames(1.0f);
    const float before = nest->SpawnTimer();
    EXPECT_NEAR(before, 1.0f, 0.02f);
    // The nest stands outside the area here, so it keeps running while the area is hidden.
    nest->transform()->SetParent(nullptr, true);
    area->gameObject()->SetActive(false);
    // 5 s is longer than the period of 3 s, so a timer still running would have spawned by now.
    RunFrames(5.0f);
    EXPECT_FLOAT_EQ(nest->SpawnTimer(), before);
    EXPECT_EQ(Living(nest), 0);
    area->gameObject()->SetActive(true);
    // The 1 s kept from before plus 2.05 s just passes the period of 3 s.
    RunFrames(2.05f);
    EXPECT_EQ(Living(nest), 1);
}

TEST_F(EnemyNestTest, WaitsForItsGrowthBeforeCounting) {
    MakeWorld();
    EnemyNest* nest = MakeNest(1.0f, 3);
    // Added while the nest is still off, so the nest finds it on waking and holds back.
    auto* growable = nest->gameObject()->AddComponent<GrowableObject>();
    nest->gameObject()->SetActive(true);
    EXPECT_FALSE(nest->IsNestActive());
    RunFrames(3.0f);
    EXPECT_EQ(Living(nest), 0);
    // Counting starts here from zero: the 3 s already waited bring no early spawn, and one period
    // of 1 s is needed.
    growable->GrowCompleted.Raise();
    RunFrames(1.05f);
    EXPECT_EQ(Living(nest), 1);
}

TEST_F(EnemyNestTest, WithoutSpawnPointsOrKindsItSpawnsNothingAndSaysWhy) {
    MakeWorld();
    EnemyNest* pointless = MakeNest(0.5f, 3, 0);
    pointless->gameObject()->SetActive(true);
    // Has a spawn point but loses its kinds before waking, so the two nests each lack a different
    // half.
    EnemyNest* kindless = MakeNest(0.5f, 3, 1);
    kindless->enemyPoolTypes.clear();
    kindless->gameObject()->SetActive(true);
    RunFrames(3.0f);
    EXPECT_EQ(Living(pointless), 0);
    EXPECT_EQ(Living(kindless), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no spawn points"));
}

TEST_F(EnemyNestTest, ALevelTransitionPutsItsEnemiesBackResetWithoutAKillOrADrop) {
    EnemyKind kind;
    kind.dropAmount = 2;
    MakeWorld({kind}, {0, 0, 18});
    EnemyNest* nest = MakeNest(0.5f, 2, 2);
    nest->gameObject()->SetActive(true);
    // Spawns fall due at 0.5 s and 1.0 s, which fills the nest to its maximum of two.
    RunFrames(1.05f);
    ASSERT_EQ(Living(nest), 2);
    Enemy* knocked = nest->SpawnedEnemies()[0].get();
    Enemy* other = nest->SpawnedEnemies()[1].get();
    Movement(knocked)->Knockback({1, 0, 0}, 5.0f);
    ASSERT_TRUE(Movement(knocked)->IsKnockbackRunning());
    ASSERT_FALSE(Body(knocked)->isKinematic());
    // Connected ahead of the transition, so that a kill wrongly reported by it would be counted.
    player_testing::BusRecorder<EnemyKilled, Pools::Types> kills;

    Brindle::EventManager::Get<LevelTransitionStarted>().Execute();

    EXPECT_FALSE(knocked->gameObject()->activeSelf());
    EXPECT_FALSE(other->gameObject()->activeSelf());
    EXPECT_EQ(Living(nest), 0);
    EXPECT_EQ(kills.count(), 0u);
    EXPECT_EQ(EffectLog::Count("pickup"), 0);
    EXPECT_EQ(EffectLog::Count("death"), 0);
    EXPECT_TRUE(analytics.DesignKeys().empty());
    // Reset on the way back: a kinematic body that can be knocked back again, and no wiring left to
    // a nest that goes with its planet.
    EXPECT_TRUE(Body(knocked)->isKinematic());
    EXPECT_FALSE(Movement(knocked)->IsKnockbackRunning());
    EXPECT_EQ(Health(knocked)->EnemyDied.Count(), 0u);
    EXPECT_EQ(Health(other)->EnemyDied.Count(), 0u);

    // The step after it lets the destruction finish before the pool is used again.
    engine::Destroy(nest->gameObject());
    Step();
    Enemy* again = SpawnEnemy({3, 0, 0});
    EXPECT_FALSE(Movement(again)->IsKnockbackRunning());
    Movement(again)->Knockback({1, 0, 0}, 5.0f);
    EXPECT_TRUE(Movement(again)->IsKnockbackRunning());
    Health(again)->GetDamage(1000.0f, nullptr, {0, 0, 1}, {});
    // This one is the only kill recorded: the transition added none, and the enemy still reports
    // its death without a nest.
    EXPECT_EQ(kills.count(), 1u);
}

TEST_F(EnemyNestTest, ThePlanetControllerSendsBackEnemiesTheBusReportsDead) {
    MakeWorld();
    engine::GameObject::Create("Planet Enemies")->AddComponent<PlanetEnemyController>();
    Enemy* enemy = SpawnEnemy({3, 0, 0});
    // This is the bus event, not the signal of the same name on the damage controller. The enemy
    // has taken no damage, so the report alone must send it back.
    Brindle::EventManager::Get<::EnemyDied>().Execute(engine::Ref<Enemy>(enemy));
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
    // Already back: a second report changes nothing and breaks nothing.
    Brindle::EventManager::Get<::EnemyDied>().Execute(engine::Ref<Enemy>(enemy));
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
}

}  // namespace
