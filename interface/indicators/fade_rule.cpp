/*
 * Replaces the fade a sign holds with one starting from its present alpha, so reversing midway
 * does not jump.
 */
#include "interface/indicators/fade_rule.h"

void SignFade::Apply(engine::CanvasGroup* group, engine::Tween& fade, bool show) {
    if (!group) return;
    fade.Kill(false);
    if (show) {
        fade = engine::Tween::Fade(group, 1.0f, kShowDuration).SetEase(engine::Ease::InOutSine);
    } else {
        fade = engine::Tween::Fade(group, 0.0f, kHideDuration).SetEase(engine::Ease::InOutSine).SetDelay(kHideDelay);
    }
}
