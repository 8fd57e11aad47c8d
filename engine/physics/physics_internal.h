#pragma once

// Shared by the physics sources only: Bullet stays out of the headers game code includes.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape_geometry.h"

namespace engine::detail {

struct BodyProxy;

// btCollisionObject::getUserIndex() tells what getUserPointer() is.
inline constexpr int kColliderObject = 1;
inline constexpr int kBodyObject = 2;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform Pose(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

// The size of a built Bullet shape; a change means the shape is rebuilt, anything else is a move.
struct ShapeDims {
    WorldShape::Kind kind = WorldShape::Kind::Sphere;
    Vector3 halfExtents;
    float radius = 0.0f;
    float length = 0.0f;  // capsule segment
    int axis = 1;
    friend bool operator==(const ShapeDims&, const ShapeDims&) = default;
};

// What the world keeps of one collider in it.
struct ColliderProxy {
    Collider* collider = nullptr;
    int id = 0;          // the collider's instance id: orders events and query results
    size_t index = 0;    // slot in the world's list
    BodyProxy* body = nullptr;  // the rigidbody it moves with, if any
    int childIndex = -1;        // its child in the body's compound (solid colliders of a body)
    btTransform local = btTransform::getIdentity();  // pose relative to the body
    std::unique_ptr<btCollisionShape> shape;
    // Its own Bullet object: static colliders and every trigger. Solid colliders of a body live
    // in the body's compound instead.
    std::unique_ptr<btCollisionObject> object;
    bool placed = false;  // in Bullet (own object added, or a child of its body)
    WorldShape world;
    ShapeDims dims;
    uint64_t version = 0;  // the transform's worldVersion when last read
    int layer = 0;
    uint32_t row = 0;      // layers its layer collides with
    bool trigger = false;
};

// What the world keeps of one rigidbody in it.
struct BodyProxy {
    Rigidbody* rb = nullptr;
    size_t index = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderProxy*> solids;    // compound children, in child order
    std::vector<ColliderProxy*> triggers;  // own objects carried along
    uint64_t version = 0;
    uint32_t layerBits = 0;  // layers of its solids
    uint32_t layerRows = 0;  // layers they collide with
    bool kinematic = false;
    bool inWorld = false;
    bool moved = false;  // MovePosition/MoveRotation applied this step
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
    Vector3 angularAcceleration;  // AddTorque(Acceleration) until the next step
};

}  // namespace engine::detail
