#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace Brindle::UIManager::Utilities {

// Four red edges that slide into view from just outside the screen when the player is hit, and
// (when allowed) slide back out frame by frame.
class DynamicDamageIndicator : public engine::Component {
public:
    // Settings.
    engine::Ref<engine::Image> topDamageIndicator;
    engine::Ref<engine::Image> bottomDamageIndicator;
    engine::Ref<engine::Image> leftDamageIndicator;
    engine::Ref<engine::Image> rightDamageIndicator;
    float damageIndicatorSize = 250.0f;
    // The least slide, as a fraction of the size.
    float damageIndicatorMinIncreasePercentage = 1.0f;
    bool canUpdateDamageIndicatorPositions = false;

    static void Describe(engine::Settings<DynamicDamageIndicator>& s) {
        s.Field("topDamageIndicator", &DynamicDamageIndicator::topDamageIndicator);
        s.Field("bottomDamageIndicator", &DynamicDamageIndicator::bottomDamageIndicator);
        s.Field("leftDamageIndicator", &DynamicDamageIndicator::leftDamageIndicator);
        s.Field("rightDamageIndicator", &DynamicDamageIndicator::rightDamageIndicator);
        s.Field("damageIndicatorSize", &DynamicDamageIndicator::damageIndicatorSize);
        s.Field("damageIndicatorMinIncreasePercentage", &DynamicDamageIndicator::damageIndicatorMinIncreasePercentage);
        s.Field("canUpdateDamageIndicatorPositions", &DynamicDamageIndicator::canUpdateDamageIndicatorPositions);
    }

    void OnDamageReceived();
    void ResetDamageIndicators(bool withAnimation);

    void Start() override;
    void Update() override;
};

}  // namespace Brindle::UIManager::Utilities
