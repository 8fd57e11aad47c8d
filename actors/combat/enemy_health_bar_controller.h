#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

// The health bar over an enemy: each hit shows it (fading in over 0.35 s), it holds 0.75 s at full
// view, then fades out over 0.35 s.
class EnemyHealthBarController : public engine::Component {
public:
    static constexpr float kFadeDuration = 0.35f;
    static constexpr float kHoldDuration = 0.75f;

    engine::Ref<engine::Image> fillerImage;
    // Whether the bar starts hidden.
    bool canFade = true;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    static void Describe(engine::Settings<EnemyHealthBarController>& s) {
        s.Field("fillerImage", &EnemyHealthBarController::fillerImage);
        s.Field("canFade", &EnemyHealthBarController::canFade);
        s.Field("canvasGroup", &EnemyHealthBarController::canvasGroup);
    }

    void InitializeHealthBar();
    void UpdateHealthBar(float currentHealth, float maxHealth);

    bool IsFadingIn() const { return _fadeIn; }
    bool IsFadingOut() const { return _fadeOut; }

    void Update() override;

private:
    void SetAlpha(float alpha);

    bool _fadeIn = false;
    bool _fadeOut = false;
    float _fadeInTimer = 0.0f;
    float _fadeOutTimer = 0.0f;
    float _fadeOutWaitTimer = 0.0f;
};
