/*
 * Keeps a body's settings in the component and passes them to the physics world once a proxy ties
 * it to a Bullet body. While _proxy is null, pose calls go straight to the transform and pushes
 * are dropped. Velocity has two homes: the Bullet body while dynamic, the component's own fields
 * while kinematic or out of the world. Pose reads and moves sync the body with the transform
 * first, so a recent transform write is not lost.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody);

using detail::FromBt;
using detail::ToBt;

// With no proxy the new value just stays in its field, and there is no body to tell.
void Rigidbody::Changed() {
    if (_proxy) PhysicsWorld::Current().BodyChanged(this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == _isKinematic) return;
    _isKinematic = kinematic;
    Changed();
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN fails too, since NaN > 0 is false. Infinity
    // passes that test and needs its own. A refused value leaves the old mass in place.
    if (!(mass > 0.0f) || std::isinf(mass)) {
        Log::Error("Rigidbody on '{}': mass must be above 0, got {}.", name(), mass);
        return;
    }
    _mass = mass;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    // NaN is refused here as well; 0 is allowed and means no drag.
    if (!(drag >= 0.0f)) {
        Log::Error("Rigidbody on '{}': drag cannot be negative, got {}.", name(), drag);
        return;
    }
    _drag = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0.0f)) {
        Log::Error("Rigidbody on '{}': angular drag cannot be negative, got {}.", name(), drag);
        return;
    }
    _angularDrag = drag;
}

void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    Changed();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    Changed();
}

Vector3 Rigidbody::velocity() const {
    if (_proxy && !_isKinematic) return FromBt(_proxy->body->getLinearVelocity());
    return _velocity;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (_proxy && !_isKinematic) {
        // The linear factor scales each axis, so an axis whose factor is 0 takes no velocity.
        // Bullet does not apply it in setLinearVelocity itself.
        _proxy->body->setLinearVelocity(ToBt(v) * _proxy->body->getLinearFactor());
    } else {
        _velocity = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (_proxy && !_isKinematic) return FromBt(_proxy->body->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (_proxy && !_isKinematic) {
        _proxy->body->setAngularVelocity(ToBt(w) * _proxy->body->getAngularFactor());
    } else {
        _angularVelocity = w;
    }
}

Vector3 Rigidbody::position() const {
    if (!_proxy) return transform()->position();
    PhysicsWorld::Current().SyncBody(*_proxy);
    return FromBt(_proxy->body->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::rotation() const {
    if (!_proxy) return transform()->rotation();
    PhysicsWorld::Current().SyncBody(*_proxy);
    // Bullet keeps the rotation as a matrix, so the quaternion is rebuilt from it and rounding can
    // leave it slightly off unit length.
    return FromBt(_proxy->body->getWorldTransform().getRotation()).normalized();
}

void Rigidbody::SetPosition(Vector3 p) {
    if (!_proxy) {
        transform()->SetPosition(p);
        return;
    }
    // The teleport takes a whole pose. Reading the other half through rotation() syncs first, so a
    // pending transform write to it survives.
    PhysicsWorld::Current().TeleportBody(*_proxy, p, rotation());
}

void Rigidbody::SetRotation(Quaternion q) {
    if (!_proxy) {
        transform()->SetRotation(q);
        return;
    }
    PhysicsWorld::Current().TeleportBody(*_proxy, position(), q);
}

void Rigidbody::MovePosition(Vector3 p) {
    if (!_proxy) {
        transform()->SetPosition(p);
        return;
    }
    // A transform written before this call is applied first, so the move starts from it.
    PhysicsWorld::Current().SyncBody(*_proxy);
    // Only the target is recorded; the body has not moved when this returns, and a second call
    // before the step replaces the first.
    _proxy->movePosition = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!_proxy) {
        transform()->SetRotation(q);
        return;
    }
    PhysicsWorld::Current().SyncBody(*_proxy);
    _proxy->moveRotation = q;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!_proxy || _isKinematic) return;
    btRigidBody* body = _proxy->body.get();
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(ToBt(force)); break;
        // Multiplying by the mass cancels the solver's division by it: 10 on a mass of 2 becomes a
        // force of 20, which again accelerates by 10.
        case ForceMode::Acceleration: body->applyCentralForce(ToBt(force * _mass)); break;
        case ForceMode::Impulse: body->applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange:
            body->setLinearVelocity(body->getLinearVelocity() + ToBt(force) * body->getLinearFactor());
            break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!_proxy || _isKinematic) return;
    btRigidBody* body = _proxy->body.get();
    switch (mode) {
        case ForceMode::Force: body->applyTorque(ToBt(torque)); break;
        // Turning resists through an inertia tensor, which one mass factor cannot cancel, so the
        // request is summed in the proxy instead of becoming a torque here.
        case ForceMode::Acceleration: _proxy->angularAcceleration += torque; break;
        case ForceMode::Impulse: body->applyTorqueImpulse(ToBt(torque)); break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + ToBt(torque) * body->getAngularFactor());
            break;
    }
}

void Rigidbody::OnEnable() { PhysicsWorld::Current().AddBody(this); }

void Rigidbody::OnDisable() {
    if (!_proxy) return;
    // Either lookup can come back null, and then there is no world to leave.
    if (Engine* e = Engine::TryCurrent())
        if (PhysicsWorld* w = e->FindSystem<PhysicsWorld>()) w->RemoveBody(this);
}

}  // namespace engine
