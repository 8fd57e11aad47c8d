/*
 * Drives one TweenAnimation, either on request or along with the object's enable and disable.
 */
#include "interface/tweens/tween_controller.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(TweenController);

void TweenController::StartTween() {
    ::TweenAnimation* anim = tweenAnimation.get();
    if (!anim) return;
    anim->sequence.Kill(false);
    // Must come before the start: rotations record the current angles as their rest pose, and a
    // half-turned target would shift it.
    anim->Reset();
    anim->StartAnimation(target ? target.get() : transform());
}

void TweenController::StopTween(bool reset) {
    if (::TweenAnimation* anim = tweenAnimation.get()) anim->StopAnimation(reset);
}

void TweenController::OnEnable() {
    if (startOnEnable) StartTween();
}

void TweenController::OnDisable() {
    // The target stays where the animation left it; the next start resets it.
    if (startOnEnable && tweenAnimation) tweenAnimation->sequence.Kill(false);
}
