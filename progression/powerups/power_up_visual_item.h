#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"

// The small item that flies into the player when a power-up is taken; it bursts into a particle and
// vanishes on arrival.
class PowerUpVisualItem : public engine::Component {
public:
    static constexpr float kSpeed = 20.0f;
    static constexpr float kArrivalDistance = 0.1f;
    static constexpr float kTargetHeight = 1.0f;

    static void Describe(engine::Settings<PowerUpVisualItem>&) {}

    // Starts flying to `objectToMove`; with none the item is destroyed at once.
    void Initialize(engine::Transform* objectToMove);
    bool IsMoving() const { return _canMove; }

    void Update() override;

private:
    engine::Ref<engine::Transform> _objectToMove;
    bool _canMove = false;
};
