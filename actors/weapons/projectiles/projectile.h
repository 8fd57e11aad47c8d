#pragma once

#include <memory>
#include <vector>

#include "actors/weapons/hit_behaviours/weapon_hit_behaviour.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "framework/events/shared_interfaces.h"
#include "framework/pool/pools.h"

// What one fired projectile carries.
struct ProjectileProperties {
    std::shared_ptr<WeaponHitBehaviourData> hitBehaviourData = std::make_shared<WeaponHitBehaviourData>();
    bool despawnWhenHit = true;
    float range = 0.0f;
    float movementSpeed = 0.0f;
    engine::Vector3 movementDirection;
};

// The root of a pooled projectile, assembled from parts it starts and resets.
class Projectile : public engine::Component, public IDespawnable {
public:
    Brindle::PoolManager::Pools::Types projectilePoolType = Brindle::PoolManager::Pools::Types::None;

    static void Describe(engine::Settings<Projectile>& s) { s.Field("projectilePoolType", &Projectile::projectilePoolType); }

    // Called by the firing weapon right after it took the projectile from its pool.
    void InitializeProjectile(std::shared_ptr<ProjectileProperties> properties);
    // Resets every part, then goes back to its pool.
    void ResetAndDespawn() override;
    // Null until fired, and again once back in its pool.
    const std::shared_ptr<ProjectileProperties>& Properties() const { return _projectileProperties; }

    void Awake() override;

private:
    std::vector<IResetable*> _resetableComponents;
    std::vector<IInitializable*> _initializableComponents;
    std::shared_ptr<ProjectileProperties> _projectileProperties;
};

// Marks the part that moves a projectile.
class IProjectileMoveBehaviour {
public:
    virtual ~IProjectileMoveBehaviour() = default;
};

// Flies the projectile along its own facing by physics, one move per physics step.
class MoveForwardWithPhysicsPMB : public engine::Component, public IInitializable, public IProjectileMoveBehaviour {
public:
    float movementSpeed = 0.0f;
    static void Describe(engine::Settings<MoveForwardWithPhysicsPMB>& s) {
        s.Field("movementSpeed", &MoveForwardWithPhysicsPMB::movementSpeed);
    }
    void Awake() override { _ownMovementSpeed = movementSpeed; }
    void Initialize() override;
    engine::Vector3 MovementDirection() const { return _movementDirection; }
    void FixedUpdate() override;

private:
    engine::Vector3 _movementDirection;
    // The template's speed: a flight without its own speed takes this, not the last flight's.
    float _ownMovementSpeed = 0.0f;
};

// Stops the body when the projectile goes back to its pool.
class ProjectilePhysicsController : public engine::Component, public IResetable {
public:
    static void Describe(engine::Settings<ProjectilePhysicsController>&) {}
    engine::Rigidbody* ProjectileRigidbody() const { return _projectileRigidbody.get(); }
    void Awake() override;
    void ResetObject() override;

private:
    engine::Ref<engine::Rigidbody> _projectileRigidbody;
};

// Ends the flight once the projectile has travelled its range: it shrinks away in 0.25 s, then goes
// back to its pool.
class ProjectileRangeController : public engine::Component, public IInitializable {
public:
    static constexpr float kShrinkDuration = 0.25f;
    float projectileRange = 5.0f;
    static void Describe(engine::Settings<ProjectileRangeController>& s) {
        s.Field("projectileRange", &ProjectileRangeController::projectileRange);
    }
    void Awake() override { _ownRange = projectileRange; }
    void Initialize() override;
    void Update() override;

private:
    void Despawn();

    // The template's range: a flight without its own range takes this, not the last flight's.
    float _ownRange = 5.0f;
    engine::Vector3 _initialPosition;
    bool _distancePassed = false;
    engine::Tween _scaleTween;
};

// Runs the projectile's hit behaviours on what it meets. One flight hits each collider once, so a
// pellet that flies on through a target does not strike it again on the next steps.
class ProjectileCollisionController : public engine::Component, public IInitializable {
public:
    Brindle::PoolManager::Pools::Types hitParticlePoolType = Brindle::PoolManager::Pools::Types::None;
    static void Describe(engine::Settings<ProjectileCollisionController>& s) {
        s.Field("hitParticlePoolType", &ProjectileCollisionController::hitParticlePoolType);
    }
    // One hit on the collider's object; `normal` is not used.
    void ExecuteHitBehaviours(engine::Collider* collider, engine::Vector3 normal);
    // A new flight: nothing hit yet.
    void Initialize() override { _hitColliders.clear(); }
    void Awake() override;

protected:
    ProjectileCollisionController() = default;
    Projectile* OwnProjectile() const { return projectile.get(); }

    std::vector<engine::Ref<WeaponHitBehaviour>> _hitBehaviours;
    engine::Ref<Projectile> projectile;
    std::vector<engine::Ref<engine::Collider>> _hitColliders;
};

// Looks 0.25 units ahead with a small sphere each physics step.
class ProjectileRaycastController : public ProjectileCollisionController {
public:
    static constexpr float kRadius = 0.2f;
    static constexpr float kLookAhead = 0.25f;
    engine::LayerMask projectileHitLayers;
    static void Describe(engine::Settings<ProjectileRaycastController>& s) {
        s.Inherit<ProjectileCollisionController>();
        s.Field("projectileHitLayers", &ProjectileRaycastController::projectileHitLayers);
    }
    void FixedUpdate() override;
};

// Hits what enters its trigger.
class ProjectileTriggerCollisionController : public ProjectileCollisionController {
public:
    static void Describe(engine::Settings<ProjectileTriggerCollisionController>& s) {
        s.Inherit<ProjectileCollisionController>();
    }
    void OnTriggerEnter(engine::Collider* other) override;
};
