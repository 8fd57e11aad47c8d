/*
 * Fades one image between clear and opaque and reports the end through a callback. Both directions
 * go through Fade, which starts from a colour stored in Awake and keeps the tween so that
 * reopening the panel can stop it.
 */
#include "interface/hud/fade_panel.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(FadePanel);

// Takes red, green and blue from the image once; a tint changed later is replaced by this one at
// the next fade. Without an image the black defaults stay.
void FadePanel::Awake() {
    if (!fadeImage) return;
    _colorZeroAlpha = fadeImage->color();
    _colorZeroAlpha.a = 0.0f;
    _colorOneAlpha = fadeImage->color();
    _colorOneAlpha.a = 1.0f;
}

void FadePanel::OnEnable() {
    // Opening the panel drops the fade that ran last; its callback never comes.
    _fadeTween.Kill(false);
}

void FadePanel::FadeIn(float duration, std::function<void()> fadeInCompleted) {
    Fade(_colorZeroAlpha, 1.0f, duration, std::move(fadeInCompleted));
}

void FadePanel::FadeOut(float duration, std::function<void()> fadeOutCompleted) {
    Fade(_colorOneAlpha, 0.0f, duration, std::move(fadeOutCompleted));
}

void FadePanel::Fade(engine::Color from, float toAlpha, float duration, std::function<void()> completed) {
    if (!fadeImage) {
        // Nothing to show: the caller still goes on.
        if (completed) completed();
        return;
    }
    // Jumps to the starting alpha before the tween begins, whatever alpha an earlier fade left.
    fadeImage->SetColor(from);
    engine::Tween t = engine::Tween::Fade(fadeImage.get(), toAlpha, duration).SetEase(engine::Ease::InOutSine);
    if (completed) t.OnComplete(std::move(completed), this);
    _fadeTween = t;
}
