#pragma once

#include <memory>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "interface/widgets/rewarded_button.h"

struct PowerUpData;

// The small world-space panel of an offer standing on a planet. It only runs the ad (or the free
// choice) and tells its offer, which grants.
class RewardedOfferPanel : public engine::Component {
public:
    // True when an ad was watched.
    engine::Event<bool> RewardedOfferAccepted;

protected:
    // Asks for an ad and tells the offer when it was watched; not ready and failure do nothing.
    void RunRewardedAd();

private:
    void OnAdWatched();
};

class PowerUpOfferHolderPanel : public RewardedOfferPanel {
public:
    engine::Ref<engine::Text> descText;
    engine::Ref<engine::Text> durationText;
    engine::Ref<RewardedButton> rewardedButton;
    engine::Ref<engine::Button> getFreeButton;

    static void Describe(engine::Settings<PowerUpOfferHolderPanel>& s) {
        s.Field("descText", &PowerUpOfferHolderPanel::descText);
        s.Field("durationText", &PowerUpOfferHolderPanel::durationText);
        s.Field("rewardedButton", &PowerUpOfferHolderPanel::rewardedButton);
        s.Field("getFreeButton", &PowerUpOfferHolderPanel::getFreeButton);
    }

    // "Permanent" for no running time, else "For {0}sec.".
    static std::string DurationText(float duration);

    void Initialize(const PowerUpData& puData, bool isFree);
    void OnGetFreeButtonClicked();
    void OnRewardedButtonClicked(bool success);

    void OnEnable() override;
    void OnDisable() override;
};

class ResourceOfferHolderPanel : public RewardedOfferPanel {
public:
    engine::Ref<ResourceOfferRewardedButton> rewardedButton;

    static void Describe(engine::Settings<ResourceOfferHolderPanel>& s) {
        s.Field("rewardedButton", &ResourceOfferHolderPanel::rewardedButton);
    }

    void Initialize(const engine::AssetRef<engine::Sprite>& resourceImageSprite, int resourceAmount);
    void OnRwButtonClicked(bool success);

    void OnEnable() override;
    void OnDisable() override;
};

// The floating label of an offer while nobody stands in its area.
class RewardedOfferHeader : public engine::Component {};

class ResourceRewardedOfferHeader : public RewardedOfferHeader {
public:
    engine::Ref<engine::Image> resourceImage;
    engine::Ref<engine::Text> resourceAmountText;

    static void Describe(engine::Settings<ResourceRewardedOfferHeader>& s) {
        s.Field("resourceImage", &ResourceRewardedOfferHeader::resourceImage);
        s.Field("resourceAmountText", &ResourceRewardedOfferHeader::resourceAmountText);
    }

    void Initialize(const engine::AssetRef<engine::Sprite>& resourceImageSprite, int resourceAmount);
};
