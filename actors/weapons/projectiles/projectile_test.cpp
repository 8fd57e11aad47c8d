/*
 * Checks projectile flights in simulated time, then the hit behaviours on their own. The fixture
 * builds pools for a pellet and its impact effect, and Fire spawns a pellet and initializes it in
 * the order a flight needs. Tests then run the clock to chosen moments and read position, scale,
 * pool counts and what the dummy targets recorded. The run times follow from speed, range and the
 * 0.25 s shrink, so changing one of these means working out the others again.
 */
#include "actors/weapons/projectiles/projectile.h"

#include <gtest/gtest.h>

#include "actors/combat/particle_controller.h"
#include "actors/combat/testing/combat_fixture.h"
#include "actors/weapons/hit_behaviours/weapon_hit_behaviour.h"
#include "engine/core/quaternion.h"
#include "engine/physics/collider.h"

namespace {

using Brindle::PoolManager::Pools;
using combat::testing::DummyOf;
using combat::testing::kTargetMask;
using combat::testing::MakePelletTemplate;
using combat::testing::MakePools;
using combat::testing::MakeTarget;
using combat::testing::Near;
using engine::GameObject;
using engine::Vector3;

class ProjectileTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        GameObject* pellet = MakePelletTemplate(kTargetMask);
        // Differs from the speeds the tests pass to Fire, so a flight that falls back on the
        // template's speed can be told apart.
        pellet->GetComponent<MoveForwardWithPhysicsPMB>()->movementSpeed = 7.0f;
        GameObject* impact = GameObject::Create("Impact", nullptr, false);
        auto* effect = impact->AddComponent<ParticleController>();
        effect->poolType = Pools::Types::ShotgunBulletImpactParticle;
        pools = MakePools({{Pools::Types::LaserShotgunBullet, pellet}, {Pools::Types::ShotgunBulletImpactParticle, impact}}, 3);
    }
    // A pellet at the origin flying along +z.
    Projectile* Fire(float speed, float range, bool despawnWhenHit = true, float damage = 2.0f) {
        GameObject* go = pools->Spawn(Pools::Types::LaserShotgunBullet, Vector3::zero(), engine::Quaternion::identity());
        auto* p = go->GetComponent<Projectile>();
        auto props = std::make_shared<ProjectileProperties>();
        props->movementSpeed = speed;
        props->range = range;
        props->despawnWhenHit = despawnWhenHit;
        props->movementDirection = {0, 0, 1};
        props->hitBehaviourData->damage = damage;
        p->InitializeProjectile(props);
        return p;
    }
    // Pooled objects waiting for use: the count drops by one on a spawn and rises again on a
    // return.
    size_t Passive(Pools::Types kind) { return pools->GetObjectPool(kind)->PassiveCount(); }

    Brindle::PoolManager::PoolManager* pools = nullptr;
};

// Each row flies with a given or a fallback value and must match the expected pair. The last row
// passes speed 0 and range 2: at the template's 7 units/s the range is reached after about 0.29 s.
TEST_F(ProjectileTest, ZeroSpeedOrRangeKeepsThePartsOwn) {
    struct Row {
        const char* what;
        float speed, range;
        float expectSpeed, expectRange;
    };
    const Row rows[] = {{"given", 10, 2, 10, 2}, {"zero range keeps 5", 10, 0, 10, 5}, {"zero speed keeps 7", 0, 2, 7, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Projectile* p = Fire(row.speed, row.range);
        const float travel = row.expectRange / row.expectSpeed;
        RunSeconds(travel - 0.1f);
        // Checked 0.1 s before the range is reached. For the first row that is 0.1 s at 10
        // units/s, so z is near 1; the tolerance leaves room for whole physics steps.
        EXPECT_NEAR(p->transform()->position().z, (travel - 0.1f) * row.expectSpeed, 0.25f);
        EXPECT_EQ(p->transform()->localScale(), Vector3::one());
        // Past its range it shrinks for 0.25 s, then goes home.
        RunSeconds(0.25f);
        // Now 0.15 s past the range, so the linear shrink stands near 1 - 0.15 / 0.25 = 0.4.
        EXPECT_LT(p->transform()->localScale().x, 1.0f);
        // This brings the time to 0.4 s past the range, well beyond the end of the shrink.
        RunSeconds(0.25f);
        EXPECT_FALSE(p->gameObject()->activeSelf());
        EXPECT_EQ(p->Properties(), nullptr);
    }
}

// At 10 units/s a range of 1 is passed at 0.1 s and the shrink would end near 0.35 s. The pellet
// is still out at 0.12 s and gone by 0.18 s, too early for the shrink to have returned it, so the
// hit did.
TEST_F(ProjectileTest, HitDuringTheShrinkReturnsItOnceAndTheShrinkEndChangesNothing) {
    const size_t before = Passive(Pools::Types::LaserShotgunBullet);
    Projectile* p = Fire(10, 1);
    MakeTarget("target", {0, 0, 1.6f}, {.radius = 0.3f});
    RunSeconds(0.12f);
    ASSERT_TRUE(p->gameObject()->activeSelf());
    RunSeconds(0.06f);
    EXPECT_FALSE(p->gameObject()->activeSelf()) << "hit while shrinking";
    EXPECT_EQ(Passive(Pools::Types::LaserShotgunBullet), before);
    // Runs past 0.35 s, when the first flight's shrink would have ended; a second return would
    // show in the count.
    RunSeconds(0.5f);
    EXPECT_EQ(Passive(Pools::Types::LaserShotgunBullet), before) << "the shrink's end finds it home";
    // Fired again at once, it starts whole and flies its full range.
    Projectile* again = Fire(10, 3);
    EXPECT_EQ(again->transform()->localScale(), Vector3::one());
    RunSeconds(0.5f);
    EXPECT_EQ(again->transform()->localScale(), Vector3::one());
}

// The impact and the despawn depend on the collider and the properties alone, so a target that
// takes no damage still stops the pellet.
TEST_F(ProjectileTest, TargetWithoutInterfacesGetsTheImpactAndEndsThePellet) {
    MakeTarget("rock", {0, 0, 1}, {.radius = 0.3f, .damagable = false, .aimRange = -1.0f});
    const size_t impacts = Passive(Pools::Types::ShotgunBulletImpactParticle);
    Projectile* p = Fire(10, 5);
    RunSeconds(0.2f);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    // One less than before the shot, as the spawned effect is still out of its pool at this
    // moment.
    EXPECT_EQ(Passive(Pools::Types::ShotgunBulletImpactParticle), impacts - 1);
}

TEST_F(ProjectileTest, HitRecordCarriesContactAndFlightDirection) {
    GameObject* target = MakeTarget("target", {0, 0, 2}, {.radius = 0.5f});
    Projectile* p = Fire(10, 5, true, 3.0f);
    RunSeconds(0.3f);
    ASSERT_EQ(DummyOf(target)->hits.size(), 1u);
    const auto& hit = DummyOf(target)->hits[0];
    EXPECT_FLOAT_EQ(hit.amount, 3.0f);
    EXPECT_TRUE(Near(hit.direction, {0, 0, 1}));
    // The target's centre is at z 2 with radius 0.5, and the pellet comes along the z axis, so the
    // nearest surface point is 2 - 0.5 = 1.5.
    EXPECT_NEAR(hit.position.z, 1.5f, 0.01f) << "the target's surface nearest the probe";
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

// The targets span z 0.5 to 1.5 and 2.5 to 3.5. At 4 units/s each takes about 0.25 s to cross,
// long enough for repeated probes that the hit list must filter out.
TEST_F(ProjectileTest, PenetratingPelletHitsEachColliderOnce) {
    GameObject* first = MakeTarget("first", {0, 0, 1}, {.radius = 0.5f});
    GameObject* second = MakeTarget("second", {0, 0, 3}, {.radius = 0.5f});
    // Slow enough to spend many steps inside each target.
    Projectile* p = Fire(4, 4.5f, false);
    RunSeconds(1.2f);
    EXPECT_EQ(DummyOf(first)->hits.size(), 1u);
    EXPECT_EQ(DummyOf(second)->hits.size(), 1u);
    // Range 4.5 is passed at 1.125 s and the shrink lasts until about 1.375 s, so at 1.2 s the
    // pellet is still active; the next 0.3 s sees it home.
    EXPECT_TRUE(p->gameObject()->activeSelf()) << "it flies on";
    RunSeconds(0.3f);
    // A new flight may strike the same target again.
    Fire(4, 1.5f, false);
    RunSeconds(0.6f);
    // The second hit shows that Initialize cleared the list of struck colliders.
    EXPECT_EQ(DummyOf(first)->hits.size(), 2u);
}

using WeaponHitBehaviourTest = engine::testing::EngineTest;

// The carrier is turned 90 degrees about y and faces +x, while the record points along -z, so each
// recorded direction reveals which of the two a behaviour used.
TEST_F(WeaponHitBehaviourTest, KnockbackAndShakeFollowTheCarriersFacingNotTheRecord) {
    GameObject* target = MakeTarget("target", {0, 0, 0});
    GameObject* carrier = GameObject::Create("Pellet");
    carrier->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    auto* knock = carrier->AddComponent<KnockbackWeaponHitBehaviour>();
    auto* shake = carrier->AddComponent<ShakeWeaponHitBehaviour>();
    auto* give = carrier->AddComponent<GiveDamageWeaponHitBehaviour>();
    auto record = std::make_shared<WeaponHitBehaviourData>();
    record->damage = 5;
    record->hitDir = {0, 0, -1};
    record->hitPosition = {1, 2, 3};
    record->weaponOwner = carrier;
    for (WeaponHitBehaviour* b : std::initializer_list<WeaponHitBehaviour*>{knock, shake, give}) {
        b->SetWeaponHitBehaviourData(record);
        b->Execute(target);
        b->Execute(nullptr);  // a target already gone: nothing
    }
    auto* dummy = DummyOf(target);
    // A single entry also proves that the call with a null target recorded nothing.
    ASSERT_EQ(dummy->knockbacks.size(), 1u);
    EXPECT_TRUE(Near(dummy->knockbacks[0].first, {1, 0, 0}));
    EXPECT_EQ(dummy->knockbacks[0].second, 5.0f);
    ASSERT_EQ(dummy->shakes.size(), 1u);
    EXPECT_TRUE(Near(dummy->shakes[0].first, {1, 0, 0}));
    EXPECT_FLOAT_EQ(dummy->shakes[0].second, 0.1f);
    ASSERT_EQ(dummy->hits.size(), 1u);
    EXPECT_TRUE(Near(dummy->hits[0].direction, {0, 0, -1})) << "damage takes the record's direction";
    EXPECT_TRUE(Near(dummy->hits[0].position, {1, 2, 3}));
    EXPECT_EQ(dummy->hits[0].source, carrier);

    // Scenery without the interfaces takes nothing and nothing breaks.
    GameObject* rock = MakeTarget("rock", {5, 0, 0}, {.damagable = false, .aimRange = -1.0f});
    // The behaviours still hold the record set in the loop above, so only the target changes.
    for (WeaponHitBehaviour* b : std::initializer_list<WeaponHitBehaviour*>{knock, shake, give}) b->Execute(rock);
}

}  // namespace
