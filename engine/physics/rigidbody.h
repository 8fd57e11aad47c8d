#pragma once

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/quaternion.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"

namespace engine {

namespace detail {
struct BodyProxy;
}

enum class ForceMode {
    Force = 0,           // continuous, in newtons: applied over the next fixed step
    Impulse = 1,         // instant, in newton-seconds: changes velocity by impulse / mass
    VelocityChange = 2,  // instant, ignoring mass
    Acceleration = 5,    // continuous, ignoring mass
};

// Axes the solver may not move or turn the body along (world axes). Flags: combine with |.
enum class RigidbodyConstraints {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezePosition = 14,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezeRotation = 112,
    FreezeAll = 126,
};

inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Makes its object, and the colliders below it that have no nearer Rigidbody, one moving body.
// Dynamic bodies are moved by the solver (gravity, forces, contacts) and write their pose back to
// the transform after each fixed step; kinematic bodies move only when told (MovePosition, or
// writing the transform, which teleports) and push dynamic bodies out of the way.
//
// Velocity reads and writes while kinematic keep a value of their own that the body starts from
// when it becomes dynamic again. Drag slows the body by v / (1 + drag * dt) each fixed step.
class Rigidbody final : public Component {
public:
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    float mass() const { return _mass; }
    // Refuses masses at or below 0 with an error.
    void SetMass(float mass);
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    RigidbodyConstraints constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);

    // The body's pose in the physics world (a transform written since the last step counts).
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports the body and its transform at once.
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    // Moves the body there during the next fixed step; a kinematic body sweeps there, pushing
    // dynamic bodies it meets. A transform written after the call wins.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    static void Describe(Settings<Rigidbody>& s) {
        s.Field("mass", &Rigidbody::_mass);
        s.Field("drag", &Rigidbody::_drag);
        s.Field("angularDrag", &Rigidbody::_angularDrag);
        s.Field("useGravity", &Rigidbody::_useGravity);
        s.Field("isKinematic", &Rigidbody::_isKinematic);
        s.Field("constraints", &Rigidbody::_constraints);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    // Velocity while kinematic or out of the world.
    Vector3 _velocity;
    Vector3 _angularVelocity;
    detail::BodyProxy* _proxy = nullptr;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ForceMode, {engine::ForceMode::Force, "Force"}, {engine::ForceMode::Impulse, "Impulse"},
                  {engine::ForceMode::VelocityChange, "VelocityChange"},
                  {engine::ForceMode::Acceleration, "Acceleration"});
ENGINE_ENUM_NAMES(engine::RigidbodyConstraints, {engine::RigidbodyConstraints::None, "None"},
                  {engine::RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
                  {engine::RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
                  {engine::RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
                  {engine::RigidbodyConstraints::FreezePosition, "FreezePosition"},
                  {engine::RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
                  {engine::RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
                  {engine::RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
                  {engine::RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
                  {engine::RigidbodyConstraints::FreezeAll, "FreezeAll"});
