#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "interface/tweens/tween_animation.h"

// Starts, restarts and stops a TweenAnimation on a target (its own transform when none is set).
class TweenController : public engine::Component {
public:
    engine::Ref<::TweenAnimation> tweenAnimation;
    engine::Ref<engine::Transform> target;
    bool startOnEnable = false;

    static void Describe(engine::Settings<TweenController>& s) {
        s.Field("tweenAnimation", &TweenController::tweenAnimation);
        s.Field("target", &TweenController::target);
        s.Field("startOnEnable", &TweenController::startOnEnable);
    }

    ::TweenAnimation* TweenAnimation() const { return tweenAnimation.get(); }

    // Kills the running sequence, resets to the last start's rest state, and starts again.
    void StartTween();
    void StopTween(bool reset);

    void OnEnable() override;
    void OnDisable() override;
};
