#pragma once

#include <memory>
#include <string>
#include <vector>

#include "actors/player/backpacks/back_pack_type.h"
#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "interface/panels/offers/rewarded_offer_panels.h"
#include "progression/powerups/power_up_data.h"
#include "progression/powerups/power_up_id.h"
#include "services/analytics/game_event_manager.h"

class InteractionArea;
class ObjectSaveData;
class SavableObject;

// Something standing on a planet that gives the player a reward for a watched ad: it opens a small
// panel while the player stands in its area, shrinks away when taken, and grows back after
// regenDuration. Whether it was ever taken is kept in its savable record ("isCollected").
class RewardedOfferHolder : public engine::Component {
public:
    static constexpr const char* kIsCollectedKey = "isCollected";
    static constexpr float kScaleDuration = 0.25f;

    OfferType offerType = OfferType::ResourcePile;
    int offerId = 0;
    engine::Ref<InteractionArea> interactionArea;
    // Seconds from acceptance to return; 0 or less: never returns.
    float regenDuration = 120.0f;

    static void Describe(engine::Settings<RewardedOfferHolder>& s) {
        s.Field("offerType", &RewardedOfferHolder::offerType);
        s.Field("offerId", &RewardedOfferHolder::offerId);
        s.Field("interactionArea", &RewardedOfferHolder::interactionArea);
        s.Field("regenDuration", &RewardedOfferHolder::regenDuration);
    }

    bool IsCollected() const { return isCollected; }
    engine::GameObject* OfferCollector() const { return offerCollector.get(); }
    float RegenTimer() const { return _regenTimer; }
    void SetId(int id) { offerId = id; }

    // Grants the offer; withRw tells whether an ad was watched. Ignored while already taken.
    virtual void OfferAccepted(bool withRw);
    // Brings the offer back.
    virtual void Regen();
    void Save();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

protected:
    virtual void Initialize() = 0;
    virtual void OnUserEnteredInteractionArea(engine::GameObject* user);
    virtual void OnUserExitedInteractionArea(engine::GameObject* user);
    // The base part of an acceptance, run last by every kind.
    void CompleteAcceptance();
    // "{member}_{offerId}".
    template <class E>
    std::string OfferAnalyticsId(E member) const {
        return fmt::format("{}_{}", engine::EnumName(member), offerId);
    }
    void SetAreaActive(bool value);

    engine::Ref<SavableObject> _savableObject;
    bool isCollected = false;
    engine::Ref<engine::GameObject> offerCollector;
    float _regenTimer = 0.0f;

private:
    void OnLoading(std::shared_ptr<ObjectSaveData> record);
    void OnAreaEntered(engine::GameObject* user) { OnUserEnteredInteractionArea(user); }
    void OnAreaExited(engine::GameObject* user) { OnUserExitedInteractionArea(user); }
    void ShrinkDone();
    void GrowDone();

    engine::Tween _scaleTween;
};

// A pile of a resource for an ad.
class ResourceRewardedOfferHolder : public RewardedOfferHolder {
public:
    ResourceType resourceType = ResourceType::Money;
    int resourceAmount = 10;
    engine::Ref<ResourceRewardedOfferHeader> header;
    engine::Ref<ResourceOfferHolderPanel> panel;

    static void Describe(engine::Settings<ResourceRewardedOfferHolder>& s) {
        s.Inherit<RewardedOfferHolder>();
        s.Field("resourceType", &ResourceRewardedOfferHolder::resourceType);
        s.Field("resourceAmount", &ResourceRewardedOfferHolder::resourceAmount);
        s.Field("header", &ResourceRewardedOfferHolder::header);
        s.Field("panel", &ResourceRewardedOfferHolder::panel);
    }

    void OfferAccepted(bool withRw) override;
    void Regen() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void Initialize() override;
    void OnUserEnteredInteractionArea(engine::GameObject* user) override;
    void OnUserExitedInteractionArea(engine::GameObject* user) override;

private:
    void OnPanelAccepted(bool withRw) { OfferAccepted(withRw); }
    void ShowPanel(bool show);
    void ShowHeader(bool show);
};

// A power-up for an ad, or free on its first use when the catalogue says so.
class PowerUpRewardedOfferHolder : public RewardedOfferHolder {
public:
    PowerUpID powerUpID = PowerUpID::UnlimitedBagCapacity;
    engine::Ref<PowerUpOfferHolderPanel> panel;
    // No panel: the ad starts as soon as the player steps in.
    bool activateImmediately = false;
    engine::Ref<engine::GameObject> powerUpItemPrefab;

    static void Describe(engine::Settings<PowerUpRewardedOfferHolder>& s) {
        s.Inherit<RewardedOfferHolder>();
        s.Field("powerUpID", &PowerUpRewardedOfferHolder::powerUpID);
        s.Field("panel", &PowerUpRewardedOfferHolder::panel);
        s.Field("activateImmediately", &PowerUpRewardedOfferHolder::activateImmediately);
        s.Field("powerUpItemPrefab", &PowerUpRewardedOfferHolder::powerUpItemPrefab);
    }

    PowerUpRewardedOfferHolder() { offerType = OfferType::PowerUp; }

    const std::shared_ptr<PowerUpData>& GetPowerUpData() const { return powerUpData; }
    void OfferAccepted(bool withRw) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void Initialize() override;
    void OnUserEnteredInteractionArea(engine::GameObject* user) override;
    void OnUserExitedInteractionArea(engine::GameObject* user) override;
    // The power-up offer's own part of an acceptance: report, grant, hide, base.
    void AcceptPowerUp(bool withRw);
    void GrantPowerUp();
    void ShowPanel(bool show);

    std::shared_ptr<PowerUpData> powerUpData;

private:
    void OnPanelAccepted(bool withRw) { OfferAccepted(withRw); }
    void OnImmediateAdWatched();
};

// A bigger backpack for an ad: a bag-capacity power-up whose backpack model cycles through a list.
class BagUpgradeRewardedOfferHolder : public PowerUpRewardedOfferHolder {
public:
    std::vector<BackPackType> backpackTypeOrdered;
    engine::Ref<engine::GameObject> backPackObject;
    engine::Ref<engine::Text> _bagNameTmp;

    static void Describe(engine::Settings<BagUpgradeRewardedOfferHolder>& s) {
        s.Inherit<PowerUpRewardedOfferHolder>();
        s.Field("backpackTypeOrdered", &BagUpgradeRewardedOfferHolder::backpackTypeOrdered);
        s.Field("backPackObject", &BagUpgradeRewardedOfferHolder::backPackObject);
        s.Field("bagNameTmp", &BagUpgradeRewardedOfferHolder::_bagNameTmp);
    }

    BackPackType CurrentBackPackType() const { return _currentBackPackType; }
    void SetBackPackOffer();
    void OfferAccepted(bool withRw) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void Initialize() override;

private:
    void OnBackPackChanged(BackPackType) { SetBackPackOffer(); }

    BackPackType _currentBackPackType = BackPackType::Normal;
    engine::Tween _backPackRotation;
};
