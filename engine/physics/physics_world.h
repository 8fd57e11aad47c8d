#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace engine {

namespace detail {
struct BodyProxy;
struct ColliderProxy;
}  // namespace detail

// The physics world of one engine, over Bullet. Made by the first collider or rigidbody (or query).
//
// Each fixed step (0.02 s, one Bullet step, no interpolation): transforms written since the last
// step teleport their bodies and colliders, MovePosition targets and drag are applied, Bullet
// steps, and dynamic bodies write their pose back to their transforms. Trigger and collision
// callbacks follow in AfterFixedStep, never from inside Bullet, from the contacts Bullet found:
//   1. exits of colliders taken out of the world since (disabled or deactivated; a destroyed
//      collider reports at once, while it still exists);
//   2. trigger exits, enters, stays; then collision exits, enters, stays; each in the order of the
//      two colliders' creation. Stay starts on the step after enter.
// Each event goes to every component of the collider's object and of its rigidbody's object (when
// that is another object), active objects only, disabled components included, with the other
// collider. A pair needs a rigidbody on at least one side, and collisions need a dynamic one.
// Removal exits not yet delivered at the end of the frame are delivered there.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    static PhysicsWorld& Current() { return Engine::Current().System<PhysicsWorld>(); }

    void FixedStep(float fixedDeltaTime) override;
    void AfterFixedStep() override;
    void EndOfFrame() override;

    const PhysicsSettings& settings() const;
    void ApplySettings(const PhysicsSettings& settings);
    void SetLayersCollide(int a, int b, bool collide);
    void SetGravity(Vector3 g);
    void SyncTransforms();

    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                      Triggers triggers, const GameObject* caster);
    void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, Triggers triggers,
                    const GameObject* caster, std::vector<RaycastHit>& out);
    std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                         int layerMask, Triggers triggers, const GameObject* caster);
    void SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                       Triggers triggers, const GameObject* caster, std::vector<RaycastHit>& out);
    int OverlapSphere(Vector3 position, float radius, std::span<Collider*> results, int layerMask, Triggers triggers);

    size_t colliderCount() const;
    size_t bodyCount() const;

    // Called by colliders and rigidbodies.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderDestroyed(Collider* c);
    void ColliderChanged(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void BodyChanged(Rigidbody* rb);
    // Applies a transform written since the last step to this body now.
    void SyncBody(detail::BodyProxy& body);
    void TeleportBody(detail::BodyProxy& body, Vector3 position, Quaternion rotation);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
