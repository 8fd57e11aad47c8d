#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/geometry.h"
#include "engine/core/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/rigidbody.h"

namespace engine {

class GameObject;
class Transform;

// Whether a query sees trigger colliders. UseGlobal follows the settings' queriesHitTriggers.
enum class Triggers { UseGlobal = 0, Ignore = 1, Include = 2 };

// What a ray or a sweep met. The collider pointer is for use inside the caller's own call.
struct RaycastHit {
    Vector3 point;   // on the collider's surface
    Vector3 normal;  // of the surface there
    float distance = 0.0f;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    // The rigidbody's transform when the collider has one, else the collider's.
    Transform* transform() const;
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // from the other collider towards this one
    float separation = 0.0f;
};

// One side's view of a contact between two solid colliders, handed to OnCollisionEnter/Stay/Exit.
// Pointers are for use inside the callback.
struct Collision {
    Collider* collider = nullptr;       // the other collider
    Collider* thisCollider = nullptr;   // this side's collider
    Rigidbody* rigidbody = nullptr;     // the other collider's body, if any
    Vector3 relativeVelocity;           // the other body's velocity minus this one's
    Vector3 impulse;                    // total impulse the solver applied at the contacts
    std::vector<ContactPoint> contacts; // empty on exit

    GameObject* gameObject() const;
    Transform* transform() const;
};

// The physics queries and world settings of the running engine. Every query takes a layer mask
// (colliders on other layers are not seen) and a trigger policy. Casts ignore colliders the ray or
// sphere already touches where it starts, and the colliders of `caster` (its object and those below
// it), so a character can probe from inside its own body.
class Physics {
public:
    static constexpr int AllLayers = -1;
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

    // The nearest hit along the ray within maxDistance.
    static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                             int layerMask = DefaultRaycastLayers,
                                             Triggers triggers = Triggers::UseGlobal,
                                             const GameObject* caster = nullptr);
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                                             int layerMask = DefaultRaycastLayers,
                                             Triggers triggers = Triggers::UseGlobal,
                                             const GameObject* caster = nullptr);
    // Every collider along the ray, one hit each, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              Triggers triggers = Triggers::UseGlobal,
                                              const GameObject* caster = nullptr);
    // The first collider a sphere of `radius` meets moving from origin along direction.
    static std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction,
                                                float maxDistance = Mathf::Infinity,
                                                int layerMask = DefaultRaycastLayers,
                                                Triggers triggers = Triggers::UseGlobal,
                                                const GameObject* caster = nullptr);
    // Every collider the moving sphere meets, one hit each, nearest first.
    static std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                 float maxDistance = Mathf::Infinity,
                                                 int layerMask = DefaultRaycastLayers,
                                                 Triggers triggers = Triggers::UseGlobal,
                                                 const GameObject* caster = nullptr);
    // Fills `results` with colliders touching the sphere, in a stable order (creation order), and
    // returns how many it wrote; colliders past the buffer's end are left out.
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers, Triggers triggers = Triggers::UseGlobal);

    static const PhysicsSettings& settings();
    // Replaces the running settings (layer names, collision matrix, gravity, trigger default).
    static void ApplySettings(const PhysicsSettings& settings);
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Brings the world up to date with transforms written since (queries do this themselves).
    static void SyncTransforms();
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Triggers, {engine::Triggers::UseGlobal, "UseGlobal"}, {engine::Triggers::Ignore, "Ignore"},
                  {engine::Triggers::Include, "Include"});
