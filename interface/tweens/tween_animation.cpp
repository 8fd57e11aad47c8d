/*
 * Builds the tween sequences behind the small interface animations and defines the rest pose each
 * returns to. A start records the target, notes its angles where the rest pose depends on them,
 * and stores a new sequence; Reset writes the rest pose back. Starting does not kill an earlier
 * sequence, so the caller must do that first, as TweenController does. Looping animations run
 * until killed; only the scale-up ends by itself.
 */
#include "interface/tweens/tween_animation.h"

#include <cmath>

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(ContinuousRotateAnimation);
ENGINE_REGISTER_COMPONENT(RotateUpDownAnimation);
ENGINE_REGISTER_COMPONENT(QuestRewardHandAnimation);
ENGINE_REGISTER_COMPONENT(ScaleUpAnimation);
ENGINE_REGISTER_COMPONENT(ScaleUpDownAnimation);

namespace {

// World angles, each in [0, 360).
engine::Vector3 WorldEuler(const engine::Transform* t) {
    // Brings each angle into one turn: 725 becomes 5, and -30 becomes 330.
    engine::Vector3 e = t->eulerAngles();
    for (float* a : {&e.x, &e.y, &e.z}) {
        *a = std::fmod(*a, 360.0f);
        if (*a < 0.0f) *a += 360.0f;
    }
    return e;
}

// Replaces one angle and keeps the other two: (10, 20, 30) with YAxis and 360 gives (10, 360, 30).
engine::Vector3 WithAxis(engine::Vector3 e, RotateAxis axis, float value) {
    switch (axis) {
        case RotateAxis::XAxis: e.x = value; break;
        case RotateAxis::YAxis: e.y = value; break;
        case RotateAxis::ZAxis: e.z = value; break;
    }
    return e;
}

}  // namespace

void TweenAnimation::StopAnimation(bool reset) {
    // Killed before the reset, or the running tween would overwrite the rest pose on its next
    // update.
    sequence.Kill(false);
    if (reset) Reset();
}

void ContinuousRotateAnimation::StartAnimation(engine::Transform* animationTarget) {
    // Stored even when null, which turns a later Reset into a no-op.
    target = animationTarget;
    if (!animationTarget) return;
    _initialEuler = WorldEuler(animationTarget);
    // Beyond360 is needed because 0 and 360 are the same pose, and the shortest way between them
    // is no turn at all. Incremental loops go on from the last end, 0 to 360 to 720, instead of
    // jumping back.
    sequence = engine::Sequence::Create()
                   .Append(engine::Tween::Rotate(animationTarget, WithAxis(_initialEuler, axisToRotate, 360.0f), duration,
                                                 engine::RotateMode::Beyond360)
                               .SetEase(engine::Ease::Linear))
                   .SetLoops(-1, engine::LoopType::Incremental);
}

void ContinuousRotateAnimation::Reset() {
    if (target) target->SetLocalEulerAngles(_initialEuler);
}

void RotateUpDownAnimation::StartAnimation(engine::Transform* animationTarget) {
    target = animationTarget;
    if (!animationTarget) return;
    _initialEuler = WorldEuler(animationTarget);
    // rotateAmount is the angle to reach, not an offset: from 40 with 90 set, it swings by 50.
    // Shortest crosses zero where that is nearer, so 350 to 20 turns 30 degrees.
    sequence = engine::Sequence::Create()
                   .Append(engine::Tween::Rotate(animationTarget, WithAxis(_initialEuler, axisToRotate, rotateAmount),
                                                 duration, engine::RotateMode::Shortest)
                               .SetEase(engine::Ease::Linear))
                   .SetLoops(-1, engine::LoopType::Yoyo);
}

void RotateUpDownAnimation::Reset() {
    if (target) target->SetLocalEulerAngles(_initialEuler);
}

void QuestRewardHandAnimation::StartAnimation(engine::Transform* animationTarget) {
    target = animationTarget;
    if (!animationTarget) return;
    // Join runs the turn alongside the growth; with equal durations both reach their peak together
    // and swing back together.
    sequence = engine::Sequence::Create()
                   .Append(engine::Tween::Scale(animationTarget, scaleUpAmount, animDuration).SetEase(engine::Ease::InOutSine))
                   .Join(engine::Tween::Rotate(animationTarget, rotation, animDuration).SetEase(engine::Ease::InOutSine))
                   .SetLoops(-1, engine::LoopType::Yoyo);
}

// Returns to a fixed pose, scale 1 and no rotation, whatever the target had before the start.
void QuestRewardHandAnimation::Reset() {
    if (!target) return;
    target->SetLocalScale(engine::Vector3::one());
    target->SetRotation(engine::Quaternion::identity());
}

void ScaleUpAnimation::StartAnimation(engine::Transform* animationTarget) {
    target = animationTarget;
    if (!animationTarget) return;
    // Set at once, so the target does not show at its old size before the first tween update and
    // the growth begins from zero.
    animationTarget->SetLocalScale(engine::Vector3::zero());
    // With no loops the sequence completes once and raises AnimCompleted. Killing it early with
    // false skips that event.
    sequence = engine::Sequence::Create()
                   .Append(engine::Tween::Scale(animationTarget, scaleUpAmount, duration).SetEase(engine::Ease::InOutSine))
                   .OnComplete(this, &ScaleUpAnimation::InvokeAnimCompleted);
}

// Rest here means scale zero, so stopping with a reset leaves the target invisible.
void ScaleUpAnimation::Reset() {
    if (target) target->SetLocalScale(engine::Vector3::zero());
}

void ScaleUpDownAnimation::StartAnimation(engine::Transform* animationTarget) {
    target = animationTarget;
    if (!animationTarget) return;
    // Half a second up and half a second down, so a full breath takes one second.
    sequence = engine::Sequence::Create()
                   .Append(engine::Tween::Scale(animationTarget, 1.1f, 0.5f).SetEase(engine::Ease::InOutSine))
                   .SetLoops(-1, engine::LoopType::Yoyo);
}

void ScaleUpDownAnimation::Reset() {
    if (target) target->SetLocalScale(engine::Vector3::one());
}
