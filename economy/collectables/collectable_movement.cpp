/*
 * Flies pickups to their collector and animates those lying idle. Execute stores the target and
 * the completion callback, the physics or frame update advances the flight, and arrival hands
 * control back through the callback. Targets are held as references and read again on each step,
 * so a flight follows a moving collector and ends without the callback once the target is gone.
 * ResetObject drops a pending flight in the same silent way. The idle animations are endless
 * tweens that StopAnimation kills.
 */
#include "economy/collectables/collectable_movement.h"

#include <algorithm>

#include "economy/collectables/collectable.h"
#include "economy/collectables/collector.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/physics/rigidbody.h"

ENGINE_REGISTER_COMPONENT(MoveToPositionCirculinearCMB);
ENGINE_REGISTER_COMPONENT(MoveBackAndMoveToCollectorCMB);
ENGINE_REGISTER_COMPONENT(TurnAnimation);
ENGINE_REGISTER_COMPONENT(OxygenFlotingInAirAnimation);

void CollectableMovementBehavior::Awake() { collectable = GetComponent<Collectable>(); }

// ---- straight line in physics steps ----

void MoveToPositionCirculinearCMB::Awake() {
    // The base Awake fills `collectable`, so an override has to call it.
    CollectableMovementBehavior::Awake();
    _rb = GetComponent<engine::Rigidbody>();
    // A kinematic body ignores forces and gravity, so only the flight's own moves shift the
    // pickup.
    if (auto* rb = _rb.get()) rb->SetIsKinematic(true);
}

void MoveToPositionCirculinearCMB::Execute(engine::GameObject* collector, std::function<void()> onMovementCompleted) {
    _movementCompletedCallback = std::move(onMovementCompleted);
    // Cleared first so a null collector cannot inherit the target of an earlier flight. The next
    // physics step then finds no target and drops the callback.
    _collectionPoint = nullptr;
    if (collector) {
        if (auto* c = collector->GetComponent<Collector>())
            _collectionPoint = c->CollectionPoint();
        else
            _collectionPoint = collector->transform();
    }
    _p1 = _rb ? _rb->position() : transform()->position();
    _timer = 0.0f;
    _moveToCollector = true;
    _isMoving = true;
}

void MoveToPositionCirculinearCMB::FixedUpdate() {
    if (!_moveToCollector) return;
    engine::Transform* target = _collectionPoint.get();
    if (!target) {
        // The collector went away: the pickup stops where it is and is never collected.
        _moveToCollector = false;
        _isMoving = false;
        _movementCompletedCallback = nullptr;
        return;
    }
    _timer += engine::Time::fixedDeltaTime();
    // The factor 4 makes t reach 1 after 0.25 s: a timer of 0.1 gives 0.4, and later values are
    // clamped to 1 so the pickup cannot overshoot.
    const float t = std::clamp(4.0f * _timer, 0.0f, 1.0f);
    // The start stays fixed while the target is read afresh, so a moving collector bends the path
    // without delaying arrival. From (4, 0, 0) to a target now at (0, 0, 2), t = 0.5 gives (2, 0,
    // 1).
    const engine::Vector3 p = _p1 + (target->position() - _p1) * t;
    if (auto* rb = _rb.get())
        rb->MovePosition(p);
    else
        transform()->SetPosition(p);
    if (t >= 1.0f) {
        _moveToCollector = false;
        _isMoving = false;
        // The callback is moved out before it runs, because collecting the pickup calls
        // ResetObject, which clears the member. Calling the member directly would destroy the
        // function while it is executing.
        std::function<void()> done = std::move(_movementCompletedCallback);
        _movementCompletedCallback = nullptr;
        if (done) done();
    }
}

void MoveToPositionCirculinearCMB::ResetObject() {
    _collectionPoint = nullptr;
    _movementCompletedCallback = nullptr;
    _moveToCollector = false;
    _isMoving = false;
    if (auto* rb = _rb.get()) {
        // Leftover speed is removed so a reused copy does not start its next life with it.
        rb->SetVelocity(engine::Vector3::zero());
        rb->SetAngularVelocity(engine::Vector3::zero());
        rb->SetIsKinematic(true);
    }
}

// ---- swing, then homing ----

void MoveBackAndMoveToCollectorCMB::Execute(engine::GameObject* collector, std::function<void()> onMovementCompleted) {
    _collector = collector;
    _movementCompletedCallback = std::move(onMovementCompleted);
    _moveToCollector = false;
    // ResetObject leaves the swing running, so one from an earlier call can still be active here
    // and would compete for the transform.
    if (_moveBackTween.IsActive()) _moveBackTween.Kill(false);
    if (!collector) return;
    _isMoving = true;
    const engine::Vector3 p = transform()->position();
    const engine::Vector3 c = collector->transform()->position();
    const engine::Vector3 d = c - p;
    // Unit direction towards the collector. It is zero when the two nearly coincide, which avoids
    // a division by zero.
    const engine::Vector3 n = d.magnitude() > 1e-5f ? d / d.magnitude() : engine::Vector3::zero();
    // With the pickup at (2, 0, 0) and the collector at the origin, d is (-2, 0, 0) and n is (-1,
    // 0, 0). The swing goes to (3, 0, 0) and then to (5, 1, 0), away from the collector and up.
    std::vector<engine::Vector3> waypoints{p - n, p - n - d + engine::Vector3::up()};
    _moveBackTween = engine::Tween::Path(transform(), waypoints, moveBackDuration, engine::PathType::CatmullRom, 10)
                         .SetEase(engine::Ease::Linear)
                         .OnComplete(this, &MoveBackAndMoveToCollectorCMB::OnSwingDone);
}

void MoveBackAndMoveToCollectorCMB::OnSwingDone() { _moveToCollector = true; }

void MoveBackAndMoveToCollectorCMB::Update() {
    if (!_moveToCollector) return;
    engine::GameObject* collector = _collector.get();
    if (!collector) {
        _moveToCollector = false;
        _isMoving = false;
        _movementCompletedCallback = nullptr;
        return;
    }
    const engine::Vector3 target = collector->transform()->position();
    const engine::Vector3 here = transform()->position();
    const float step = moveToCollectorSpeed * engine::Time::deltaTime();
    // Tested before moving, so the last step lands exactly on the target. At speed 10 and a 0.02 s
    // frame the step is 0.2 units. A collector that keeps outrunning this speed is not caught
    // until it slows down.
    if (engine::Vector3::Distance(here, target) <= step) {
        transform()->SetPosition(target);
        _moveToCollector = false;
        _isMoving = false;
        std::function<void()> done = std::move(_movementCompletedCallback);
        _movementCompletedCallback = nullptr;
        if (done) done();
        return;
    }
    transform()->SetPosition(engine::Vector3::MoveTowards(here, target, step));
}

void MoveBackAndMoveToCollectorCMB::ResetObject() {
    // The swing is left to the pickup's despawn, which kills every tween on its transform.
    _collector = nullptr;
    _movementCompletedCallback = nullptr;
    _moveToCollector = false;
    _isMoving = false;
}

// ---- idle animations ----

void TurnAnimation::StartAnimation() {
    // Collectable can start the animation twice in a row, so the old spin is killed rather than
    // doubled.
    if (_turnTween.IsActive()) _turnTween.Kill(false);
    _turnTween = engine::Tween::Rotate(transform(), rotation, 2.0f, engine::RotateMode::Beyond360)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Incremental);
}

void TurnAnimation::StopAnimation() {
    if (_turnTween.IsActive()) _turnTween.Kill(false);
}

void OxygenFlotingInAirAnimation::StartAnimation() {
    if (_pathTween.IsActive()) _pathTween.Kill(false);
    engine::Transform* t = transform();
    const engine::Vector3 l = t->localPosition();
    const engine::Vector3 f = t->forward();
    const engine::Vector3 u = engine::Vector3::up();
    // For a rest position of (0, 1, 0) and forward (0, 0, 1) the path runs through (0, 0.75, 0.5),
    // (0, 1.25, 0.5), rest, (0, 0.75, -0.5), (0, 1.25, -0.5) and rest. Ending at rest, where the
    // tween began, lets the restart loop without a jump.
    std::vector<engine::Vector3> points{l + f * 0.5f - u * 0.25f, l + f * 0.5f + u * 0.25f, l,
                                        l - f * 0.5f - u * 0.25f, l - f * 0.5f + u * 0.25f, l};
    // The random delay of up to a second puts pickups that were started together out of step.
    _pathTween = engine::Tween::LocalPath(t, points, 5.0f, engine::PathType::CatmullRom, 10)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Restart)
                     .SetDelay(engine::Random::Range(0.0f, 1.0f));
}

void OxygenFlotingInAirAnimation::StopAnimation() {
    if (_pathTween.IsActive()) _pathTween.Kill(false);
}
