/*
 * Shows the offer for the power-up held in _powerUpID and turns the player's choice into events,
 * analytics and a close. OnEnable looks up the record, fills in the picture and text, and picks
 * either the ad button or the free one. A free click and a watched ad both end in
 * DoPowerUpActivationActions, while a refusal only reports and closes. The id has to be set before
 * the panel is enabled, because OnEnable reads it at once.
 */
#include "interface/panels/offers/power_up_offer_panel.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "interface/panels/ui_manager.h"
#include "progression/powerups/power_ups_controller.h"
#include "progression/powerups/power_ups_data_manager.h"
#include "interface/widgets/rewarded_ad_flow.h"
#include "services/ads/game_advertisement_manager.h"
#include "services/analytics/game_event_manager.h"
#include "services/haptics/game_vibration_manager.h"

ENGINE_REGISTER_COMPONENT(PowerUpOfferPanel);

namespace {

// Gives null both when there is no catalogue and when the catalogue returns no record, so callers
// need only one check.
std::shared_ptr<PowerUpData> RecordOf(PowerUpID id) {
    const PowerUpsDataManager* catalogue = PowerUpsDataManager::Instance();
    return catalogue ? catalogue->GetPowerUpDataByPowerUpID(id) : nullptr;
}

std::string IdOf(PowerUpID id) { return std::string(engine::EnumName(id)); }

}  // namespace

void PowerUpOfferPanel::OnEnable() {
    // Raised before the record is looked up, so it goes out even for an id without a record; the
    // early exit below raises the closed event to match it.
    Brindle::EventManager::Get<PowerUpOfferPanelOpened>().Execute(_powerUpID);
    if (auto* b = rewardedButton.get()) b->ButtonClicked.Add(this, &PowerUpOfferPanel::OnRewardedButtonClicked);
    if (auto* b = getFreeButton.get()) b->onClick.Add(this, &PowerUpOfferPanel::OnGetFreeButtonClicked);
    if (auto* b = noThanksButton.get()) b->onClick.Add(this, &PowerUpOfferPanel::OnNoThanksButtonClicked);
    GameAdvertisementManager::Instance()->HasRewarded();
    // The panel may have last been open with the free button showing, so each opening goes back to
    // the ad button before deciding again.
    if (auto* b = rewardedButton.get()) {
        b->gameObject()->SetActive(true);
        b->Rearm();
    }
    if (auto* b = getFreeButton.get()) b->gameObject()->SetActive(false);

    const std::shared_ptr<PowerUpData> record = RecordOf(_powerUpID);
    // Without a record there is nothing to describe or grant, so the panel closes and the offer is
    // not reported as shown.
    if (!record) {
        Close();
        Brindle::EventManager::Get<PowerUpOfferPanelClosed>().Execute();
        return;
    }
    if (auto* i = powerUpImage.get()) i->SetSprite(record->icon);
    if (auto* t = powerUpDescriptionText.get()) t->SetText(record->GetDescription());
    const PowerUpsController* controller = PowerUpsController::Instance();
    // The free button needs three things: the button exists, the record allows a free first use,
    // and the power-up is not known as activated. A missing controller counts as not activated, so
    // a record with the flag set is then offered free; with the flag set and the id already
    // activated, the ad button stays.
    if (getFreeButton && record->isFreeForFirstUsage && !(controller && controller->IsPowerUpActivated(_powerUpID))) {
        if (auto* b = rewardedButton.get()) b->gameObject()->SetActive(false);
        getFreeButton->gameObject()->SetActive(true);
    }
    GameEventManager::Instance()->OfferPopUpShown(OfferType::PowerUp, IdOf(_powerUpID));
}

void PowerUpOfferPanel::OnDisable() {
    if (auto* b = rewardedButton.get()) b->ButtonClicked.Remove(this, &PowerUpOfferPanel::OnRewardedButtonClicked);
    if (auto* b = getFreeButton.get()) b->onClick.Remove(this, &PowerUpOfferPanel::OnGetFreeButtonClicked);
    if (auto* b = noThanksButton.get()) b->onClick.Remove(this, &PowerUpOfferPanel::OnNoThanksButtonClicked);
}

void PowerUpOfferPanel::OnGetFreeButtonClicked() {
    GameVibrationManager::Instance()->Vibrate(VibrationType::Success);
    DoPowerUpActivationActions(false);
}

void PowerUpOfferPanel::OnRewardedButtonClicked(bool isButtonActive) {
    // An inactive button only brings up the warning; no ad is requested and the button is left as
    // it was.
    if (!isButtonActive) {
        ShowWarning();
        return;
    }
    if (auto* b = rewardedButton.get()) b->SetInteractable(false);
    // The button stays disabled while the request runs; the not-ready and failed handlers enable
    // it again, and a watched ad closes the panel instead.
    ShowRewardedFor(this, &PowerUpOfferPanel::OnAdWatched, &PowerUpOfferPanel::OnAdNotReady, &PowerUpOfferPanel::OnAdFailed);
}

void PowerUpOfferPanel::OnAdWatched() {
    // The player left the spot while the ad ran: the spot closed the panel and nothing is owed.
    if (!gameObject()->activeInHierarchy()) return;
    DoPowerUpActivationActions(true);
}

void PowerUpOfferPanel::OnAdFailed() {
    if (auto* b = rewardedButton.get()) b->SetInteractable(true);
}

// Differs from OnAdFailed in showing the warning as well, since here no ad was there to play.
void PowerUpOfferPanel::OnAdNotReady() {
    ShowWarning();
    if (auto* b = rewardedButton.get()) b->SetInteractable(true);
}

void PowerUpOfferPanel::ShowWarning() {
    if (auto* w = warningText.get()) w->ShowWarningText();
}

void PowerUpOfferPanel::DoPowerUpActivationActions(bool withRewarded) {
    const std::shared_ptr<PowerUpData> record = RecordOf(_powerUpID);
    // The record supplies the duration sent with PowerUpCollected, so without one nothing is
    // reported, granted or closed.
    if (!record) return;
    GameEventManager::Instance()->OfferPopUpAccepted(OfferType::PowerUp, IdOf(_powerUpID), withRewarded);
    Brindle::EventManager::Get<PowerUpCollected>().Execute(_powerUpID, record->duration);
    Brindle::EventManager::Get<PowerUpOfferPanelClosed>().Execute();
    // Done for ad and free activations alike. OnEnable asks this same controller whether the id
    // was activated when it decides on the free button.
    if (auto* controller = PowerUpsController::Instance()) controller->AddActivatedPowerUpId(_powerUpID);
    Close();
}

void PowerUpOfferPanel::OnNoThanksButtonClicked() {
    GameVibrationManager::Instance()->Vibrate(VibrationType::LightImpact);
    GameEventManager::Instance()->OfferPopUpDeclined(OfferType::PowerUp, IdOf(_powerUpID));
    Brindle::EventManager::Get<PowerUpOfferPanelClosed>().Execute();
    Close();
}

void PowerUpOfferPanel::Close() { Brindle::UIManager::UIManager::Close(Brindle::UIManager::PanelType::PowerUpOffer); }
