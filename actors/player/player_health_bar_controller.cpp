/*
 * Draws the health as an image fill and shows it briefly by fading a canvas group. Each update
 * cancels both tweens and starts a new fade-in, whose completion calls FadeOut, so updates in
 * quick succession keep the bar from fading away.
 */
#include "actors/player/player_health_bar_controller.h"

#include "engine/core/type_info.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

ENGINE_REGISTER_COMPONENT(PlayerHealthBarController);

void PlayerHealthBarController::Describe(engine::Settings<PlayerHealthBarController>& s) {
    s.Field("fillerImage", &PlayerHealthBarController::fillerImage);
    s.Field("canFade", &PlayerHealthBarController::canFade);
    s.Field("canvasGroup", &PlayerHealthBarController::canvasGroup);
}

void PlayerHealthBarController::KillFades() {
    _fadeInSequence.Kill();
    _fadeOutSequence.Kill();
}

void PlayerHealthBarController::InitializeHealthBar() {
    KillFades();
    if (fillerImage) fillerImage->SetFillAmount(1.0f);
    if (canFade && canvasGroup) canvasGroup->SetAlpha(0.0f);
}

void PlayerHealthBarController::UpdateHealthBar(float currentHealth, float maxHealth) {
    // 60 of 100 fills 0.6. A maximum of zero gives an empty bar instead of a division by zero.
    if (fillerImage) fillerImage->SetFillAmount(maxHealth > 0.0f ? currentHealth / maxHealth : 0.0f);
    KillFades();
    if (!canvasGroup) return;
    engine::Sequence fadeIn = engine::Sequence::Create();
    // The interval is part of the sequence, so FadeOut starts 0.35 + 0.75 = 1.1 seconds after the
    // last update.
    fadeIn.Append(engine::Tween::Fade(canvasGroup.get(), 1.0f, kFadeDuration, this))
        .AppendInterval(kShownDuration);
    fadeIn.SetEase(engine::Ease::InOutSine);
    fadeIn.OnComplete(this, &PlayerHealthBarController::FadeOut);
    _fadeInSequence = fadeIn;
}

void PlayerHealthBarController::FadeOut() {
    if (!canvasGroup) return;
    _fadeOutSequence =
        engine::Tween::Fade(canvasGroup.get(), 0.0f, kFadeDuration, this).SetEase(engine::Ease::InOutSine);
}
