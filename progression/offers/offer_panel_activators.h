#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "interface/panels/panel_type.h"
#include "progression/offers/special_offer_data.h"
#include "progression/powerups/power_up_id.h"

class InteractionArea;
class SpecialOfferPanel;

// A spot on the planet that opens a pop-up panel a moment after the player steps in, closes it when
// the player steps out, and then rests for cooldownDuration before it can open it again. The delay
// runs on real time, the rest on game time.
class OfferPanelActivator : public engine::Component {
public:
    engine::Ref<InteractionArea> interactionArea;
    // Seconds of rest after a visit; 0 or less: none.
    float cooldownDuration = 10.0f;
    // Seconds between stepping in and the panel opening; 0 or less: at once.
    float interactionDelay = 0.5f;
    // Shown while the spot is ready.
    engine::Ref<engine::GameObject> activatorIndicatorModel;
    engine::Ref<engine::GameObject> activatorParticleEffect;

    static void Describe(engine::Settings<OfferPanelActivator>& s) {
        s.Field("interactionArea", &OfferPanelActivator::interactionArea);
        s.Field("cooldownDuration", &OfferPanelActivator::cooldownDuration);
        s.Field("interactionDelay", &OfferPanelActivator::interactionDelay);
        s.Field("activatorIndicatorModel", &OfferPanelActivator::activatorIndicatorModel);
        s.Field("activatorParticleEffect", &OfferPanelActivator::activatorParticleEffect);
    }

    bool IsInCooldown() const { return _isInCooldown; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

protected:
    virtual void OnUserEnteredInteractionArea(engine::GameObject* user);
    virtual void OnUserExitedInteractionArea(engine::GameObject* user);
    // The base part hides the markers; each kind then opens its panel.
    virtual void InteractionAreaEnterActions(engine::GameObject* user);
    virtual void ClosePanel() = 0;

private:
    void OnAreaEntered(engine::GameObject* user) { OnUserEnteredInteractionArea(user); }
    void OnAreaExited(engine::GameObject* user) { OnUserExitedInteractionArea(user); }
    void OnDelayOver();
    void ShowMarkers(bool show);

    bool _isInCooldown = false;
    float _cooldownTimer = 0.0f;
    engine::Tween _delayWaitTween;
    engine::Ref<engine::GameObject> _waitingUser;
};

// Opens the power-up offer panel for one power-up.
class PowerUpPanelActivator : public OfferPanelActivator {
public:
    PowerUpID powerUpID = PowerUpID::UnlimitedBagCapacity;

    static void Describe(engine::Settings<PowerUpPanelActivator>& s) {
        s.Inherit<OfferPanelActivator>();
        s.Field("powerUpID", &PowerUpPanelActivator::powerUpID);
    }
};

class StandartPowerUpPanelActivator : public PowerUpPanelActivator {
public:
    static void Describe(engine::Settings<StandartPowerUpPanelActivator>& s) { s.Inherit<PowerUpPanelActivator>(); }

protected:
    void InteractionAreaEnterActions(engine::GameObject* user) override;
    void ClosePanel() override;
};

// Opens a special-offer panel of a kind.
class SpecialOfferPanelActivator : public OfferPanelActivator {
public:
    SpecialOfferType specialOfferType = SpecialOfferType::Money;
    Brindle::UIManager::PanelType panelType = Brindle::UIManager::PanelType::MoneySpecialOffer;

    static void Describe(engine::Settings<SpecialOfferPanelActivator>& s) {
        s.Inherit<OfferPanelActivator>();
        s.Field("specialOfferType", &SpecialOfferPanelActivator::specialOfferType);
        s.Field("panelType", &SpecialOfferPanelActivator::panelType);
    }
};

// A special-offer spot with an id on its planet; it may vanish there for good once its offer is taken.
class StandartSpecialOfferPanelActivator : public SpecialOfferPanelActivator {
public:
    SpecialOfferActivatorId specialOfferActivatorId = SpecialOfferActivatorId::None;
    bool showAgainAfterOfferAccepted = true;

    static void Describe(engine::Settings<StandartSpecialOfferPanelActivator>& s) {
        s.Inherit<SpecialOfferPanelActivator>();
        s.Field("specialOfferActivatorId", &StandartSpecialOfferPanelActivator::specialOfferActivatorId);
        s.Field("showAgainAfterOfferAccepted", &StandartSpecialOfferPanelActivator::showAgainAfterOfferAccepted);
    }

    void Start() override;

protected:
    void InteractionAreaEnterActions(engine::GameObject* user) override;
    void ClosePanel() override;

private:
    void OnSpecialOfferAccepted();
    void Unsubscribe();

    engine::Ref<SpecialOfferPanel> _currentOfferPanel;
};
