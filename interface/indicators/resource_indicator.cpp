/*
 * Drives an amount sign with two independent tweens, one fading the whole sign and one pulsing its
 * badge. UpdateIndicator rewrites text and badge on each call, while ShowResourceIndicator acts
 * only when the wanted state differs from the remembered one.
 */
#include "interface/indicators/resource_indicator.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "interface/indicators/fade_rule.h"

ENGINE_REGISTER_COMPONENT(ResourceIndicator);

void ResourceIndicator::Awake() {
    _isShown = true;
    if (engine::CanvasGroup* badge = BadgeGroup()) badge->SetAlpha(0.0f);
}

engine::CanvasGroup* ResourceIndicator::Group() {
    if (!_canvasGroup) _canvasGroup = GetComponent<engine::CanvasGroup>();
    return _canvasGroup.get();
}

engine::CanvasGroup* ResourceIndicator::BadgeGroup() {
    if (!maxIndicator) return nullptr;
    if (!_maxIndicatorCanvasGroup) {
        engine::CanvasGroup* g = maxIndicator->GetComponent<engine::CanvasGroup>();
        if (!g) g = maxIndicator->AddComponent<engine::CanvasGroup>();
        _maxIndicatorCanvasGroup = g;
    }
    return _maxIndicatorCanvasGroup.get();
}

void ResourceIndicator::UpdateIndicator(int currentAmount, int maxAmount) {
    if (resourceAmountText) {
        resourceAmountText->SetText(maxAmount <= 0 ? fmt::format("{}", currentAmount)
                                                   : fmt::format("{}/{}", currentAmount, maxAmount));
    }
    engine::CanvasGroup* badge = BadgeGroup();
    if (!badge) return;
    // 11 of 10 is full; 5 of 0 is not, as there is no capacity to reach.
    const bool full = maxAmount > 0 && currentAmount >= maxAmount;
    badge->SetAlpha(full ? 1.0f : 0.0f);
    // The pulse loops without end, so it must be stopped before another one takes over the same
    // scale.
    _maxIndicatorTween.Kill(false);
    if (full) {
        _maxIndicatorTween = engine::Tween::Scale(maxIndicator->transform(), 1.1f, 0.25f)
                                 .SetEase(engine::Ease::InOutSine)
                                 .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void ResourceIndicator::ShowResourceIndicator(bool show) {
    if (show == _isShown) return;
    engine::CanvasGroup* g = Group();
    if (!g) return;
    SignFade::Apply(g, _fadeTween, show);
    // Stored only after a fade has started, so a call made without a CanvasGroup can be repeated
    // later.
    _isShown = show;
}

void ResourceIndicator::SetResourceImageSprite(const engine::AssetRef<engine::Sprite>& sprite) {
    if (resourceImage) resourceImage->SetSprite(sprite);
}

// Completing the fade leaves alpha at the value _isShown stands for.
void ResourceIndicator::OnDisable() { _fadeTween.Kill(true); }
