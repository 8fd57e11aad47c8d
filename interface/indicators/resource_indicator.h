#pragma once

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// A world sign with an amount, an optional capacity and a MAX badge that pulses while full.
class ResourceIndicator : public engine::Component {
public:
    engine::Ref<engine::Image> resourceImage;
    engine::Ref<engine::Text> resourceAmountText;
    engine::Ref<engine::GameObject> maxIndicator;

    static void Describe(engine::Settings<ResourceIndicator>& s) {
        s.Field("resourceImage", &ResourceIndicator::resourceImage);
        s.Field("resourceAmountText", &ResourceIndicator::resourceAmountText);
        s.Field("maxIndicator", &ResourceIndicator::maxIndicator);
    }

    // "{current}" without a capacity (max 0 or less), else "{current}/{max}"; the badge shows while full.
    void UpdateIndicator(int currentAmount, int maxAmount);
    // Fades only when asked for the other state, so owners may call it every frame.
    void ShowResourceIndicator(bool show);
    void SetResourceImageSprite(const engine::AssetRef<engine::Sprite>& sprite);
    bool IsShown() const { return _isShown; }

    void Awake() override;
    void OnDisable() override;

private:
    engine::CanvasGroup* Group();
    engine::CanvasGroup* BadgeGroup();

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::CanvasGroup> _maxIndicatorCanvasGroup;
    engine::Tween _fadeTween;
    engine::Tween _maxIndicatorTween;
    bool _isShown = true;
};
