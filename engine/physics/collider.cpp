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
    if (_proxy) PhysicsWorld::Current().ColliderChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const { return _proxy && _proxy->body ? _proxy->body->rb : nullptr; }

Bounds Collider::bounds() const { return ComputeWorldShape().bounds(); }

Vector3 Collider::ClosestPoint(Vector3 position) const { return ComputeWorldShape().ClosestPoint(position); }

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    const Vector3 dir = ray.direction.normalized();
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
    CheckSettings();
    PhysicsWorld::Current().AddCollider(this);
}

void Collider::OnDisable() {
    if (!_proxy) return;
    if (PhysicsWorld* w = FindWorld()) w->RemoveCollider(this);
}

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
    const int axis = (_direction < 0 || _direction > 2) ? 1 : _direction;
    const Vector3 s = Abs(t->lossyScale());
    const float radius = std::fabs(_radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float half = std::max(0.0f, std::fabs(_height) * s[axis] * 0.5f - radius);
    Vector3 local;
    local[axis] = half;
    const Quaternion rot = t->rotation();
    const Vector3 c = t->TransformPoint(_center);
    const Vector3 offset = rot * local;
    return WorldShape::Capsule(c - offset, c + offset, radius, rot);
}

}  // namespace engine
