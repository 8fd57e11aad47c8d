#pragma once

#include "engine/core/asset_ref.h"
#include "engine/core/event.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "interface/widgets/button_with_texts.h"

// A button that costs a watched ad. It shows a loading look while no ad can be had and tells its owner
// it was pressed; the owner then asks for the ad and grants on success.
//
// It never stays stuck: a readiness request that gets no answer in kRequestTimeout counts as "not
// ready", and while it shows the loading look it asks again every kRetryInterval (real time).
class RewardedButton : public Brindle::UIManager::Utilities::ButtonWithTexts {
public:
    static constexpr float kRequestTimeout = 10.0f;
    static constexpr float kRetryInterval = 2.0f;

    engine::Ref<engine::Image> loadingImage;
    engine::Ref<engine::GameObject> adIconLoading;
    engine::AssetRef<engine::Sprite> normalButtonSprite;
    engine::AssetRef<engine::Sprite> grayedOutButtonSprite;

    static void Describe(engine::Settings<RewardedButton>& s) {
        s.Inherit<Brindle::UIManager::Utilities::ButtonWithTexts>();
        s.Field("loadingImage", &RewardedButton::loadingImage);
        s.Field("adIconLoading", &RewardedButton::adIconLoading);
        s.Field("normalButtonSprite", &RewardedButton::normalButtonSprite);
        s.Field("grayedOutButtonSprite", &RewardedButton::grayedOutButtonSprite);
    }

    // False when the device has no network, else true whether or not an ad is ready.
    engine::Event<bool> ButtonClicked;

    // Offline: the loading look and false. Online: asks whether an ad is ready (the answer sets the look)
    // and gives true.
    bool UpdateButtonState();
    // Interactable, with its look asked for anew (the loading look while no ad is ready).
    void Rearm();
    bool IsLoadingActive() const;
    void SetLoadingActive(bool value);
    void SetInteractable(bool value);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnButtonClicked();
    void Answer(uint64_t request, bool ready);

    uint64_t _request = 0;          // the latest readiness request
    bool _waiting = false;          // it has had no answer yet
    float _waitingFor = 0.0f;       // seconds of real time
    float _retryTimer = 0.0f;
};

// A rewarded button that offers a power-up, with its description.
class PowerUpOfferRewardedButton : public RewardedButton {
public:
    engine::Ref<engine::Text> powerUpDescription;

    static void Describe(engine::Settings<PowerUpOfferRewardedButton>& s) {
        s.Inherit<RewardedButton>();
        s.Field("powerUpDescription", &PowerUpOfferRewardedButton::powerUpDescription);
    }

    void Initialize(const std::string& desc);
};

// A rewarded button that offers an amount of a resource.
class ResourceOfferRewardedButton : public RewardedButton {
public:
    engine::Ref<engine::Image> resourceImage;
    engine::Ref<engine::Text> resourceAmountText;

    static void Describe(engine::Settings<ResourceOfferRewardedButton>& s) {
        s.Inherit<RewardedButton>();
        s.Field("resourceImage", &ResourceOfferRewardedButton::resourceImage);
        s.Field("resourceAmountText", &ResourceOfferRewardedButton::resourceAmountText);
    }

    void Initialize(const engine::AssetRef<engine::Sprite>& resourceImageSprite, int resourceAmount);
};
