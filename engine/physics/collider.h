#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/enum_names.h"
#include "engine/core/settings.h"
#include "engine/navigation/nav_mesh_build.h"
#include "engine/physics/shape_geometry.h"

namespace engine {

// What a static collider is to the nav mesh of the surface above it: nothing, ground to walk on (a
// box's top face), or a solid the mesh is cut around.
enum class NavMeshRole { None = 0, Walkable = 1, Obstacle = 2 };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::NavMeshRole, {engine::NavMeshRole::None, "None"},
                  {engine::NavMeshRole::Walkable, "Walkable"}, {engine::NavMeshRole::Obstacle, "Obstacle"});

namespace engine {

class Rigidbody;
struct RaycastHit;

namespace detail {
struct ColliderProxy;
}

// A primitive shape the physics world knows: it blocks bodies, or, as a trigger, reports what
// enters, stays in and leaves it. It is on its own object's layer and belongs to the nearest
// Rigidbody up its parents (none: it is static). Disabling it, deactivating its object or
// destroying it takes it out of the world; whatever was inside a trigger with it gets an exit.
//
// Settings are read through setters at run time so the world can rebuild the shape at once;
// moving or scaling the object's transform moves or rescales the shape.
class Collider : public Component, public INavMeshSource {
public:
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape in the object's own space (scaled with it).
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 center);

    // The Rigidbody this collider moves with, or null for a static collider. Only known while the
    // collider is in the world (active and enabled).
    Rigidbody* attachedRigidbody() const;

    // World-space box around the shape.
    Bounds bounds() const;
    // The point on the collider nearest to `position`; `position` itself when it is inside.
    Vector3 ClosestPoint(Vector3 position) const;
    // This collider alone against a ray (rays starting inside it do not hit it).
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

    // The shape as placed by the current transform.
    virtual WorldShape ComputeWorldShape() const = 0;

    // Only static solid colliders (no Rigidbody above them, not triggers) feed a nav mesh.
    NavMeshRole navMeshRole = NavMeshRole::None;
    void AddToNavMeshBuild(NavMeshBuildInput& input) const override;

    static void Describe(Settings<Collider>& s) {
        s.Field("center", &Collider::_center);
        s.Field("isTrigger", &Collider::_isTrigger);
        s.Field("navMeshRole", &Collider::navMeshRole);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Tells the world the shape's settings changed.
    void ShapeChanged();
    // Reports settings the shape cannot use (it uses a fallback), when the collider enters the world.
    virtual void CheckSettings() const {}

    Vector3 _center;
    bool _isTrigger = false;

private:
    friend class PhysicsWorld;
    detail::ColliderProxy* _proxy = nullptr;
};

// A box of `size` around `center`.
class BoxCollider final : public Collider {
public:
    Vector3 size() const { return _size; }
    void SetSize(Vector3 size);

    WorldShape ComputeWorldShape() const override;

    static void Describe(Settings<BoxCollider>& s) {
        s.Inherit<Collider>();
        s.Field("size", &BoxCollider::_size);
    }

private:
    Vector3 _size = Vector3::one();
};

// A sphere; scaled by the largest of the object's scale axes.
class SphereCollider final : public Collider {
public:
    float radius() const { return _radius; }
    void SetRadius(float radius);

    WorldShape ComputeWorldShape() const override;

    static void Describe(Settings<SphereCollider>& s) {
        s.Inherit<Collider>();
        s.Field("radius", &SphereCollider::_radius);
    }

private:
    float _radius = 0.5f;
};

// A capsule standing along `direction` (0 = X, 1 = Y, 2 = Z); `height` is from end to end, caps
// included, so a height below twice the radius makes it a sphere.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; }
    void SetHeight(float height);
    int direction() const { return _direction; }
    // Values other than 0, 1 or 2 are refused with an error.
    void SetDirection(int direction);

    WorldShape ComputeWorldShape() const override;

    static void Describe(Settings<CapsuleCollider>& s) {
        s.Inherit<Collider>();
        s.Field("radius", &CapsuleCollider::_radius);
        s.Field("height", &CapsuleCollider::_height);
        s.Field("direction", &CapsuleCollider::_direction);
    }

protected:
    void CheckSettings() const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace engine
