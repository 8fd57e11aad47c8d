#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"

namespace engine {
class Image;
class CanvasGroup;
}  // namespace engine

// The bar over the player: a fill of the health that fades in on each change and out again.
class PlayerHealthBarController : public engine::Component {
public:
    static constexpr float kFadeDuration = 0.35f;
    static constexpr float kShownDuration = 0.75f;

    engine::Ref<engine::Image> fillerImage;
    bool canFade = true;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    static void Describe(engine::Settings<PlayerHealthBarController>& s);

    void InitializeHealthBar();
    void UpdateHealthBar(float currentHealth, float maxHealth);

private:
    void KillFades();
    void FadeOut();

    engine::Tween _fadeInSequence;
    engine::Tween _fadeOutSequence;
};
