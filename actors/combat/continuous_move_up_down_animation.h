#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/tween/tween.h"

// An endless drift: the target moves by the three offsets (y, x and z together) and back, again and
// again.
class ContinuousMoveUpDownAnimation : public engine::Component {
public:
    float duration = 1.0f;
    float yMovement = 0.0f;
    float xMovement = 0.0f;
    float zMovement = 0.0f;

    static void Describe(engine::Settings<ContinuousMoveUpDownAnimation>& s) {
        s.Field("duration", &ContinuousMoveUpDownAnimation::duration);
        s.Field("yMovement", &ContinuousMoveUpDownAnimation::yMovement);
        s.Field("xMovement", &ContinuousMoveUpDownAnimation::xMovement);
        s.Field("zMovement", &ContinuousMoveUpDownAnimation::zMovement);
    }

    void StartAnimation(engine::Transform* target);
    // Puts the target back where the drift started.
    void Reset();
    // Ends the drift, optionally putting the target back.
    void StopAnimation(bool reset);
    bool IsPlaying() const { return _sequence.IsPlaying(); }

    void OnDestroy() override { _sequence.Kill(false); }

private:
    engine::Ref<engine::Transform> _target;
    // Local, so a target under an offset parent comes back to its own place.
    engine::Vector3 _initialPosition;
    engine::Sequence _sequence;
};
