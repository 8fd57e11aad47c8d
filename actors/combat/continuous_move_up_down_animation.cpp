/*
 * Drifts a target to an offset and back with three joined tweens in one looping sequence.
 */
#include "actors/combat/continuous_move_up_down_animation.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(ContinuousMoveUpDownAnimation);

void ContinuousMoveUpDownAnimation::StartAnimation(engine::Transform* target) {
    // Ends an earlier drift first, so two sequences do not pull at the same target.
    _sequence.Kill(false);
    _target = target;
    if (!target) return;
    _initialPosition = target->localPosition();
    const engine::Vector3 p = target->position();
    _sequence = engine::Sequence::Create();
    _sequence.Append(engine::Tween::MoveY(target, p.y + yMovement, duration).SetEase(engine::Ease::InOutSine))
        .Join(engine::Tween::MoveX(target, p.x + xMovement, duration).SetEase(engine::Ease::InOutSine))
        .Join(engine::Tween::MoveZ(target, p.z + zMovement, duration).SetEase(engine::Ease::InOutSine));
    // Yoyo counts the way back as its own loop, so a full cycle takes twice `duration`.
    _sequence.SetLoops(-1, engine::LoopType::Yoyo);
}

void ContinuousMoveUpDownAnimation::Reset() {
    if (engine::Transform* t = _target.get()) t->SetLocalPosition(_initialPosition);
}

void ContinuousMoveUpDownAnimation::StopAnimation(bool reset) {
    _sequence.Kill(false);
    if (reset) Reset();
}
