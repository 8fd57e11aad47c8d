/*
 * Builds the scene objects that combat tests share: targets, an armed holder, an animated body, a
 * pellet prototype and a pool manager. Apart from the targets, objects are assembled while
 * inactive, so that their components are configured before activation. The holder and the pellet
 * are returned inactive for the caller or a pool to finish, while the body and the pool manager
 * are switched on here. SpawnLog's entries are shared by the whole process, so they outlast a
 * single test.
 */
#include "actors/combat/testing/combat_fixture.h"

#include "actors/aiming/aim_controller.h"
#include "actors/combat/field_of_view.h"
#include "actors/weapons/weapon_controller.h"
#include "actors/combat/animator_event_transmitter.h"
#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "actors/weapons/hit_behaviours/weapon_hit_behaviour.h"
#include "actors/weapons/projectiles/projectile.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/physics_fixture.h"

namespace combat::testing {

engine::GameObject* MakeTarget(const std::string& name, engine::Vector3 position, TargetOptions options) {
    engine::testing::ShapeOptions shape;
    shape.layer = options.layer;
    shape.record = false;
    engine::GameObject* go = engine::testing::MakeSphere(name, position, options.radius, shape);
    if (options.damagable) go->AddComponent<DummyTarget>();
    // A range of exactly 0 still adds an Aimable; only a negative one leaves it out.
    if (options.aimRange >= 0.0f) {
        auto* aimable = go->AddComponent<Aimable>();
        aimable->range = options.aimRange;
        aimable->priority = options.priority;
    }
    return go;
}

Holder MakeHolder(float viewRadius) {
    Holder h;
    // Inactive so that the caller can add weapons before anything on the holder starts; Activate
    // then switches on the whole object.
    h.go = engine::GameObject::Create("Holder", nullptr, false);
    h.fov = h.go->AddComponent<FieldOfView>();
    h.fov->radius = viewRadius;
    h.fov->layersToConsider = kTargetMask;
    h.aim = h.go->AddComponent<AimController>();
    // The aim controller works on the holder's own sensor, so viewRadius also bounds what it can
    // be offered as a target.
    h.aim->aimFieldOfView = h.fov;
    h.controller = h.go->AddComponent<WeaponController>();
    h.weapons = engine::GameObject::Create("Weapons", h.go->transform())->transform();
    h.controller->weaponsHolder = h.weapons;
    return h;
}

engine::Animator* AddBodyAnimator(engine::Transform* parent, bool withRelay) {
    using namespace engine;
    auto c = std::make_shared<AnimatorController>();
    c->name = "body";
    c->parameters = {{"attack", AnimatorParameterType::Trigger}, {"meleeAttack", AnimatorParameterType::Bool}};
    // Event times are fractions of the clip: 0.5 of the 0.1 s Shoot clip puts "Attack" at 0.05 s.
    // Idle loops, Shoot plays once.
    c->clips = {{"Idle", 1.0f, true, {}}, {"Shoot", 0.1f, false, {{0.5f, "Attack"}}}};
    AnimatorLayer base;
    base.name = "Base";
    base.defaultWeight = 1.0f;
    base.defaultState = "Idle";
    base.states = {{"Idle", "Idle"}, {"Shoot", "Shoot"}};
    // The trigger starts Shoot from whichever state the layer is in. The way back has no condition
    // and leaves at exit time 1, when the clip has played to its end, so the "Attack" event at its
    // middle comes first.
    base.transitions = {{AnimatorTransition::kAnyState, "Shoot", {{"attack", AnimatorConditionMode::If, 0}}},
                        {"Shoot", "Idle", {}, true, 1.0f}};
    AnimatorLayer aim;
    aim.name = "Aim";
    // Hold names no clip, so this layer adds no motion of its own; tests can watch its weight
    // without the pose changing.
    aim.states = {{"Hold", ""}};
    c->layers = {base, aim};
    GameObject* body = GameObject::Create("Body", parent, false);
    auto* animator = body->AddComponent<Animator>();
    // The controller and the components that hear its events are in place before the body is
    // activated below.
    animator->SetController(AssetRef<AnimatorController>(c, "animators/combat_body.json"));
    body->AddComponent<ShotCounter>();
    if (withRelay) body->AddComponent<AnimatorEventTransmitter>();
    body->SetActive(true);
    return animator;
}

engine::GameObject* MakePelletTemplate(int hitMask) {
    engine::GameObject* go = engine::GameObject::Create("Pellet", nullptr, false);
    go->SetLayer(10);
    auto* projectile = go->AddComponent<Projectile>();
    projectile->projectilePoolType = Brindle::PoolManager::Pools::Types::LaserShotgunBullet;
    // Kinematic, so forces and collisions don't push the pellet off the path its movement
    // component gives it.
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* collider = go->AddComponent<engine::SphereCollider>();
    collider->SetRadius(0.05f);
    collider->SetIsTrigger(true);
    go->AddComponent<ProjectilePhysicsController>();
    go->AddComponent<MoveForwardWithPhysicsPMB>();
    go->AddComponent<ProjectileRangeController>();
    auto* probe = go->AddComponent<ProjectileRaycastController>();
    // A bit mask of layers, not a layer number: kTargetMask, 1 << 8, hits the layer that
    // MakeTarget uses by default.
    probe->projectileHitLayers = hitMask;
    probe->hitParticlePoolType = Brindle::PoolManager::Pools::Types::ShotgunBulletImpactParticle;
    go->AddComponent<GiveDamageWeaponHitBehaviour>();
    go->AddComponent<KnockbackWeaponHitBehaviour>();
    go->AddComponent<SpawnLog>();
    return go;
}

std::vector<SpawnLog::Entry>& SpawnLog::Entries() {
    // One list serves every SpawnLog and keeps its entries from test to test, so a test that
    // counts spawns must clear it or compare with an earlier size.
    static std::vector<Entry> entries;
    return entries;
}

void SpawnLog::OnEnable() { Entries().push_back({gameObject(), engine::Time::time()}); }

// Null for a null target and for one made with damagable off.
DummyTarget* DummyOf(engine::GameObject* target) { return target ? target->GetComponent<DummyTarget>() : nullptr; }

Brindle::PoolManager::PoolManager* MakePools(
    const std::vector<std::pair<Brindle::PoolManager::Pools::Types, engine::GameObject*>>& pools, int copies) {
    engine::GameObject* go = engine::GameObject::Create("pools", nullptr, false);
    auto* manager = go->AddComponent<Brindle::PoolManager::PoolManager>();
    for (const auto& [kind, prototype] : pools) {
        Brindle::PoolManager::ObjectPool pool;
        pool.objectTemplate = prototype;
        pool.maximumInstances = copies;
        pool.poolType = kind;
        // The pools must be listed before the manager is activated below, so that it finds them
        // when it starts.
        manager->pools.push_back(pool);
    }
    go->SetActive(true);
    return manager;
}

// Compares the straight-line distance, not each axis, and a difference of exactly eps doesn't
// count as near.
bool Near(engine::Vector3 a, engine::Vector3 b, float eps) { return (a - b).magnitude() < eps; }

}  // namespace combat::testing
