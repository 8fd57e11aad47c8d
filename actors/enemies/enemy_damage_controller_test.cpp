/*
 * Checks how an enemy's damage controller changes health, reports a death and turns its effects.
 * Hits are applied directly through GetDamage without stepping frames, so health, events and
 * effects must be up to date when the call returns. Effects are observed through EffectLog, to
 * which the pooled markers write when they are switched on, and kills through a bus recorder and
 * the analytics recorder.
 */
#include <gtest/gtest.h>

#include "actors/enemies/testing/enemy_rig.h"
#include "framework/events/game_events.h"

namespace {

using Brindle::PoolManager::Pools;
using engine::Vector3;
using enemy_testing::EffectLog;
using enemy_testing::EnemyKind;

class EnemyDamageControllerTest : public enemy_testing::EnemyTest {};

TEST_F(EnemyDamageControllerTest, AnOverkillDiesOnceAndLaterHitsOnlyShowEffects) {
    EnemyKind kind;
    kind.poolType = Pools::Types::Enemy_Eye;
    kind.dropAmount = 3;
    MakeWorld({kind});
    Enemy* enemy = SpawnEnemy({2, 0, 0}, Pools::Types::Enemy_Eye);
    EnemyDamageController* health = Health(enemy);
    // The recorder and the handler below must be in place before the first hit, or the kill would
    // go by unseen.
    player_testing::BusRecorder<EnemyKilled, Pools::Types> kills;
    int died = 0;
    health->EnemyDied.Connect([&](Enemy* e, EnemyDamageController* d) {
        ++died;
        EXPECT_EQ(e, enemy);
        EXPECT_EQ(d, health);
        // Raised before the enemy goes back to its pool.
        EXPECT_TRUE(e->gameObject()->activeSelf());
    });

    health->GetDamage(40.0f, player, {1, 0, 0}, {2, 1, 0});
    EXPECT_FLOAT_EQ(health->Health(), 60.0f);
    // 60 - 500 stops at 0 and kills; the two hits after it land on a dead enemy.
    health->GetDamage(500.0f, player, {1, 0, 0}, {2, 1, 0});
    health->GetDamage(500.0f, player, {1, 0, 0}, {2, 1, 0});
    health->GetDamage(500.0f, player, {1, 0, 0}, {2, 1, 0});

    EXPECT_TRUE(health->IsDead());
    EXPECT_FLOAT_EQ(health->Health(), 0.0f);
    EXPECT_EQ(died, 1);
    ASSERT_EQ(kills.count(), 1u);
    EXPECT_EQ(std::get<0>(kills.calls[0]), Pools::Types::Enemy_Eye);
    EXPECT_EQ(analytics.DesignKeys(), std::vector<std::string>{"EnemyKilled:Enemy_Eye:0"});
    // Three drops for one death: a death handled again by the later hits would give six or more.
    EXPECT_EQ(EffectLog::Count("pickup"), 3);
    EXPECT_EQ(EffectLog::Count("death"), 1);
    // Four hits, four effects, the two after death included.
    EXPECT_EQ(EffectLog::Count("hit"), 4);
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
}

TEST_F(EnemyDamageControllerTest, NegativeDamageHealsUpToFull) {
    MakeWorld();
    EnemyDamageController* health = Health(SpawnEnemy({2, 0, 0}));
    health->GetDamage(30.0f, nullptr, {0, 0, 1}, {});
    // 100 - 30 = 70, and -10 brings it to 80. The -1000 further down is cut off at the maximum of
    // 100.
    health->GetDamage(-10.0f, nullptr, {0, 0, 1}, {});
    EXPECT_FLOAT_EQ(health->Health(), 80.0f);
    health->GetDamage(-1000.0f, nullptr, {0, 0, 1}, {});
    EXPECT_FLOAT_EQ(health->Health(), 100.0f);
}

TEST_F(EnemyDamageControllerTest, TheDeathEffectFacesAwayFromTheHitterOrBackward) {
    MakeWorld();
    struct Case {
        const char* name;
        bool withSource;
        Vector3 expectedForward;
    };
    // The enemy stands at (2, 0, 0) facing +z; the hitter stands at the player's place (0, 0, 15).
    const Vector3 away = (Vector3(2, 0, 0) - Vector3(0, 0, 15)).normalized();
    for (const Case& c : {Case{"hitter", true, away}, Case{"no hitter", false, Vector3(0, 0, -1)}}) {
        SCOPED_TRACE(c.name);
        // The log is shared by both rounds, and the count of one death below holds only if it
        // starts empty.
        EffectLog::Entries().clear();
        Enemy* enemy = SpawnEnemy({2, 0, 0});
        Health(enemy)->GetDamage(1000.0f, c.withSource ? player : nullptr, {0, 0, 1}, {2, 1, 0});
        ASSERT_EQ(EffectLog::Count("death"), 1);
        for (const EffectLog::Entry& e : EffectLog::Entries()) {
            // The killing blow also logs a "hit" entry, which has a rotation of its own.
            if (e.label != "death") continue;
            const Vector3 f = e.rotation * Vector3::forward();
            EXPECT_TRUE(combat::testing::Near(f, c.expectedForward)) << f.x << "," << f.y << "," << f.z;
            EXPECT_TRUE(combat::testing::Near(e.position, {2, 0, 0}, 0.01f)) << e.position.x << "," << e.position.y << "," << e.position.z;
        }
    }
}

TEST_F(EnemyDamageControllerTest, TheHitEffectLooksBackAlongTheHit) {
    MakeWorld();
    Enemy* enemy = SpawnEnemy({2, 0, 0});
    // One point of damage leaves the enemy alive, so no death entry can follow and back() is the
    // hit.
    Health(enemy)->GetDamage(1.0f, player, {1, 0, 0}, {1.5f, 1, 0});
    ASSERT_EQ(EffectLog::Count("hit"), 1);
    const EffectLog::Entry& hit = EffectLog::Entries().back();
    EXPECT_TRUE(combat::testing::Near(hit.position, {1.5f, 1, 0}));
    EXPECT_TRUE(combat::testing::Near(hit.rotation * Vector3::forward(), {-1, 0, 0}));
}

}  // namespace
