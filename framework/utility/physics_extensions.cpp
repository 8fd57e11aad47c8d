/*
 * Stateless helpers that stop or move a rigidbody, find a point on a collider by raycast and test
 * a renderer against a camera's view. Each call works directly on the engine objects passed to it.
 */
#include "framework/utility/physics_extensions.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace Brindle::Extensions {

void RigidbodyExtensions::ResetForcesImmediate(engine::Rigidbody& rb, bool alsoResetKinematic) {
    rb.SetIsKinematic(true);
    rb.SetVelocity(engine::Vector3());
    rb.SetAngularVelocity(engine::Vector3());
    // The earlier kinematic state is not remembered: true leaves the body dynamic even if it was
    // kinematic on entry.
    if (alsoResetKinematic) rb.SetIsKinematic(false);
}

void RigidbodyExtensions::TeleportAndResetForcesImmediate(engine::Rigidbody& rb, engine::Vector3 position,
                                                          engine::Quaternion rotation, bool alsoResetKinematic) {
    rb.SetIsKinematic(true);
    rb.SetVelocity(engine::Vector3());
    rb.SetAngularVelocity(engine::Vector3());
    rb.SetPosition(position);
    rb.SetRotation(rotation);
    // Comes last, so the body is dynamic again only once it is at rest in its new pose.
    if (alsoResetKinematic) rb.SetIsKinematic(false);
}

void RigidbodyExtensions::UpdateTransform(engine::Rigidbody& rb) {
    rb.transform()->SetPositionAndRotation(rb.position(), rb.rotation());
}

engine::Vector3 ColliderExtensions::GetClosestPoint(const engine::Collider& collider, engine::Vector3 from) {
    const engine::Vector3 p = collider.transform()->position();
    const engine::Vector3 delta = p - from;
    const float length = delta.magnitude();
    // The start point is the target itself; dividing by this length would give no direction.
    if (length <= 0.0f) return p;
    // Asks for every hit, since other colliders may stand in front. The ray ends at the
    // transform's position.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(from, delta / length, length))
        if (hit.collider == &collider) return hit.point;
    return p;
}

// Only the bounding box is tested, so a renderer hidden behind others still counts as visible.
bool RendererExtensions::IsVisibleFrom(const engine::Renderer& renderer, const engine::Camera& camera) {
    return engine::GeometryUtility::TestPlanesAABB(engine::GeometryUtility::CalculateFrustumPlanes(camera),
                                                   renderer.bounds());
}

}  // namespace Brindle::Extensions
