/*
 * Describes a bar with a moving arrow and the ranges that turn the arrow's place into a
 * multiplier. The base holds the settings, the tween and the starting position, and leaves
 * placing, moving and reading the arrow to a subclass such as the horizontal one. Awake places the
 * arrow through the subclass's override.
 */
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace Brindle::UIManager::Utilities {

// Arrow positions from posMin (included) to posMax (excluded), as fractions of the bar, and what they pay.
struct RewardRangeRewardMultiplier {
    float posMin = 0.0f;
    // Being excluded, it can equal the next range's posMin without overlap: with 0 to 0.25 and
    // 0.25 to 0.5, an arrow at 0.25 belongs to the second.
    float posMax = 0.0f;
    int rewardMultiplier = 1;

    static void Describe(engine::Settings<RewardRangeRewardMultiplier>& s) {
        s.Field("posMin", &RewardRangeRewardMultiplier::posMin);
        s.Field("posMax", &RewardRangeRewardMultiplier::posMax);
        s.Field("rewardMultiplier", &RewardRangeRewardMultiplier::rewardMultiplier);
    }
};

// A bar whose arrow swings over reward ranges; where it stands tells the multiplier.
class RewardMultiplierBar : public engine::Component {
public:
    std::vector<RewardRangeRewardMultiplier> rewardsAndRanges;
    engine::Ref<engine::Image> barArrow;
    float arrowMoveDuration = 1.0f;
    float arrowMovementOffset = 0.0f;
    bool startOnEnable = true;

    static void Describe(engine::Settings<RewardMultiplierBar>& s) {
        s.Field("rewardsAndRanges", &RewardMultiplierBar::rewardsAndRanges);
        s.Field("barArrow", &RewardMultiplierBar::barArrow);
        s.Field("arrowMoveDuration", &RewardMultiplierBar::arrowMoveDuration);
        s.Field("arrowMovementOffset", &RewardMultiplierBar::arrowMovementOffset);
        s.Field("startOnEnable", &RewardMultiplierBar::startOnEnable);
    }

    // The virtual call reaches the subclass here, which it would not do from the base constructor.
    void Awake() override { SetArrowInitialPosition(); }
    void OnEnable() override;
    virtual void SetArrowInitialPosition() = 0;
    virtual void StartBar() = 0;
    // RewardController asks repeatedly while the bar runs and again on a claim click, so this must
    // answer while the arrow is moving.
    virtual int GetRewardMultiplier() = 0;
    // The arrow stays where it is.
    void StopBar() { arrowMoveTween.Kill(false); }

protected:
    // StartBar has to keep its tween here, or StopBar cannot kill it.
    engine::Tween arrowMoveTween;
    engine::Vector3 initialBarPos;
};

class HorizontalRewardMultiplierBar : public RewardMultiplierBar {
public:
    float barWidth = 1000.0f;

    static void Describe(engine::Settings<HorizontalRewardMultiplierBar>& s) {
        s.Inherit<RewardMultiplierBar>();
        s.Field("barWidth", &HorizontalRewardMultiplierBar::barWidth);
    }

    void SetArrowInitialPosition() override;
    void StartBar() override;
    int GetRewardMultiplier() override;
};

}  // namespace Brindle::UIManager::Utilities
