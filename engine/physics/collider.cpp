/*
 * Turns the box, sphere and capsule settings into world-space shapes and connects colliders to the
 * physics world and the nav mesh build. ComputeWorldShape derives the shape from the current
 * transform on each call, and bounds, ClosestPoint, Raycast and AddToNavMeshBuild all work on that
 * result. `_proxy` links a collider to the world: setters notify the world through ShapeChanged
 * only while it is set. OnEnable adds the collider, and OnDisable and OnDestroy take it out if the
 * world still exists.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider);
ENGINE_REGISTER_COMPONENT(SphereCollider);
ENGINE_REGISTER_COMPONENT(CapsuleCollider);

namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Null when there is no engine or no physics world, which lets OnDisable and OnDestroy run during
// shutdown; the other paths use PhysicsWorld::Current.
PhysicsWorld* FindWorld() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<PhysicsWorld>() : nullptr;
}

}  // namespace

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Outside the world there is nobody to tell: the new values are simply read the next time the
    // shape is computed.
    if (_proxy) PhysicsWorld::Current().ColliderChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const { return _proxy && _proxy->body ? _proxy->body->rb : nullptr; }

Bounds Collider::bounds() const { return ComputeWorldShape().bounds(); }

void Collider::AddToNavMeshBuild(NavMeshBuildInput& input) const {
    if (navMeshRole == NavMeshRole::None || _isTrigger) return;
    if (GetComponentInParent<Rigidbody>(true)) return;  // things that move are not part of the mesh
    const WorldShape shape = ComputeWorldShape();
    if (navMeshRole == NavMeshRole::Walkable) {
        if (shape.kind != WorldShape::Kind::Box) {
            Log::Warning("Only box colliders can be walkable ground; '{}' is left out of the nav mesh.", name());
            return;
        }
        // The face that points most upwards is the floor.
        const Vector3 axes[3] = {shape.rotation * Vector3::right(), shape.rotation * Vector3::up(),
                                 shape.rotation * Vector3::forward()};
        int up = 0;
        // Compares by absolute height, since an axis pointing down means the opposite face is on
        // top. A box rolled 90 degrees about Z has its X axis upright, so its floor is spanned by
        // Y and Z.
        for (int i = 1; i < 3; ++i)
            if (std::fabs(axes[i].y) > std::fabs(axes[up].y)) up = i;
        // Flipped where needed so that it points up; `c` below is then the middle of the top face.
        // A box centred at y -0.5 with a half height of 0.5 has its floor at y 0.
        const Vector3 n = axes[up] * (axes[up].y < 0.0f ? -1.0f : 1.0f);
        // The other two axes, taken in cyclic order and scaled to half the face: with Y up, `u`
        // runs along Z and `v` along X.
        const Vector3 u = axes[(up + 1) % 3] * shape.halfExtents[(up + 1) % 3];
        const Vector3 v = axes[(up + 2) % 3] * shape.halfExtents[(up + 2) % 3];
        const Vector3 c = shape.center + n * shape.halfExtents[up];
        const Vector3 p0 = c - u - v, p1 = c + u - v, p2 = c + u + v, p3 = c - u + v;
        // Wound so the face looks up, whichever way the box is turned (as the nav mesh grounds do).
        if (Vector3::Cross(p1 - p0, p2 - p0).y >= 0.0f) {
            input.AddTriangle(p0, p1, p2);
            input.AddTriangle(p0, p2, p3);
        } else {
            input.AddTriangle(p0, p2, p1);
            input.AddTriangle(p0, p3, p2);
        }
        return;
    }
    switch (shape.kind) {
        case WorldShape::Kind::Box: {
            const Vector3 fwd = shape.rotation * Vector3::forward();
            // An obstacle box takes only a heading, measured from Z towards X: a forward of (1, 0,
            // 0) gives 90 degrees.
            const float yaw = std::atan2(fwd.x, fwd.z) * Mathf::Rad2Deg;
            input.AddObstacleBox(shape.center, shape.halfExtents, yaw);
            break;
        }
        case WorldShape::Kind::Sphere:
            // The cylinder is given by the centre of its base, its radius and its height. A ball
            // of radius 1.5 centred at y 1 is cut from y -0.5 to 2.5.
            input.AddObstacleCylinder(shape.center - Vector3(0, shape.radius, 0), shape.radius, 2.0f * shape.radius);
            break;
        case WorldShape::Kind::Capsule: {
            // Either end of the segment can be the lower one, depending on the rotation.
            const float bottom = std::min(shape.a.y, shape.b.y) - shape.radius;
            const float top = std::max(shape.a.y, shape.b.y) + shape.radius;
            // Lying capsules are cut as the upright cylinder around their box.
            const Bounds b = shape.bounds();
            // A capsule of radius 0.5 and height 2 lying along X has extents of 1 in X and 0.5 in
            // Z, so it is cut with radius 1 and height 1.
            const float r = std::max(b.extents.x, b.extents.z);
            input.AddObstacleCylinder({b.center.x, bottom, b.center.z}, r, top - bottom);
            break;
        }
    }
}

Vector3 Collider::ClosestPoint(Vector3 position) const { return ComputeWorldShape().ClosestPoint(position); }

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    // Normalized so that maxDistance and the hit distance are in world units, whatever the length
    // of the ray's direction.
    const Vector3 dir = ray.direction.normalized();
    // Written as a negation so that a NaN distance is refused too.
    if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return std::nullopt;
    const auto h = ComputeWorldShape().Raycast(ray.origin, dir, maxDistance);
    if (!h) return std::nullopt;
    RaycastHit hit;
    hit.point = h->point;
    hit.normal = h->normal;
    hit.distance = h->distance;
    hit.collider = const_cast<Collider*>(this);
    return hit;
}

void Collider::OnEnable() {
    // Checked on entry because values loaded through Describe go straight into the fields, past
    // the checks in the setters.
    CheckSettings();
    PhysicsWorld::Current().AddCollider(this);
}

void Collider::OnDisable() {
    // Without a proxy the collider is not in the world, so there is nothing to remove.
    if (!_proxy) return;
    if (PhysicsWorld* w = FindWorld()) w->RemoveCollider(this);
}

// Does not look at `_proxy`, so the world also hears about colliders that were already disabled.
void Collider::OnDestroy() {
    if (PhysicsWorld* w = FindWorld()) w->ColliderDestroyed(this);
}

// ---- box ----

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    ShapeChanged();
}

WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform* t = transform();
    // Negative sizes and mirrored scales are folded to positive: size (4, 2, 4) under scale (1,
    // -2, 1) gives half extents (2, 2, 2).
    const Vector3 half = Vector3::Scale(Abs(_size), Abs(t->lossyScale())) * 0.5f;
    return WorldShape::Box(t->TransformPoint(_center), t->rotation(), half);
}

// ---- sphere ----

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform* t = transform();
    const Vector3 s = Abs(t->lossyScale());
    // A sphere cannot be stretched, so the largest axis wins: radius 0.5 under scale (1, 3, -2)
    // becomes 1.5.
    return WorldShape::Sphere(t->TransformPoint(_center), std::fabs(_radius) * std::max({s.x, s.y, s.z}));
}

// ---- capsule ----

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // A refused value leaves the old direction in place and does not reach the world.
    if (direction < 0 || direction > 2) {
        Log::Error("CapsuleCollider on '{}': direction must be 0 (X), 1 (Y) or 2 (Z), got {}.", name(), direction);
        return;
    }
    _direction = direction;
    ShapeChanged();
}

void CapsuleCollider::CheckSettings() const {
    if (_direction < 0 || _direction > 2)
        Log::Error("CapsuleCollider on '{}': direction must be 0 (X), 1 (Y) or 2 (Z), got {}; it stands along Y.",
                   name(), _direction);
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
    const Transform* t = transform();
    // The same fallback to Y that CheckSettings reports; it also keeps the indexing below within 0
    // to 2.
    const int axis = (_direction < 0 || _direction > 2) ? 1 : _direction;
    const Vector3 s = Abs(t->lossyScale());
    // The radius follows the larger of the two scales across the axis; the height follows the
    // scale along it.
    const float radius = std::fabs(_radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Half the distance between the cap centres. Radius 0.5 and height 2 under scale (1, 2, 1)
    // give 2 - 0.5 = 1.5; a height of 0.5 unscaled gives 0.25 - 0.5, which is clamped to 0 and
    // leaves a sphere.
    const float half = std::max(0.0f, std::fabs(_height) * s[axis] * 0.5f - radius);
    Vector3 local;
    local[axis] = half;
    const Quaternion rot = t->rotation();
    const Vector3 c = t->TransformPoint(_center);
    // Only rotated, because the scale is already in `half`.
    const Vector3 offset = rot * local;
    return WorldShape::Capsule(c - offset, c + offset, radius, rot);
}

}  // namespace engine
