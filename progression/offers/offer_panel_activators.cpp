/*
 * Opens an offer pop-up for whoever steps into a spot's area and closes it when they leave. An
 * entry opens at once or arms a tween, and both ways end in the virtual
 * InteractionAreaEnterActions, where the base hides the markers and each kind fills and shows its
 * panel. The exit decides whether a rest begins: the area is switched off, and Update counts game
 * time until it is switched on again. The special-offer kind also listens to its panel between
 * opening and closing, and stores an acceptance under the current level, which Start reads to keep
 * a taken spot hidden.
 */
#include "progression/offers/offer_panel_activators.h"

#include "economy/areas/interaction_area.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "interface/panels/offers/power_up_offer_panel.h"
#include "interface/panels/offers/special_offer_panel.h"
#include "interface/panels/ui_manager.h"
#include "framework/levels/level_manager_base.h"
#include "world/records/planet_save_manager.h"

ENGINE_REGISTER_COMPONENT(StandartPowerUpPanelActivator);
ENGINE_REGISTER_COMPONENT(StandartSpecialOfferPanelActivator);

using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;

namespace {

// Without a level manager the level is 0. Start and OnSpecialOfferAccepted both take the level
// from here, so a record is looked up under the same key it was stored with.
int CurrentLevelId() {
    const auto* levels = Brindle::LevelManager::LevelManagerBase::Instance();
    return levels ? levels->CurrentLevelID() : 0;
}

}  // namespace

// ---- both kinds ----

void OfferPanelActivator::OnEnable() {
    if (auto* area = interactionArea.get())
        area->AddListeners(this, &OfferPanelActivator::OnAreaEntered, &OfferPanelActivator::OnAreaExited);
}

void OfferPanelActivator::OnDisable() {
    if (auto* area = interactionArea.get())
        area->RemoveListeners(this, &OfferPanelActivator::OnAreaEntered, &OfferPanelActivator::OnAreaExited);
    // The wait is stopped before the panel is closed; a tween left running could open the panel
    // for a spot that is already disabled.
    _delayWaitTween.Kill();
    ClosePanel();
}

void OfferPanelActivator::OnUserEnteredInteractionArea(engine::GameObject* user) {
    if (interactionDelay <= 0.0f) {
        InteractionAreaEnterActions(user);
        return;
    }
    // A repeated entry restarts the wait, so one delay at most is pending.
    _delayWaitTween.Kill();
    _waitingUser = user;
    _delayWaitTween = engine::Tween::DelayedCall(interactionDelay, this, &OfferPanelActivator::OnDelayOver)
                          .SetIgnoreTimeScale(true);
}

void OfferPanelActivator::OnDelayOver() { InteractionAreaEnterActions(_waitingUser.get()); }

void OfferPanelActivator::OnUserExitedInteractionArea(engine::GameObject*) {
    // Leaving before the panel could open starts no rest.
    const bool hadItsChance = interactionDelay <= 0.0f || !_delayWaitTween || !_delayWaitTween.IsPlaying();
    // hadItsChance is read before the tween is killed below, since a killed tween no longer tells
    // whether the wait had run out. With a delay of 0.5 s, leaving after 0.3 s finds it playing
    // and skips the rest; leaving after 0.6 s starts it.
    if (cooldownDuration > 0.0f && hadItsChance) {
        _isInCooldown = true;
        if (auto* area = interactionArea.get()) area->SetActive(false);
    }
    _delayWaitTween.Kill();
    _waitingUser = nullptr;
    ClosePanel();
}

void OfferPanelActivator::Update() {
    if (!_isInCooldown || cooldownDuration <= 0.0f) return;
    _cooldownTimer += engine::Time::deltaTime();
    if (cooldownDuration <= _cooldownTimer) {
        // Time beyond the limit is dropped, so the next rest counts from zero.
        _cooldownTimer = 0.0f;
        _isInCooldown = false;
        if (auto* area = interactionArea.get()) area->SetActive(true);
        ShowMarkers(true);
    }
}

void OfferPanelActivator::InteractionAreaEnterActions(engine::GameObject*) { ShowMarkers(false); }

void OfferPanelActivator::ShowMarkers(bool show) {
    if (auto* m = activatorIndicatorModel.get()) m->SetActive(show);
    if (auto* p = activatorParticleEffect.get()) p->SetActive(show);
}

// ---- the power-up spot ----

void StandartPowerUpPanelActivator::InteractionAreaEnterActions(engine::GameObject* user) {
    OfferPanelActivator::InteractionAreaEnterActions(user);
    if (auto* panel = UIManager::Get<PowerUpOfferPanel>(PanelType::PowerUpOffer)) panel->SetOfferedPowerUp(powerUpID);
    UIManager::Show(PanelType::PowerUpOffer, false);
    Brindle::EventManager::Get<PopUpPanelShown>().Execute();
}

void StandartPowerUpPanelActivator::ClosePanel() { UIManager::Close(PanelType::PowerUpOffer); }

// ---- the special-offer spot ----

void StandartSpecialOfferPanelActivator::Start() {
    if (showAgainAfterOfferAccepted) return;
    PlanetSaveManager* records = PlanetSaveManager::Instance();
    if (records && records->IsAcceptedSpecialOfferPanelActivatorIdExists(
                       CurrentLevelId(), std::string(engine::EnumName(specialOfferActivatorId))))
        gameObject()->SetActive(false);
}

void StandartSpecialOfferPanelActivator::InteractionAreaEnterActions(engine::GameObject* user) {
    OfferPanelActivator::InteractionAreaEnterActions(user);
    SpecialOfferPanel* panel = UIManager::Get<SpecialOfferPanel>(panelType);
    if (!panel) return;
    // An earlier subscription is removed first, so reopening without a close between does not make
    // one acceptance arrive twice.
    Unsubscribe();
    _currentOfferPanel = panel;
    panel->SpecialOfferAccepted.Add(this, &StandartSpecialOfferPanelActivator::OnSpecialOfferAccepted);
    panel->InitializeSpecialOfferPanel(specialOfferType, specialOfferActivatorId);
    UIManager::Show(panelType, false);
    Brindle::EventManager::Get<PopUpPanelShown>().Execute();
}

void StandartSpecialOfferPanelActivator::OnSpecialOfferAccepted() {
    if (showAgainAfterOfferAccepted) return;
    if (PlanetSaveManager* records = PlanetSaveManager::Instance())
        records->AddAcceptedSpecialOfferPanelActivatorId(CurrentLevelId(),
                                                         std::string(engine::EnumName(specialOfferActivatorId)));
    gameObject()->SetActive(false);
}

void StandartSpecialOfferPanelActivator::ClosePanel() {
    UIManager::Close(panelType);
    Unsubscribe();
}

void StandartSpecialOfferPanelActivator::Unsubscribe() {
    if (SpecialOfferPanel* panel = _currentOfferPanel.get())
        panel->SpecialOfferAccepted.Remove(this, &StandartSpecialOfferPanelActivator::OnSpecialOfferAccepted);
    _currentOfferPanel = nullptr;
}
