/*
 * Lets an offer be accepted through an ad or for free and tells the owner through
 * RewardedOfferAccepted, whose flag is true for a watched ad and false for a free click. The two
 * holder panels connect their buttons while enabled and share RunRewardedAd for the ad path; the
 * header only displays a picture and an amount. Nothing is granted here, so whoever listens to the
 * event has to hand out the reward. The Initialize methods fill in the content and can be called
 * again for a new offer.
 */
#include "interface/panels/offers/rewarded_offer_panels.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "progression/powerups/power_up_data.h"
#include "interface/widgets/rewarded_ad_flow.h"

ENGINE_REGISTER_COMPONENT(PowerUpOfferHolderPanel);
ENGINE_REGISTER_COMPONENT(ResourceOfferHolderPanel);
ENGINE_REGISTER_COMPONENT(ResourceRewardedOfferHeader);

// Passes a handler for the watched ad only, so no other outcome raises RewardedOfferAccepted.
void RewardedOfferPanel::RunRewardedAd() { ShowRewardedQuietlyFor(this, &RewardedOfferPanel::OnAdWatched); }

void RewardedOfferPanel::OnAdWatched() { RewardedOfferAccepted.Raise(true); }

// ---- power-up ----

std::string PowerUpOfferHolderPanel::DurationText(float duration) {
    // Zero and negative durations both mean no time limit; 7.5 gives "For 7.5sec." instead.
    if (duration <= 0.0f) return "Permanent";
    return fmt::format("For {}sec.", duration);
}

void PowerUpOfferHolderPanel::OnEnable() {
    if (auto* b = rewardedButton.get()) b->ButtonClicked.Add(this, &PowerUpOfferHolderPanel::OnRewardedButtonClicked);
    if (auto* b = getFreeButton.get()) b->onClick.Add(this, &PowerUpOfferHolderPanel::OnGetFreeButtonClicked);
}

void PowerUpOfferHolderPanel::OnDisable() {
    if (auto* b = rewardedButton.get()) b->ButtonClicked.Remove(this, &PowerUpOfferHolderPanel::OnRewardedButtonClicked);
    if (auto* b = getFreeButton.get()) b->onClick.Remove(this, &PowerUpOfferHolderPanel::OnGetFreeButtonClicked);
}

// Fills in the texts and leaves at most one of the two buttons visible.
void PowerUpOfferHolderPanel::Initialize(const PowerUpData& puData, bool isFree) {
    if (auto* t = descText.get()) t->SetText(puData.GetDescription());
    if (auto* t = durationText.get()) t->SetText(DurationText(puData.duration));
    engine::GameObject* rewarded = rewardedButton ? rewardedButton->gameObject() : nullptr;
    engine::GameObject* free = getFreeButton ? getFreeButton->gameObject() : nullptr;
    // Both buttons are hidden first, so a repeated call cannot leave the one from the previous
    // offer showing. If isFree is true but there is no free button, neither is shown.
    if (rewarded) rewarded->SetActive(false);
    if (free) free->SetActive(false);
    if (isFree && free) free->SetActive(true);
    if (!isFree && rewarded) rewarded->SetActive(true);
}

void PowerUpOfferHolderPanel::OnGetFreeButtonClicked() { RewardedOfferAccepted.Raise(false); }

void PowerUpOfferHolderPanel::OnRewardedButtonClicked(bool success) {
    // The flag comes from the button's click event; a click that reports false starts no ad and
    // raises nothing.
    if (success) RunRewardedAd();
}

// ---- resource ----

void ResourceOfferHolderPanel::OnEnable() {
    if (auto* b = rewardedButton.get()) {
        b->UpdateButtonState();
        b->ButtonClicked.Add(this, &ResourceOfferHolderPanel::OnRwButtonClicked);
    }
}

void ResourceOfferHolderPanel::OnDisable() {
    if (auto* b = rewardedButton.get()) b->ButtonClicked.Remove(this, &ResourceOfferHolderPanel::OnRwButtonClicked);
}

void ResourceOfferHolderPanel::Initialize(const engine::AssetRef<engine::Sprite>& resourceImageSprite,
                                          int resourceAmount) {
    ResourceOfferRewardedButton* b = rewardedButton.get();
    // The picture and amount are both shown on the button itself, so without it there is nothing
    // to fill in.
    if (!b) return;
    // With a sprite the button takes picture and amount together; without one only the amount text
    // changes, so 50 is shown as "50" beside the existing icon.
    if (resourceImageSprite) {
        b->Initialize(resourceImageSprite, resourceAmount);
    } else if (auto* t = b->resourceAmountText.get()) {
        // A type without a sprite of its own keeps the icon the panel was made with.
        t->SetText(fmt::format("{}", resourceAmount));
    }
}

void ResourceOfferHolderPanel::OnRwButtonClicked(bool success) {
    if (success) RunRewardedAd();
}

// ---- header ----

void ResourceRewardedOfferHeader::Initialize(const engine::AssetRef<engine::Sprite>& resourceImageSprite,
                                             int resourceAmount) {
    // A type without a sprite of its own keeps the icon the header was made with.
    if (auto* i = resourceImage.get(); i && resourceImageSprite) i->SetSprite(resourceImageSprite);
    // The amount is written even when the sprite is empty, so the number follows the current offer
    // while the icon may stay.
    if (auto* t = resourceAmountText.get()) t->SetText(fmt::format("{}", resourceAmount));
}
