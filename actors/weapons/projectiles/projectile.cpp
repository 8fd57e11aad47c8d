/*
 * Runs a pooled projectile from launch to return. The root stores the flight's properties and then
 * initializes its parts, which find the root through their parents and read the properties from
 * it. Movement and the forward probe run on physics steps, while the range check runs in Update. A
 * flight ends through ResetAndDespawn, reached from a hit or from the end of the range shrink.
 * Clearing the properties there is what makes the hit code ignore later contacts.
 */
#include "actors/weapons/projectiles/projectile.h"

#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/physics/physics.h"
#include "framework/pool/pool_manager.h"

ENGINE_REGISTER_COMPONENT(Projectile);
ENGINE_REGISTER_COMPONENT(MoveForwardWithPhysicsPMB);
ENGINE_REGISTER_COMPONENT(ProjectilePhysicsController);
ENGINE_REGISTER_COMPONENT(ProjectileRangeController);
ENGINE_REGISTER_COMPONENT(ProjectileCollisionController);
ENGINE_REGISTER_COMPONENT(ProjectileRaycastController);
ENGINE_REGISTER_COMPONENT(ProjectileTriggerCollisionController);

using Brindle::PoolManager::PoolManager;

void Projectile::Awake() {
    _resetableComponents = GetComponentsInChildren<IResetable>(true);
    _initializableComponents = GetComponentsInChildren<IInitializable>(true);
}

void Projectile::InitializeProjectile(std::shared_ptr<ProjectileProperties> properties) {
    // Stored before the loop because the parts read it through Properties() in their Initialize. A
    // null argument becomes default properties, whose zero speed and range make the parts use
    // their own values.
    _projectileProperties = properties ? std::move(properties) : std::make_shared<ProjectileProperties>();
    for (IInitializable* part : _initializableComponents) part->Initialize();
}

void Projectile::ResetAndDespawn() {
    // The parts are reset first and the object is handed over last, so it enters the pool already
    // stopped.
    for (IResetable* part : _resetableComponents) part->ResetObject();
    // Back in the pool it flies no more and hits nothing.
    _projectileProperties.reset();
    if (PoolManager* pools = PoolManager::Instance()) {
        pools->Despawn(projectilePoolType, gameObject());
    } else {
        gameObject()->SetActive(false);
    }
}

namespace {

Projectile* ProjectileOf(const engine::Component& part) { return part.GetComponentInParent<Projectile>(true); }

}  // namespace

void MoveForwardWithPhysicsPMB::Initialize() {
    Projectile* p = ProjectileOf(*this);
    if (!p || !p->Properties()) return;
    const ProjectileProperties& props = *p->Properties();
    const engine::Vector3 dir = props.movementDirection;
    // A vector too short to give a direction becomes zero instead of being normalized. The result
    // is only reported by MovementDirection(); FixedUpdate steers by the transform's forward.
    _movementDirection = dir.magnitude() > 0.00001f ? dir.normalized() : engine::Vector3::zero();
    // With a template speed of 7, a flight given 10 flies at 10, and a next one given 0 flies at
    // 7.
    movementSpeed = props.movementSpeed > 0.0f ? props.movementSpeed : _ownMovementSpeed;
}

void MoveForwardWithPhysicsPMB::FixedUpdate() {
    Projectile* p = ProjectileOf(*this);
    if (!p) return;
    auto* physics = p->GetComponentInChildren<ProjectilePhysicsController>(true);
    engine::Rigidbody* body = physics ? physics->ProjectileRigidbody() : nullptr;
    if (!body) return;
    body->MovePosition(body->position() + transform()->forward() * movementSpeed * engine::Time::fixedDeltaTime());
}

void ProjectilePhysicsController::Awake() {
    _projectileRigidbody = GetComponent<engine::Rigidbody>();
    if (!_projectileRigidbody) _projectileRigidbody = GetComponentInParent<engine::Rigidbody>(true);
}

void ProjectilePhysicsController::ResetObject() {
    if (engine::Rigidbody* body = _projectileRigidbody.get()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
}

void ProjectileRangeController::Initialize() {
    // A hit during the shrink sends the projectile home with this tween still set, so it is killed
    // before the scale is restored; otherwise it could shrink and despawn the new flight.
    _scaleTween.Kill(false);
    Projectile* p = ProjectileOf(*this);
    engine::Transform* root = p ? p->transform() : transform();
    root->SetLocalScale(engine::Vector3::one());
    _distancePassed = false;
    // Range is the straight-line distance from this point, so the projectile must be placed before
    // it is initialized.
    _initialPosition = transform()->position();
    const float range = p && p->Properties() ? p->Properties()->range : 0.0f;
    projectileRange = range > 0.0f ? range : _ownRange;
}

void ProjectileRangeController::Update() {
    if (_distancePassed) return;
    if (engine::Vector3::Distance(_initialPosition, transform()->position()) < projectileRange) return;
    // Without this flag each later Update would restart the shrink, and it would not finish.
    _distancePassed = true;
    _scaleTween.Kill(false);
    Projectile* p = ProjectileOf(*this);
    engine::Transform* root = p ? p->transform() : transform();
    _scaleTween = engine::Tween::Scale(root, 0.0f, kShrinkDuration)
                      .SetEase(engine::Ease::Linear)
                      .OnComplete(this, &ProjectileRangeController::Despawn);
}

void ProjectileRangeController::Despawn() {
    if (Projectile* p = ProjectileOf(*this)) p->ResetAndDespawn();
}

void ProjectileCollisionController::Awake() {
    _hitBehaviours.clear();
    for (WeaponHitBehaviour* b : GetComponents<WeaponHitBehaviour>()) _hitBehaviours.emplace_back(b);
    projectile = GetComponentInParent<Projectile>(true);
}

void ProjectileCollisionController::ExecuteHitBehaviours(engine::Collider* collider, engine::Vector3 /*normal*/) {
    Projectile* p = projectile.get();
    if (!collider || !p || !p->Properties()) return;
    // Hits are remembered per collider, not per object: a penetrating projectile can strike a
    // target with two colliders twice.
    for (const auto& hit : _hitColliders) {
        if (hit.get() == collider) return;
    }
    // Recorded before the behaviours run, so a nested call for the same collider returns above.
    _hitColliders.emplace_back(collider);
    // Keep the record alive even if a behaviour sends the projectile home.
    const std::shared_ptr<ProjectileProperties> props = p->Properties();
    engine::GameObject* target = collider->gameObject();
    const engine::Vector3 contact = collider->ClosestPoint(transform()->position());
    if (PoolManager* pools = PoolManager::Instance()) {
        // A type with no pool just shows no impact; the hit itself goes on.
        if (pools->GetObjectPool(hitParticlePoolType)) pools->Spawn(hitParticlePoolType, contact, engine::Quaternion::identity());
    }
    // One data object serves the whole flight, so each hit overwrites the position and direction
    // of the one before.
    props->hitBehaviourData->hitPosition = contact;
    props->hitBehaviourData->hitDir = p->transform()->forward();
    for (const auto& ref : _hitBehaviours) {
        WeaponHitBehaviour* b = ref.get();
        if (!b) continue;
        b->SetWeaponHitBehaviourData(props->hitBehaviourData);
        b->Execute(target);
    }
    if (props->despawnWhenHit) p->ResetAndDespawn();
}

void ProjectileRaycastController::FixedUpdate() {
    Projectile* p = OwnProjectile();
    if (!p || !p->Properties()) return;
    // Triggers (pickup areas, interaction zones) are not things to hit.
    const auto hit = engine::Physics::SphereCast(transform()->position(), kRadius, p->transform()->forward(), kLookAhead,
                                                 projectileHitLayers, engine::Triggers::Ignore, p->gameObject());
    if (hit && hit->collider) ExecuteHitBehaviours(hit->collider, hit->normal);
}

void ProjectileTriggerCollisionController::OnTriggerEnter(engine::Collider* other) {
    ExecuteHitBehaviours(other, engine::Vector3::zero());
}
