#pragma once

#include <functional>

#include "engine/core/color.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "interface/panels/panel.h"

// The full-screen image that covers the screen around planet changes.
class FadePanel : public Brindle::UIManager::Panel {
public:
    engine::Ref<engine::Image> fadeImage;

    static void Describe(engine::Settings<FadePanel>& s) {
        s.Inherit<Brindle::UIManager::Panel>();
        s.Field("fadeImage", &FadePanel::fadeImage);
    }

    // Covers the screen: the image from alpha 0 to 1 over `duration`, then the callback (may be empty).
    void FadeIn(float duration, std::function<void()> fadeInCompleted = {});
    // Uncovers it: from alpha 1 to 0.
    void FadeOut(float duration, std::function<void()> fadeOutCompleted = {});

    void Awake() override;
    void OnEnable() override;

private:
    void Fade(engine::Color from, float toAlpha, float duration, std::function<void()> completed);

    engine::Tween _fadeTween;
    engine::Color _colorZeroAlpha{0, 0, 0, 0};
    engine::Color _colorOneAlpha{0, 0, 0, 1};
};
