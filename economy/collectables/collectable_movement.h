#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/tween/tween.h"
#include "economy/collectables/collectable_idle_animation.h"
#include "framework/events/shared_interfaces.h"

namespace engine {
class Rigidbody;
}
class Collectable;

// How a pickup flies to whoever takes it; the taker collects it in the completion callback.
class CollectableMovementBehavior : public engine::Component, public IResetable {
public:
    // `onMovementCompleted` runs once, on arrival; never when the collector is gone first.
    virtual void Execute(engine::GameObject* collector, std::function<void()> onMovementCompleted) = 0;
    void ResetObject() override = 0;
    bool IsMoving() const { return _isMoving; }

    void Awake() override;

protected:
    engine::Ref<Collectable> collectable;
    bool _isMoving = false;
};

// A straight line onto the collector's collection point in physics steps, 0.25 s whatever the distance.
class MoveToPositionCirculinearCMB : public CollectableMovementBehavior {
public:
    // Kept for the scene's layout; the flight always takes 0.25 s.
    float movementSpeed = 10.0f;

    static void Describe(engine::Settings<MoveToPositionCirculinearCMB>& s) {
        s.Field("movementSpeed", &MoveToPositionCirculinearCMB::movementSpeed);
    }

    void Execute(engine::GameObject* collector, std::function<void()> onMovementCompleted) override;
    void ResetObject() override;

    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Transform> _collectionPoint;
    bool _moveToCollector = false;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Vector3 _p1;
    std::function<void()> _movementCompletedCallback;
    float _timer = 0.0f;
};

// A swing away from and over the collector, then homing on the collector object at a fixed speed.
class MoveBackAndMoveToCollectorCMB : public CollectableMovementBehavior {
public:
    float moveBackDuration = 0.25f;
    float moveToCollectorSpeed = 10.0f;

    static void Describe(engine::Settings<MoveBackAndMoveToCollectorCMB>& s) {
        s.Field("moveBackDuration", &MoveBackAndMoveToCollectorCMB::moveBackDuration);
        s.Field("moveToCollectorSpeed", &MoveBackAndMoveToCollectorCMB::moveToCollectorSpeed);
    }

    void Execute(engine::GameObject* collector, std::function<void()> onMovementCompleted) override;
    void ResetObject() override;

    void Update() override;

private:
    void OnSwingDone();

    engine::Ref<engine::GameObject> _collector;
    bool _moveToCollector = false;
    engine::Tween _moveBackTween;
    std::function<void()> _movementCompletedCallback;
};

// A steady spin: one turn by `rotation` every 2 s.
class TurnAnimation : public CollectableIdleAnimation {
public:
    engine::Vector3 rotation{0.0f, 360.0f, 0.0f};

    static void Describe(engine::Settings<TurnAnimation>& s) { s.Field("rotation", &TurnAnimation::rotation); }

    void StartAnimation() override;
    void StopAnimation() override;

private:
    engine::Tween _turnTween;
};

// A slow 5-s floating loop through six points around the rest position.
class OxygenFlotingInAirAnimation : public CollectableIdleAnimation {
public:
    static void Describe(engine::Settings<OxygenFlotingInAirAnimation>&) {}

    void StartAnimation() override;
    void StopAnimation() override;

private:
    engine::Tween _pathTween;
};
