/*
 * Runs a reward screen with two ways to collect. InitializeRewardController resets the controls,
 * stores the amount, hides the get button until a delayed call shows it, and starts the bar.
 * Update then keeps rewriting the claim button's texts from the bar's current multiplier. Clicks
 * leave as events carrying the amounts; nothing is granted here.
 */
#include "interface/widgets/reward_controller.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(RewardController);
ENGINE_REGISTER_COMPONENT(ProgressPanel);

namespace {
// Seconds of unscaled time between rewrites of the claim texts, about every 12th frame at 60
// frames per second.
constexpr float kClaimTextRefresh = 0.19f;
}  // namespace

int RewardController::Multiplier() const {
    return rewardMultiplierBar ? rewardMultiplierBar->GetRewardMultiplier() : 1;
}

void RewardController::OnEnable() {
    if (ClaimButton()) ClaimButton()->onClick.Add(this, &RewardController::OnClaimClicked);
    if (GetButton()) GetButton()->onClick.Add(this, &RewardController::OnGetClicked);
}

void RewardController::OnDisable() {
    if (ClaimButton()) ClaimButton()->onClick.Remove(this, &RewardController::OnClaimClicked);
    if (GetButton()) GetButton()->onClick.Remove(this, &RewardController::OnGetClicked);
}

void RewardController::Update() {
    // While the bar is missing or hidden the timer stands still and the texts keep their last
    // values.
    if (!rewardMultiplierBar || !rewardMultiplierBar->gameObject()->activeInHierarchy()) return;
    _updateClaimButtonTimer += engine::Time::unscaledDeltaTime();
    if (_updateClaimButtonTimer < kClaimTextRefresh) return;
    _updateClaimButtonTimer = 0.0f;
    if (!claimButton) return;
    const int m = Multiplier();
    claimButton->SetButtonText(0, fmt::format("{}x", m));
    claimButton->SetButtonText(1, fmt::format("+{}", _collectedCurrencyAmount * m));
}

void RewardController::InitializeRewardController(int collectedCurrencyAmount, float getButtonDelay) {
    // Comes first because it kills a delayed call left from an earlier round, which could
    // otherwise show the get button too soon.
    ResetRewardController();
    _collectedCurrencyAmount = collectedCurrencyAmount;
    if (getButton) {
        getButton->SetButtonText(0, fmt::format("+{}", collectedCurrencyAmount));
        getButton->gameObject()->SetActive(false);
        engine::Ref<Brindle::UIManager::Utilities::ButtonWithTexts> button = getButton;
        // The delay ignores the time scale, so the button still appears while game time is
        // stopped. The callback tests its own reference again, as the button may be gone by then.
        _showGetButtonTween = engine::Tween::DelayedCall(
                                  getButtonDelay,
                                  [button] {
                                      if (button) button->gameObject()->SetActive(true);
                                  },
                                  this)
                                  .SetIgnoreTimeScale();
    }
    if (rewardMultiplierBar) rewardMultiplierBar->StartBar();
}

void RewardController::ResetRewardController() {
    if (rewardControllerCanvasGroup) rewardControllerCanvasGroup->SetInteractable(true);
    if (claimButton) {
        claimButton->gameObject()->SetActive(true);
        if (ClaimButton()) ClaimButton()->SetInteractable(true);
    }
    _showGetButtonTween.Kill(false);
    if (GetButton()) GetButton()->SetInteractable(true);
}

void RewardController::StopRewardMultiplierBar() {
    if (rewardMultiplierBar) rewardMultiplierBar->StopBar();
}

void RewardController::SetInteractable(bool value) {
    if (rewardControllerCanvasGroup) rewardControllerCanvasGroup->SetInteractable(value);
}

void RewardController::OnClaimClicked() {
    // Read once so that both event arguments come from the same arrow position: with 50 collected
    // and a multiplier of 3, listeners get 3 and 150.
    const int m = Multiplier();
    ClaimButtonClicked.Raise(m, m * _collectedCurrencyAmount);
}

void RewardController::OnGetClicked() { GetButtonClicked.Raise(_collectedCurrencyAmount); }

void ProgressPanel::OnEnable() {
    ResetPanel();
    if (fadeController) fadeController->FadeIn();
}
