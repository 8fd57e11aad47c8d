/*
 * Plays the opening of a monolith, either as a timed sequence or as a jump to the final pose. The
 * sequence appends the artifact and the glow one after the other, then inserts the shake and the
 * swing at a common start time. Scene references are checked before use, so a stone lacking some
 * parts still opens and reports its end.
 */
#include "world/monolith/monolith_open_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/render/material.h"
#include "services/analytics/game_event_manager.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"

ENGINE_REGISTER_COMPONENT(MonolithOpenController);

// A stone starts dark, whatever value its material asset carries.
void MonolithOpenController::Awake() { WriteGlow(0.0f); }

void MonolithOpenController::WriteGlow(float amount) {
    auto* r = glowPartRenderer.get();
    // The stone's own copy of the glow: two monoliths sharing an asset light up apart.
    if (!r || r->materialCount() <= kGlowSlot) return;
    if (engine::Material* m = r->GetMaterial(kGlowSlot)) m->SetFloat(kGrowAmount, amount);
}

// Gives 0 when the renderer or the slot is missing. After WriteGlow the list holds this stone's
// own copy, so the value read is the one last written there.
float MonolithOpenController::GlowAmount() const {
    auto* r = glowPartRenderer.get();
    if (!r || r->materialCount() <= kGlowSlot) return 0.0f;
    return r->sharedMaterials()[kGlowSlot]->GetFloat(kGrowAmount);
}

void MonolithOpenController::OpenMonolith(bool withAnim) {
    // The instant way, used for loading: no analytics event, no particles, and MonolithOpened is
    // not raised.
    if (!withAnim) {
        if (auto* a = fakeArtifact.get()) a->SetLocalScale(engine::Vector3::one());
        WriteGlow(1.0f);
        if (auto* l = leftPart.get()) l->SetLocalRotation(engine::Quaternion::Euler(openRotation));
        if (auto* r = rightPart.get()) r->SetLocalRotation(engine::Quaternion::Euler(-openRotation));
        return;
    }
    if (auto* p = monolithParticle.get()) p->Stop(true, engine::ParticleStopBehavior::StopEmitting);
    // Stays 0 in the analytics event when there is no level manager or no current planet.
    int level = 0;
    if (auto* levels = LevelManager::Instance())
        if (Planet* planet = levels->CurrentPlanet()) level = planet->LevelID();
    GameEventManager::Instance()->MonolithOpened(level);

    // A second call ends the running sequence first, so two of them do not move the same parts.
    _openSequence.Kill();
    _openSequence = engine::Sequence::Create();
    // Without an artifact the same time passes empty, which keeps the glow in step with openAt
    // below.
    if (auto* a = fakeArtifact.get())
        _openSequence.Append(engine::Tween::Scale(a, 1.0f, artifactScaleDuration).SetEase(engine::Ease::OutBack));
    else
        _openSequence.AppendInterval(artifactScaleDuration);
    engine::Ref<MonolithOpenController> self = this;
    _openSequence.Append(engine::Tween::Value(
        0.0f, 1.0f, lightUpDuration,
        [self](float v) {
            if (auto* me = self.get()) me->WriteGlow(v);
        },
        this));
    _openSequence.AppendCallback(
        [self] {
            if (auto* me = self.get())
                if (auto* p = me->monolithOpenParticle.get()) p->SetActive(true);
        },
        this);
    // With the default durations this is 0.5 + 1.5 = 2 s, the moment the glow is full; the swing
    // then ends at 2 + 2 = 4 s.
    const float openAt = artifactScaleDuration + lightUpDuration;
    if (auto* m = monolithModel.get())
        _openSequence.Insert(openAt, engine::Tween::ShakePosition(m, openDuration, 0.1f, 5, 45.0f, false, true,
                                                                  engine::ShakeRandomness::Harmonic));
    if (auto* l = leftPart.get())
        _openSequence.Insert(openAt, engine::Tween::LocalRotate(l, openRotation, openDuration).SetEase(engine::Ease::Linear));
    if (auto* r = rightPart.get())
        _openSequence.Insert(openAt, engine::Tween::LocalRotate(r, -openRotation, openDuration).SetEase(engine::Ease::Linear));
    // The sequence lasts at least as long as the swing, halves or not.
    _openSequence.Insert(openAt, engine::Tween::Value(0.0f, 1.0f, openDuration, [](float) {}, this));
    _openSequence.OnComplete(this, &MonolithOpenController::OnOpenSequenceEnded);
}
