#pragma once

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {
class Camera;
class Collider;
class Renderer;
class Rigidbody;
}  // namespace engine

namespace Brindle::Extensions {

struct RigidbodyExtensions {
    // Stops the body dead: kinematic, no velocity; back to dynamic only when asked.
    static void ResetForcesImmediate(engine::Rigidbody& rigidbody, bool alsoResetKinematic);
    static void TeleportAndResetForcesImmediate(engine::Rigidbody& rigidbody, engine::Vector3 position,
                                                engine::Quaternion rotation, bool alsoResetKinematic);
    // Copies the body's physics pose onto its transform.
    static void UpdateTransform(engine::Rigidbody& rigidbody);
};

struct ColliderExtensions {
    // Where a line from `from` towards the collider's transform first meets that collider; the
    // transform's position when it meets it nowhere.
    static engine::Vector3 GetClosestPoint(const engine::Collider& collider, engine::Vector3 from);
};

struct RendererExtensions {
    // The renderer's world box lies at least partly inside the camera's view.
    static bool IsVisibleFrom(const engine::Renderer& renderer, const engine::Camera& camera);
};

}  // namespace Brindle::Extensions
