/*
 * Brings growables into view, one kind by scaling and lifting the transform, the other by driving
 * a material value. Awake puts each in its starting state, and Execute then either jumps to the
 * grown state or plays an animation, with the callback at the end.
 */
#include "world/growables/grow_behaviour.h"

#include "engine/core/type_info.h"
#include "engine/render/material.h"

ENGINE_REGISTER_COMPONENT(GrowWithScale);
ENGINE_REGISTER_COMPONENT(GrowWithShader);

void GrowWithScale::Awake() {
    if (hideAtBeginning) transform()->SetLocalScale(engine::Vector3::zero());
    // Only the height is used later, as the level the pop settles back to, so the object should be
    // in place before it wakes.
    _initialPos = transform()->position();
}

void GrowWithScale::Execute(bool immediately, std::function<void()> onCompletedCallback) {
    engine::Transform* t = transform();
    if (immediately) {
        t->SetLocalScale(engine::Vector3::one());
        if (onCompletedCallback) onCompletedCallback();
        return;
    }
    // An earlier run is stopped first, or two sequences would pull at the same transform.
    _growSequence.Kill();
    t->SetLocalScale(engine::Vector3::zero());
    _growSequence = engine::Sequence::Create();
    // Append starts a new stage and Join runs alongside it: the swell to 1.2 goes with the lift of
    // 0.15, then the drop goes with the return to 1.
    _growSequence.Append(engine::Tween::Scale(t, 1.2f, scaleUpDuration).SetEase(engine::Ease::OutBack))
        .Join(engine::Tween::MoveY(t, t->position().y + 0.15f, moveUpDuration).SetEase(engine::Ease::Linear))
        .Append(engine::Tween::MoveY(t, _initialPos.y, moveUpDuration * 0.5f).SetEase(engine::Ease::OutBack))
        .Join(engine::Tween::Scale(t, 1.0f, moveUpDuration).SetEase(engine::Ease::OutBack));
    if (onCompletedCallback) _growSequence.OnComplete(std::move(onCompletedCallback), this);
}

void GrowWithShader::Awake() {
    if (auto* r = meshRenderer.get()) _growMaterial = r->material();
    Write(0.0f);
}

void GrowWithShader::Write(float amount) {
    // Without a material the write is skipped, yet Execute still reports completion.
    if (_growMaterial) _growMaterial->SetFloat(kGrowAmount, amount);
}

void GrowWithShader::Execute(bool immediately, std::function<void()> onCompletedCallback) {
    if (immediately) {
        Write(1.0f);
        if (onCompletedCallback) onCompletedCallback();
        return;
    }
    _growTween.Kill();
    // The tween holds a reference that is checked at each step, so a component destroyed midway
    // isn't written to.
    engine::Ref<GrowWithShader> self = this;
    _growTween = engine::Tween::Value(
                     0.0f, 1.0f, duration,
                     [self](float v) {
                         if (auto* me = self.get()) me->Write(v);
                     },
                     this)
                     .SetEase(engine::Ease::InOutSine);
    if (onCompletedCallback) _growTween.OnComplete(std::move(onCompletedCallback), this);
}
