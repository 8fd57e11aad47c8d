/*
 * Keeps an ad button's look in step with whether an ad can be had. UpdateButtonState numbers each
 * question and asks the ad manager; Answer takes the reply, drops it if a newer question has gone
 * out, and sets the ready or loading look. Update runs two clocks: one turns a silent question
 * into "not ready", the other asks again while the loading look shows. A press goes out through
 * ButtonClicked, and showing the ad is left to the owner.
 */
#include "interface/widgets/rewarded_button.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/platform/platform.h"
#include "services/ads/game_advertisement_manager.h"
#include "services/haptics/game_vibration_manager.h"

ENGINE_REGISTER_COMPONENT(RewardedButton);
ENGINE_REGISTER_COMPONENT(PowerUpOfferRewardedButton);
ENGINE_REGISTER_COMPONENT(ResourceOfferRewardedButton);

void RewardedButton::OnEnable() {
    if (button) {
        button->onClick.Add(this, &RewardedButton::OnButtonClicked);
        button->SetInteractable(true);
    }
    _retryTimer = 0.0f;
}

void RewardedButton::OnDisable() {
    if (button) button->onClick.Remove(this, &RewardedButton::OnButtonClicked);
}

bool RewardedButton::UpdateButtonState() {
    if (engine::Platform::internetReachability() == engine::NetworkReachability::NotReachable) {
        // The loading look is also what makes Update try again, which is how the button comes back
        // once the network does.
        SetLoadingActive(true);
        return false;
    }
    // A new number makes earlier replies stale: if question 1 is answered after question 2 went
    // out, Answer sees 1 against 2 and ignores it.
    const uint64_t request = ++_request;
    // Set before asking, since the reply may arrive inside HasRewarded. Setting it afterwards
    // would undo that reply and leave the button waiting for the timeout.
    _waiting = true;
    _waitingFor = 0.0f;
    engine::Ref<RewardedButton> self = this;
    GameAdvertisementManager* ads = GameAdvertisementManager::Instance();
    if (!ads) {
        Answer(request, false);
        return true;
    }
    ads->HasRewarded(
        [self, request] {
            if (self) self->Answer(request, true);
        },
        [self, request] {
            if (self) self->Answer(request, false);
        });
    return true;
}

void RewardedButton::Rearm() {
    SetInteractable(true);
    UpdateButtonState();
}

void RewardedButton::Answer(uint64_t request, bool ready) {
    // Only the latest question counts; an older answer may be out of date.
    if (request != _request) return;
    _waiting = false;
    SetLoadingActive(!ready);
}

void RewardedButton::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (_waiting) _waitingFor += dt;
    // The timeout keeps the same number, so a late reply still counts until the next question is
    // asked.
    if (_waiting && _waitingFor >= kRequestTimeout) {
        // No answer: treat it as "not ready" so the button does not hang.
        Answer(_request, false);
    }
    if (_waiting || !IsLoadingActive()) {
        _retryTimer = 0.0f;
        return;
    }
    _retryTimer += dt;
    if (_retryTimer >= kRetryInterval) {
        _retryTimer = 0.0f;
        UpdateButtonState();
    }
}

// The image's active flag is the only record of the loading state, so without loadingImage Update
// does not retry.
bool RewardedButton::IsLoadingActive() const { return loadingImage && loadingImage->gameObject()->activeSelf(); }

void RewardedButton::SetLoadingActive(bool value) {
    engine::Transform* t = button ? button->transform() : transform();
    // The loading image and ad icon may be among these children, so they are set after the loop,
    // which would otherwise switch them the wrong way.
    for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(!value);
    if (loadingImage) loadingImage->gameObject()->SetActive(value);
    if (adIconLoading) adIconLoading->SetActive(value);
    if (button) {
        if (auto* img = button->GetComponent<engine::Image>())
            img->SetSprite(value ? grayedOutButtonSprite : normalButtonSprite);
        button->SetInteractable(!value);
    }
}

void RewardedButton::SetInteractable(bool value) {
    if (button) button->SetInteractable(value);
}

void RewardedButton::OnButtonClicked() {
    const bool active = UpdateButtonState();
    // Tells whether the network is there, not whether an ad is: an immediate "not ready" still
    // raises true.
    ButtonClicked.Raise(active);
    if (GameVibrationManager* haptics = GameVibrationManager::Instance()) haptics->Vibrate(VibrationType::Success);
}

void PowerUpOfferRewardedButton::Initialize(const std::string& desc) {
    if (powerUpDescription) powerUpDescription->SetText(desc);
}

void ResourceOfferRewardedButton::Initialize(const engine::AssetRef<engine::Sprite>& resourceImageSprite,
                                             int resourceAmount) {
    if (resourceImage) resourceImage->SetSprite(resourceImageSprite);
    if (resourceAmountText) resourceAmountText->SetText(fmt::format("{}", resourceAmount));
}
