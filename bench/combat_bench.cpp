// One game frame of combat under load beside the physics step alone:
// - three holders fire at 50 targets: a laser beam every frame, a shotgun keeping about 30 pellets in
//   flight (pooled, swept each physics step), and a pickaxe swinging through its arc;
// - the same 50 targets and 30 kinematic bodies moved by physics, without any weapon.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "actors/aiming/aim_controller.h"
#include "actors/aiming/aimable.h"
#include "actors/combat/animator_event_transmitter.h"
#include "actors/combat/field_of_view.h"
#include "actors/combat/particle_controller.h"
#include "actors/weapons/hit_behaviours/weapon_hit_behaviour.h"
#include "actors/weapons/laser_gun_weapon.h"
#include "actors/weapons/laser_shotgun_weapon.h"
#include "actors/weapons/pickaxe_swing_motion.h"
#include "actors/weapons/pickaxe_weapon.h"
#include "actors/weapons/projectiles/projectile.h"
#include "actors/weapons/weapon_controller.h"
#include "bench/ratio_reporter.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/line_renderer.h"
#include "engine/render/trail_renderer.h"
#include "framework/events/shared_interfaces.h"
#include "framework/pool/pool_manager.h"

namespace {

using Kind = Brindle::PoolManager::Pools::Types;

constexpr int kTargets = 50;
constexpr int kPellets = 30;
constexpr int kTargetLayer = 8;
// Layer 8 as a bit, 1 << 8 = 256. The holders' views, the beam, the pellets' probes and the
// pickaxe are all given this mask, so a target moved to another layer would drop out of it.
constexpr int kTargetMask = 1 << kTargetLayer;
constexpr float kFrame = 1.0f / 60.0f;

// A target that never breaks.
class EndlessTarget : public engine::Component, public IDamagable {
public:
    // Large enough that hits do not wear it down: near 1e9 neighbouring floats are 64 apart, so
    // taking off 10 rounds back to 1e9.
    float health = 1e9f;
    float Health() const override { return health; }
    void GetDamage(float amount, engine::GameObject*, engine::Vector3, engine::Vector3) override { health -= amount; }
};

// Both benchmarks call this, so the targets' colliders and components weigh on both sides of the
// ratio. A target is activated only once its layer, position and components are set.
void MakeTargets() {
    for (int i = 0; i < kTargets; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Target", nullptr, false);
        go->SetLayer(kTargetLayer);
        // A ring of targets 2 to 9 units ahead of the holders.
        const float x = static_cast<float>(i % 10) * 2.0f - 9.0f;
        // Integer division picks the row and the remainder above picks the column, giving five
        // rows of ten: target 37 stands at x = 7 * 2 - 9 = 5 and z = 2 + 3 * 1.75 = 7.25.
        const float z = 2.0f + static_cast<float>(i / 10) * 1.75f;
        go->transform()->SetPosition({x, 0, z});
        // Spheres 2.2 wide on columns 2 apart overlap, so a row has no gap between neighbours
        // along its centre line.
        go->AddComponent<engine::SphereCollider>()->SetRadius(1.1f);
        go->AddComponent<EndlessTarget>();
        go->AddComponent<Aimable>()->range = 12.0f;
        go->SetActive(true);
    }
}

// Builds the one controller that the bodies of all three holders share, so a change here reaches
// every weapon's animation.
std::shared_ptr<engine::AnimatorController> CombatAnimator() {
    using namespace engine;
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"attack", AnimatorParameterType::Trigger}, {"meleeAttack", AnimatorParameterType::Bool}};
    c->clips = {{"Idle", 1.0f, true, {}},
                {"Shoot", 0.3f, false, {{0.3f, "Attack"}}},
                {"Swing", 0.8f, true, {{0.2f, "AttackStarted"}, {0.6f, "AttackCompleted"}}}};
    AnimatorLayer base;
    base.name = "Base";
    base.defaultWeight = 1.0f;
    base.defaultState = "Idle";
    // Pairs each state with the clip of the same name. The default state and the transitions refer
    // to states by these strings, so a rename has to be made in all of them.
    base.states = {{"Idle", "Idle"}, {"Shoot", "Shoot"}, {"Swing", "Swing"}};
    // Shoot can cut in from any state on the trigger and goes back to Idle without a parameter
    // condition. Swing is entered and left by the bool, so it lasts as long as meleeAttack stays
    // true.
    base.transitions = {{AnimatorTransition::kAnyState, "Shoot", {{"attack", AnimatorConditionMode::If, 0}}},
                        {"Idle", "Swing", {{"meleeAttack", AnimatorConditionMode::If, 0}}},
                        {"Swing", "Idle", {{"meleeAttack", AnimatorConditionMode::IfNot, 0}}},
                        {"Shoot", "Idle", {}, true, 1.0f}};
    c->layers = {base};
    return c;
}

// A holder at `at` facing +z with its view, aim and weapon controller, and a body animator with relay.
struct HolderParts {
    // Still inactive when MakeHolder returns it: the caller mounts a weapon and names it as the
    // initial one before switching the holder on.
    engine::GameObject* go;
    // A child of the pivot, so whatever turns the pivot carries the mounted weapon with it.
    engine::Transform* hand;
};
HolderParts MakeHolder(engine::Vector3 at, const std::shared_ptr<engine::AnimatorController>& animator) {
    engine::GameObject* go = engine::GameObject::Create("Holder", nullptr, false);
    go->transform()->SetPosition(at);
    auto* fov = go->AddComponent<FieldOfView>();
    // From the shotgun holder at z = -6 the rows lie 8, 9.75, 11.5, 13.25 and 15 units ahead, so
    // this radius takes in target centres of the first three rows only.
    fov->radius = 12.0f;
    fov->viewAngle = 120.0f;
    fov->layersToConsider = kTargetMask;
    go->AddComponent<AimController>()->aimFieldOfView = fov;
    auto* controller = go->AddComponent<WeaponController>();
    engine::GameObject* body = engine::GameObject::Create("Body", go->transform());
    body->AddComponent<engine::Animator>()->SetController(engine::AssetRef<engine::AnimatorController>(animator, "bench"));
    body->AddComponent<AnimatorEventTransmitter>();
    engine::GameObject* pivot = engine::GameObject::Create("Pivot", go->transform());
    pivot->AddComponent<PickaxeSwingMotion>();
    engine::GameObject* hand = engine::GameObject::Create("Hand", pivot->transform());
    hand->transform()->SetLocalPosition({0.1f, 1.0f, 0.55f});
    // Weapons are created under the hand, one level below this pivot, so they are descendants of
    // weaponsHolder and not its direct children.
    controller->weaponsHolder = pivot->transform();
    return {go, hand->transform()};
}

// Stays inactive here; MakePools hands it over as the pattern for the pellet pool.
engine::GameObject* PelletTemplate() {
    engine::GameObject* go = engine::GameObject::Create("Pellet", nullptr, false);
    // Layer 2 is bit 4, outside kTargetMask, so a pellet's own probe does not match other pellets.
    go->SetLayer(2);
    // The same key stands in the pool's poolType and the shotgun's bulletPoolType; all three have
    // to agree.
    go->AddComponent<Projectile>()->projectilePoolType = Kind::LaserShotgunBullet;
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* collider = go->AddComponent<engine::SphereCollider>();
    // Radius, trigger flag, layer and kinematic body are repeated by hand in BM_PhysicsStepAlone.
    // Change both places together, or the ratio compares different bodies.
    collider->SetRadius(0.08f);
    collider->SetIsTrigger(true);
    go->AddComponent<ProjectilePhysicsController>();
    go->AddComponent<MoveForwardWithPhysicsPMB>();
    go->AddComponent<ProjectileRangeController>();
    auto* probe = go->AddComponent<ProjectileRaycastController>();
    probe->projectileHitLayers = kTargetMask;
    probe->hitParticlePoolType = Kind::ShotgunBulletImpactParticle;
    go->AddComponent<GiveDamageWeaponHitBehaviour>();
    go->AddComponent<KnockbackWeaponHitBehaviour>();
    return go;
}

engine::GameObject* ImpactTemplate() {
    engine::GameObject* go = engine::GameObject::Create("Impact", nullptr, false);
    go->AddComponent<ParticleController>()->poolType = Kind::ShotgunBulletImpactParticle;
    return go;
}

// Runs before any holder is activated, so the pools are there when the shotgun first fires.
void MakePools() {
    engine::GameObject* go = engine::GameObject::Create("Pools", nullptr, false);
    Brindle::PoolManager::ObjectPool pellets, impacts;
    pellets.objectTemplate = PelletTemplate();
    // 40 places for about 30 pellets in flight leave room for one further volley of ten before the
    // oldest pellets are back.
    pellets.maximumInstances = kPellets + 10;
    pellets.poolType = Kind::LaserShotgunBullet;
    impacts.objectTemplate = ImpactTemplate();
    impacts.maximumInstances = 20;
    impacts.poolType = Kind::ShotgunBulletImpactParticle;
    // The manager receives copies of the two local pools, so their fields have to be complete by
    // this point.
    go->AddComponent<Brindle::PoolManager::PoolManager>()->pools = {pellets, impacts};
    go->SetActive(true);
}

void BM_CombatFrame(benchmark::State& state) {
    engine::Engine e;
    MakeTargets();
    MakePools();
    const auto animator = CombatAnimator();

    HolderParts laserHolder = MakeHolder({-4, 0, 0}, animator);
    engine::GameObject* laserGo = engine::GameObject::Create("Laser", laserHolder.hand);
    auto* laser = laserGo->AddComponent<LaserGunWeapon>();
    laser->weaponId = WeaponId::LaserGun;
    laser->weaponType = WeaponType::Ranged;
    laser->canAttackWhileMoving = true;
    laser->damage = 10.0f;
    laser->weaponHitLayerMask = kTargetMask;
    // Two directions are never more than 180 degrees apart, so this limit does not hold back a
    // shot while the holder is still turning.
    laser->angleLimitBetweenTarget = 180.0f;
    laser->laserRenderer = laserGo->AddComponent<engine::LineRenderer>();
    laser->laserBeamHit = engine::GameObject::Create("Hit", laserGo->transform());
    // Repeats the weaponId of the weapon mounted on this holder, and is set before activation so
    // the controller has it from the start. The other two holders follow the same rule.
    laserHolder.go->GetComponent<WeaponController>()->initialWeapon = WeaponId::LaserGun;

    // Ten pellets every 1/3 s, a second of flight each: about 30 in the air.
    HolderParts shotgunHolder = MakeHolder({0, 0, -6}, animator);
    auto* shotgun = engine::GameObject::Create("Shotgun", shotgunHolder.hand)->AddComponent<LaserShotgunWeapon>();
    shotgun->weaponId = WeaponId::LaserGun;
    shotgun->canAttackWhileMoving = true;
    shotgun->angleLimitBetweenTarget = 180.0f;
    shotgun->damage = 4.0f;
    // Range over bulletSpeed gives the flight time, 10 / 10 = 1 s, which spans three volleys of
    // ten. Changing range, speed, rate or volley size shifts the count in the air, and kPellets
    // has to follow.
    shotgun->range = 10.0f;
    shotgun->rateOfFire = 1.0f / 3.0f;
    shotgun->bulletSpeed = 10.0f;
    shotgun->bulletPoolType = Kind::LaserShotgunBullet;
    shotgun->projectileAmountToShoot = 10;
    shotgun->angle = 60.0f;
    // Keeps a pellet flying after a hit. Stopped at the front row, roughly 7 units out, it would
    // last about 0.7 s and only some 21 would be in the air.
    shotgun->bulletsCanPenetrate = true;
    shotgunHolder.go->GetComponent<WeaponController>()->initialWeapon = WeaponId::LaserGun;

    HolderParts pickaxeHolder = MakeHolder({0, 0, 0.2f}, animator);
    engine::GameObject* pickaxeGo = engine::GameObject::Create("Pickaxe", pickaxeHolder.hand);
    auto* pickaxe = pickaxeGo->AddComponent<PickaxeWeapon>();
    pickaxe->weaponId = WeaponId::Pickaxe;
    pickaxe->canAttackWhileMoving = true;
    pickaxe->angleLimitBetweenTarget = 180.0f;
    pickaxe->damage = 2.0f;
    // The nearest targets, at x = -1 and 1 in the front row, are about 2.06 units from this
    // holder, so their centres are within reach.
    pickaxe->range = 3.0f;
    pickaxe->weaponHitLayerMask = kTargetMask;
    pickaxe->slashTrail = pickaxeGo->AddComponent<engine::TrailRenderer>();
    pickaxeGo->AddComponent<GiveDamageWeaponHitBehaviour>();
    pickaxeGo->AddComponent<ShakeWeaponHitBehaviour>();
    pickaxeHolder.go->GetComponent<WeaponController>()->initialWeapon = WeaponId::Pickaxe;

    for (HolderParts* h : {&laserHolder, &shotgunHolder, &pickaxeHolder}) h->go->SetActive(true);
    // 120 frames are 2 s, twice a pellet's flight time, so as many pellets land as leave when
    // timing begins.
    for (int i = 0; i < 120; ++i) e.Step(kFrame);  // the volleys fill the air
    for (auto _ : state) e.Step(kFrame);
}
BENCHMARK(BM_CombatFrame)->Unit(benchmark::kMicrosecond);

// The baseline drives its bodies directly, with no pool, probe, hit or animator, so the ratio
// shows what the weapons add to a frame.
void BM_PhysicsStepAlone(benchmark::State& state) {
    engine::Engine e;
    MakeTargets();
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < kPellets; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Body", nullptr, false);
        go->SetLayer(2);
        go->transform()->SetPosition({static_cast<float>(i % 10) - 5.0f, 1.0f, -6.0f});
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        auto* c = go->AddComponent<engine::SphereCollider>();
        c->SetRadius(0.08f);
        c->SetIsTrigger(true);
        go->SetActive(true);
        bodies.push_back(rb);
    }
    // No warm-up is needed, as all the bodies exist from the first timed frame.
    int frame = 0;
    for (auto _ : state) {
        // The same bodies fly 10 units a second and start over after a second.
        const float t = static_cast<float>(frame++ % 60) * kFrame;
        for (size_t i = 0; i < bodies.size(); ++i) {
            // x repeats the starting column, so a body keeps its lane and only z changes, from -6
            // at t = 0 to about 3.83 at t = 59/60, then back.
            bodies[i]->MovePosition({static_cast<float>(i % 10) - 5.0f, 1.0f, -6.0f + 10.0f * t});
        }
        e.Step(kFrame);
    }
}
BENCHMARK(BM_PhysicsStepAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
        // The results are named by string, so both names must match the registered functions, with
        // the dividend first.
        r.PrintRatio("combat frame (beam, 30 pellets, a swing at 50 targets) / physics step alone", "BM_CombatFrame",
                     "BM_PhysicsStepAlone", 2);
    });
}
