#pragma once

#include <optional>

#include "engine/core/geometry.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {

// Where a ray or a moving sphere first meets a shape.
struct ShapeHit {
    float distance = 0.0f;  // along the direction, from the origin (the sphere's centre for casts)
    Vector3 point;          // on the shape's surface
    Vector3 normal;         // the surface normal there, pointing out of the shape
};

// One collider's shape placed in the world, already scaled. Queries are answered exactly from this
// (Bullet only finds the candidates), so a sweep's edge rules do not depend on solver tolerances.
struct WorldShape {
    enum class Kind { Sphere, Box, Capsule };

    Kind kind = Kind::Sphere;
    Vector3 center;                         // sphere and box centre; capsule midpoint
    Quaternion rotation;                    // box orientation (and the collider's)
    Vector3 halfExtents;                    // box
    float radius = 0.0f;                    // sphere and capsule
    Vector3 a, b;                           // capsule segment ends (centres of its end caps)

    static WorldShape Sphere(Vector3 center, float radius);
    static WorldShape Box(Vector3 center, Quaternion rotation, Vector3 halfExtents);
    static WorldShape Capsule(Vector3 a, Vector3 b, float radius, Quaternion rotation = Quaternion::identity());

    // The point itself when it is inside or on the surface, else the nearest surface point.
    Vector3 ClosestPoint(Vector3 p) const;
    // 0 when the point is inside.
    float SqrDistance(Vector3 p) const;
    bool Contains(Vector3 p) const { return SqrDistance(p) <= 0.0f; }
    bool OverlapsSphere(Vector3 c, float r) const;

    // First hit along a unit direction within maxDistance. A ray that starts inside (or on) the
    // shape does not hit it.
    std::optional<ShapeHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance) const;
    // First contact of a sphere moving along a unit direction. A sphere that already touches the
    // shape at its start does not hit it.
    std::optional<ShapeHit> SphereCast(Vector3 origin, float sphereRadius, Vector3 direction, float maxDistance) const;

    Bounds bounds() const;
};

}  // namespace engine
