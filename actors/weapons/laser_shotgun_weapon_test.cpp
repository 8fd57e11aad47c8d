/*
 * Exercises the laser shotgun from volley to impact: the shape and delays of the fan, the firing
 * rhythm, the event that releases pellets, the damage they carry and the developer override of the
 * delays. Build assembles an inactive holder with one-pellet defaults; a test then adjusts fields,
 * activates the holder and lets simulated time run. Results are read from SpawnLog, which holds
 * the pellets with their spawn times, and from the hits a dummy target collected. Where delays
 * matter, ScriptedRandom replaces chance with queued values and counts the draws.
 */
#include "actors/weapons/laser_shotgun_weapon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actors/combat/animator_event_transmitter.h"
#include "actors/combat/testing/combat_fixture.h"
#include "actors/weapons/projectiles/projectile.h"
#include "actors/weapons/weapon_controller.h"
#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/testing/scripted_random.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"

namespace {

using Brindle::PoolManager::Pools;
using combat::testing::DummyOf;
using combat::testing::Holder;
using combat::testing::kTargetMask;
using combat::testing::MakeHolder;
using combat::testing::MakePelletTemplate;
using combat::testing::MakePools;
using combat::testing::MakeTarget;
using combat::testing::ShotCounter;
using combat::testing::SpawnLog;
using engine::GameObject;

// The heading in degrees (about the vertical, from +z towards +x) of a pellet's flight.
float HeadingOf(const engine::Ref<GameObject>& pellet) {
    // The pellet must carry this component; the pointer is used without a check.
    const auto* mover = pellet->GetComponent<MoveForwardWithPhysicsPMB>();
    const engine::Vector3 d = mover->MovementDirection();
    // With x as the first argument, +z reads as 0 degrees and +x as 90; a direction of (-0.342, 0,
    // 0.940) reads as -20.
    return std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
}

// SetUp prepares only the log and the pools. Build is a separate call because a test may leave out
// the event relay or change weapon fields before the holder is activated.
class LaserShotgunWeaponTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        // The log is static and outlives a test, so pellets left from an earlier one would be
        // counted here.
        SpawnLog::Entries().clear();
        pools = MakePools({{Pools::Types::LaserShotgunBullet, MakePelletTemplate(kTargetMask)}}, 8);
    }
    void TearDown() override { SpawnLog::Entries().clear(); }

    // A holder with the shotgun current; its body animator plays the "Attack" event.
    void Build(bool withRelay = true) {
        holder = MakeHolder();
        animator = combat::testing::AddBodyAnimator(holder.go->transform(), withRelay);
        shotgun = holder.AddWeapon<LaserShotgunWeapon>(WeaponId::LaserGun, "Shotgun");
        shotgun->weaponType = WeaponType::Ranged;
        shotgun->canAttackWhileMoving = true;
        shotgun->damage = 4.0f;
        shotgun->range = 6.0f;
        shotgun->bulletSpeed = 10.0f;
        shotgun->bulletPoolType = Pools::Types::LaserShotgunBullet;
        // A single pellet leaves at once and draws no random delay, so tests that keep this value
        // can check the log straight after an event.
        shotgun->projectileAmountToShoot = 1;
        holder.controller->initialWeapon = WeaponId::LaserGun;
    }

    Brindle::PoolManager::PoolManager* pools = nullptr;
    Holder holder;
    engine::Animator* animator = nullptr;
    LaserShotgunWeapon* shotgun = nullptr;
};

TEST_F(LaserShotgunWeaponTest, FanSpreadsPelletsEvenlyAndDelaysAllButASingleOne) {
    struct Row {
        int n;
        float angle;
        std::vector<float> headings;  // sorted
        bool atOnce;
    };
    // Neighbours stand angle / n apart: 50 / 5 and 40 / 4 both give 10 degrees. An odd count has a
    // pellet on the centre line, while an even count leaves heading 0 empty.
    const Row rows[] = {
        {5, 50, {-20, -10, 0, 10, 20}, false},
        {4, 40, {-20, -10, 10, 20}, false},
        {1, 40, {0}, true},
        {0, 40, {}, true},
    };
    Build();
    // With the field of view off, the volleys in the log are those the test fires itself.
    holder.fov->SetActive(false);
    holder.Activate();
    Step();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.n);
        engine::testing::ScriptedRandom random;
        // Eight values cover the largest row, which draws five.
        random.QueueFloats(std::vector<float>(8, 0.1f));
        SpawnLog::Entries().clear();
        shotgun->projectileAmountToShoot = row.n;
        shotgun->angle = row.angle;
        shotgun->Shoot();
        // Checked before time advances: a lone pellet is already out, while pellets of a larger
        // fan are still waiting.
        EXPECT_EQ(SpawnLog::Entries().size(), row.atOnce ? row.headings.size() : 0u);
        RunSeconds(0.15f);
        std::vector<float> headings;
        for (const auto& e : SpawnLog::Entries()) headings.push_back(HeadingOf(e.object));
        // Spawn order follows the delays and not the position in the fan, so headings are sorted
        // before they are compared with the row.
        std::sort(headings.begin(), headings.end());
        ASSERT_EQ(headings.size(), row.headings.size());
        for (size_t i = 0; i < headings.size(); ++i) EXPECT_NEAR(headings[i], row.headings[i], 0.01f);
        EXPECT_EQ(random.draws().size(), row.n > 1 ? static_cast<size_t>(row.n) : 0u) << "one delay per delayed pellet";
        // Time passes between rows so that one volley is over before the next is fired.
        RunSeconds(1.0f);
    }
}

TEST_F(LaserShotgunWeaponTest, RhythmTriggersTheAnimationWhoseEventFiresAndPelletsHit) {
    Build();
    shotgun->waitingDurationBeforeFirstShot = 0.5f;
    shotgun->rateOfFire = 1.0f;
    GameObject* target = MakeTarget("target", {0, 0, 3});
    holder.Activate();
    Step(2);
    const float seen = engine::Time::time();
    // Shots fall at about 0.55, 1.55 and 2.55 s, so 2.7 s takes in three and stops well short of a
    // fourth.
    RunSeconds(2.7f);
    const auto& log = SpawnLog::Entries();
    ASSERT_EQ(log.size(), 3u);
    // The first about 0.5 s after the target came into sight (the animation adds its 0.05 s), then one a
    // second.
    EXPECT_NEAR(log[0].time - seen, 0.55f, 0.05f);
    EXPECT_NEAR(log[1].time - log[0].time, 1.0f, 0.05f);
    EXPECT_NEAR(log[2].time - log[1].time, 1.0f, 0.05f);
    // Pellets cross 2.5 units at 10 per second and strike.
    ASSERT_GE(DummyOf(target)->hits.size(), 2u);
    // The third pellet leaves at about 2.55 s and needs 0.25 s to arrive, after the run has ended,
    // which is why only two hits are required above.
    const auto& hit = DummyOf(target)->hits[0];
    EXPECT_FLOAT_EQ(hit.amount, 4.0f);
    EXPECT_EQ(hit.source, holder.go);
    EXPECT_TRUE(combat::testing::Near(hit.direction, {0, 0, 1}));
    EXPECT_EQ(DummyOf(target)->knockbacks.size(), DummyOf(target)->hits.size());
}

TEST_F(LaserShotgunWeaponTest, WithoutAnEventRelayTheAnimationPlaysButNothingFires) {
    Build(false);
    MakeTarget("target", {0, 0, 3});
    holder.Activate();
    RunSeconds(2.5f);
    // The counter shows that the animation did run, so the empty log comes from the missing relay
    // and not from an idle weapon.
    EXPECT_GE(animator->GetComponent<ShotCounter>()->shots, 2);
    EXPECT_TRUE(SpawnLog::Entries().empty());
}

TEST_F(LaserShotgunWeaponTest, ActivatedTwiceFiresOncePerEvent) {
    Build();
    holder.fov->SetActive(false);
    holder.Activate();
    Step();
    // Activates the weapon again without putting it away. A handler subscribed twice would answer
    // the single event below with two pellets.
    holder.controller->ActivateWeapon(WeaponId::LaserGun);
    animator->GetComponent<AnimatorEventTransmitter>()->AnimationEvent("Attack");
    EXPECT_EQ(SpawnLog::Entries().size(), 1u);
    animator->GetComponent<AnimatorEventTransmitter>()->AnimationEvent("AttackStarted");
    EXPECT_EQ(SpawnLog::Entries().size(), 1u) << "other ids are ignored";
}

TEST_F(LaserShotgunWeaponTest, PelletDamageIsTakenWhenItLeavesAndWaitingPelletsDieWithTheWeapon) {
    Build();
    holder.fov->SetActive(false);
    shotgun->projectileAmountToShoot = 3;
    holder.Activate();
    Step();
    engine::testing::ScriptedRandom random;
    // Six values serve two volleys of three delayed pellets.
    random.QueueFloats({0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f});
    // Laser power while the volley is fired, over before the pellets leave.
    GameObject* go = GameObject::Create("PowerUp");
    auto* power = go->AddComponent<PowerUp>();
    power->powerUpID = PowerUpID::LaserPower;
    Brindle::EventManager::Get<PowerUpActivated>().Execute(engine::Ref<PowerUp>(power));
    // Damage fixed at this moment would include the power-up, 4 + 4 × 30 = 124 with the default
    // factor; the expected 4 shows that it is read when the pellet leaves.
    shotgun->Shoot();
    Brindle::EventManager::Get<PowerUpExpired>().Execute(engine::Ref<PowerUp>(power));
    RunSeconds(0.2f);
    ASSERT_EQ(SpawnLog::Entries().size(), 3u);
    for (const auto& e : SpawnLog::Entries()) {
        EXPECT_FLOAT_EQ(e.object->GetComponent<Projectile>()->Properties()->hitBehaviourData->damage, 4.0f);
    }
    // A volley whose weapon is put away before its pellets leave drops them.
    SpawnLog::Entries().clear();
    shotgun->Shoot();
    holder.controller->CloseAllWeapons();
    // 0.3 s is twice the longest default delay of 0.15 s, so a pellet still waiting would have
    // appeared by now.
    RunSeconds(0.3f);
    EXPECT_TRUE(SpawnLog::Entries().empty());
}

TEST_F(LaserShotgunWeaponTest, DeveloperDelayReplacesTheDelayRange) {
    Build();
    holder.Activate();
    Step();
    auto props = std::make_shared<BulletDelayShotgunProperties>();
    props->delay = {0.3f, 0.4f};
    Brindle::EventManager::Get<WeaponPropertyChangeDebug>().Execute(props);
    EXPECT_EQ(shotgun->minMaxBulletDelay, engine::Vector2(0.3f, 0.4f));
    // The base type carries no delay, so the range set above has to survive it.
    Brindle::EventManager::Get<WeaponPropertyChangeDebug>().Execute(std::make_shared<IWeaponDebugProperties>());
    EXPECT_EQ(shotgun->minMaxBulletDelay, engine::Vector2(0.3f, 0.4f)) << "other payloads are ignored";
}

}  // namespace
