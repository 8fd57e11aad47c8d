#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/routines/routine.h"

namespace engine {
class Rigidbody;
}

// One side booster of a rocket: released after the landing, it is pushed away, tumbles, and once it
// has come to rest sinks into the ground and goes. It is handed to the planet when released, so it
// never outlives the planet it fell on.
class PumpMachineRocketFuse : public engine::Component {
public:
    static constexpr float kRestSpeed = 0.1f;
    static constexpr float kSinkDepth = 1.0f;
    static constexpr float kSinkDuration = 2.0f;
    static constexpr float kSeparationSettleSeconds = 1.0f;

    float minForce = 10.0f;
    float maxForce = 20.0f;
    float minTorque = 50.0f;
    float maxTorque = 100.0f;
    engine::Vector3 forceDir;

    static void Describe(engine::Settings<PumpMachineRocketFuse>& s);

    void Separate();
    bool IsSeparated() const { return _isSeparated; }
    bool IsSettling() const { return _isSettling; }

    void FixedUpdate() override;

private:
    engine::Routine SeparationRoutine();
    void Settle();

    engine::Ref<engine::Rigidbody> _rigidbody;
    bool _isSeparated = false;
    bool _isSettling = false;
};
