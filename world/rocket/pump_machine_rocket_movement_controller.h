#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {
class ParticleSystem;
}

// Flies the rocket's body: straight up to the flight height, across to the landing place, a pause,
// then down to the ground, with the landing effect started just before touch-down.
class PumpMachineRocketMovementController : public engine::Component {
public:
    engine::Ref<engine::Transform> rocketModel;
    float yMovePos = 5.0f;
    float moveUpDuration = 2.0f;
    engine::Ease moveUpEase = engine::Ease::Linear;
    float delayBeforeLand = 3.0f;
    float moveDownDuration = 2.0f;
    engine::Ease moveDownEase = engine::Ease::Linear;
    engine::Ref<engine::ParticleSystem> landingParticle;
    float landParticleStartTime = 0.7f;

    static void Describe(engine::Settings<PumpMachineRocketMovementController>& s);

    // Only the end position counts: the body keeps its own start.
    void Move(engine::Vector3 startPos, engine::Vector3 endPos, std::function<void()> onCompletedCallback);
    // Seconds from the take-off to the touch-down.
    float FlightDuration() const { return moveUpDuration + delayBeforeLand + moveDownDuration; }
    bool IsFlying() const { return _flight.IsPlaying(); }

private:
    engine::Sequence _flight;
};
