/*
 * Shows an enemy's health as a fill and runs its fade in, hold and fade out from timers. A hit
 * just sets the fill and raises a flag; the frame update does the rest.
 */
#include "actors/combat/enemy_health_bar_controller.h"

#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(EnemyHealthBarController);

void EnemyHealthBarController::InitializeHealthBar() {
    _fadeIn = false;
    _fadeOut = false;
    _fadeInTimer = 0.0f;
    _fadeOutTimer = 0.0f;
    _fadeOutWaitTimer = 0.0f;
    if (engine::Image* fill = fillerImage.get()) fill->SetFillAmount(1.0f);
    if (canFade) SetAlpha(0.0f);
}

void EnemyHealthBarController::UpdateHealthBar(float currentHealth, float maxHealth) {
    // A bar without a maximum shows empty rather than dividing by zero.
    const float fill = maxHealth > 0.0f ? currentHealth / maxHealth : 0.0f;
    if (engine::Image* image = fillerImage.get()) image->SetFillAmount(fill);
    // A fade-out under way is cancelled by the next Update, which looks at this flag first.
    _fadeIn = true;
}

void EnemyHealthBarController::SetAlpha(float alpha) {
    if (engine::CanvasGroup* group = canvasGroup.get()) group->SetAlpha(alpha);
}

void EnemyHealthBarController::Update() {
    const float dt = engine::Time::deltaTime();
    if (_fadeIn) {
        _fadeOut = false;
        _fadeOutTimer = 0.0f;
        _fadeOutWaitTimer = 0.0f;
        // This timer is cleared after a complete fade-out, not after the fade-in. A hit during the
        // hold thus finds it at 0.35 s or more and gets full alpha on the next frame, instead of
        // fading in again from zero.
        _fadeInTimer += dt;
        const float alpha = engine::Mathf::Clamp01(_fadeInTimer / kFadeDuration);
        SetAlpha(alpha);
        if (alpha >= 1.0f) {
            _fadeIn = false;
            _fadeOut = true;
            _fadeOutWaitTimer = 0.0f;
        }
    }
    if (_fadeOut) {
        _fadeOutWaitTimer += dt;
        if (_fadeOutWaitTimer >= kHoldDuration) {
            _fadeOutTimer += dt;
            const float alpha = engine::Mathf::Clamp01(1.0f - _fadeOutTimer / kFadeDuration);
            SetAlpha(alpha);
            if (alpha <= 0.0f) {
                _fadeOut = false;
                _fadeInTimer = 0.0f;
            }
        }
    }
}
