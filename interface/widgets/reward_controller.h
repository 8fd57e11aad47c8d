/*
 * Declares the controller behind a reward screen's two buttons and a panel that refers to one. The
 * controller takes its multiplier from the bar and reports clicks through two events, leaving the
 * granting to listeners. InitializeRewardController has to run before the clicks mean anything,
 * because the collected amount is 0 until then. The panel resets itself and fades in each time it
 * is enabled.
 */
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "interface/currency/panel_with_currency_amounts.h"
#include "interface/widgets/button_with_texts.h"
#include "interface/widgets/panel_fade_controller.h"
#include "interface/widgets/progress_bar_filler.h"
#include "interface/widgets/reward_multiplier_bar.h"
#include "interface/widgets/warning_text.h"

// The reward screen's buttons: claim multiplies the collected amount by the bar's multiplier, get
// takes it plain and shows up after a delay.
class RewardController : public engine::Component {
public:
    engine::Ref<Brindle::UIManager::Utilities::RewardMultiplierBar> rewardMultiplierBar;
    engine::Ref<Brindle::UIManager::Utilities::ButtonWithTexts> claimButton;
    engine::Ref<Brindle::UIManager::Utilities::ButtonWithTexts> getButton;
    // SetInteractable works through this group alone, so it has no effect when the group is unset.
    engine::Ref<engine::CanvasGroup> rewardControllerCanvasGroup;

    static void Describe(engine::Settings<RewardController>& s) {
        s.Field("rewardMultiplierBar", &RewardController::rewardMultiplierBar);
        s.Field("claimButton", &RewardController::claimButton);
        s.Field("getButton", &RewardController::getButton);
        s.Field("rewardControllerCanvasGroup", &RewardController::rewardControllerCanvasGroup);
    }

    // The multiplier and the multiplied amount.
    engine::Event<int, int> ClaimButtonClicked;
    // The collected amount, without the multiplier.
    engine::Event<int> GetButtonClicked;

    // Null when the widget reference is unset or its inner button is, so callers test the result.
    engine::Button* ClaimButton() const { return claimButton ? claimButton->Button() : nullptr; }
    engine::Button* GetButton() const { return getButton ? getButton->Button() : nullptr; }

    void InitializeRewardController(int collectedCurrencyAmount, float getButtonDelay);
    // Makes the controls interactable and cancels a pending reveal of the get button. The
    // collected amount and the bar's movement are left as they were.
    void ResetRewardController();
    void StopRewardMultiplierBar();
    void SetInteractable(bool value);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnClaimClicked();
    void OnGetClicked();
    int Multiplier() const;

    int _collectedCurrencyAmount = 0;
    // Kept so that a reset can cancel the reveal before its delay ends.
    engine::Tween _showGetButtonTween;
    // Unscaled seconds since the claim texts were last due, counted only while the bar is active.
    float _updateClaimButtonTimer = 0.0f;
};

// A reward screen over the currency row.
class ProgressPanel : public PanelWithCurrencyAmounts {
public:
    engine::Ref<RewardController> rewardController;
    engine::Ref<Brindle::UIManager::Utilities::ProgressBarFiller> progressBarFiller;
    engine::Ref<::WarningText> tryAgainLaterWarningText;
    // Optional: without it the panel is enabled with no fade-in.
    engine::Ref<Brindle::UIManager::Utilities::PanelFadeController> fadeController;

    static void Describe(engine::Settings<ProgressPanel>& s) {
        s.Inherit<PanelWithCurrencyAmounts>();
        s.Field("rewardController", &ProgressPanel::rewardController);
        s.Field("progressBarFiller", &ProgressPanel::progressBarFiller);
        s.Field("tryAgainLaterWarningText", &ProgressPanel::tryAgainLaterWarningText);
        s.Field("fadeController", &ProgressPanel::fadeController);
    }

    void OnEnable() override;
};
