/*
 * Runs a pop-up that trades a watched ad for an offer. Opening it attaches the buttons and
 * announces the offer, a press on the rewarded button asks for an ad, and the ad's answer either
 * pays and closes the panel or makes the button usable again. What is paid is left to the virtual
 * SpecialOfferAcceptedActions, which the money panel fills with the offer its initializer looked
 * up. InitializeSpecialOfferPanel has to run before the panel is activated, because OnEnable
 * already reports the offer's type.
 */
#include "interface/panels/offers/special_offer_panel.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/levels/level_manager_base.h"
#include "interface/panels/ui_manager.h"
#include "interface/widgets/rewarded_ad_flow.h"
#include "services/ads/game_advertisement_manager.h"
#include "services/analytics/game_event_manager.h"
#include "services/haptics/game_vibration_manager.h"

ENGINE_REGISTER_COMPONENT(MoneySpecialOfferPanel);

void SpecialOfferPanel::InitializeSpecialOfferPanel(SpecialOfferType type, SpecialOfferActivatorId offerActivatorId) {
    specialOfferType = type;
    specialOfferActivatorId = offerActivatorId;
}

void SpecialOfferPanel::OnEnable() {
    // Every opening starts unpaid, so the same panel object can pay again the next time it is
    // shown.
    _paid = false;
    Brindle::EventManager::Get<SpecialOfferPanelOpened>().Execute(specialOfferType);
    if (auto* b = rewardedButton.get()) b->ButtonClicked.Add(this, &SpecialOfferPanel::OnRewardedButtonClicked);
    if (auto* b = noThanksButton.get()) b->onClick.Add(this, &SpecialOfferPanel::OnNoThanksButtonClicked);
    // The answer is dropped: the call is made so that an ad starts loading before the player
    // presses the button.
    GameAdvertisementManager::Instance()->HasRewarded();
    if (auto* b = rewardedButton.get()) {
        b->gameObject()->SetActive(true);
        b->Rearm();
    }
    GameEventManager::Instance()->OfferPopUpShown(OfferType::SpecialOffer,
                                                  std::string(engine::EnumName(specialOfferType)));
}

// Removes what OnEnable added; otherwise a reopened panel could answer one press more than once.
void SpecialOfferPanel::OnDisable() {
    if (auto* b = rewardedButton.get()) b->ButtonClicked.Remove(this, &SpecialOfferPanel::OnRewardedButtonClicked);
    if (auto* b = noThanksButton.get()) b->onClick.Remove(this, &SpecialOfferPanel::OnNoThanksButtonClicked);
}

void SpecialOfferPanel::OnNoThanksButtonClicked() {
    GameVibrationManager::Instance()->Vibrate(VibrationType::LightImpact);
    GameEventManager::Instance()->OfferPopUpDeclined(OfferType::SpecialOffer,
                                                     std::string(engine::EnumName(specialOfferType)));
    Brindle::EventManager::Get<SpecialOfferPanelClosed>().Execute();
    Brindle::UIManager::UIManager::Close(panelType);
}

void SpecialOfferPanel::OnRewardedButtonClicked(bool isButtonActive) {
    if (!isButtonActive) {
        ShowWarning();
        return;
    }
    // Blocks a second request while the ad is pending. A failed or unready ad gives the button
    // back, and a paid one closes the panel, so the next OnEnable rearms it.
    if (auto* b = rewardedButton.get()) b->SetInteractable(false);
    ShowRewardedFor(this, &SpecialOfferPanel::OnAdWatched, &SpecialOfferPanel::OnAdNotReady, &SpecialOfferPanel::OnAdFailed);
}

void SpecialOfferPanel::OnAdWatched() {
    // Paid once per opening; an ad that ends after the panel was closed pays nothing.
    if (_paid || !gameObject()->activeInHierarchy()) return;
    // Set before the grant and the events, so a repeated answer that arrives while they run is
    // already stopped by the check above.
    _paid = true;
    SpecialOfferAcceptedActions();
    SpecialOfferAccepted.Raise();
    GameEventManager::Instance()->OfferPopUpAccepted(OfferType::SpecialOffer,
                                                     std::string(engine::EnumName(specialOfferType)), true);
    Brindle::EventManager::Get<SpecialOfferPanelClosed>().Execute();
    Brindle::UIManager::UIManager::Close(panelType);
}

void SpecialOfferPanel::OnAdFailed() {
    if (auto* b = rewardedButton.get()) b->Rearm();
}

void SpecialOfferPanel::OnAdNotReady() {
    ShowWarning();
    if (auto* b = rewardedButton.get()) b->SetInteractable(true);
}

void SpecialOfferPanel::ShowWarning() {
    if (auto* w = warningText.get()) w->ShowWarningText();
}

// The lookup asks for Money whatever type the caller passed. Without a level manager planet 0 is
// used, and without a catalogue an offer of 0 stands in.
void MoneySpecialOfferPanel::InitializeSpecialOfferPanel(SpecialOfferType type,
                                                         SpecialOfferActivatorId offerActivatorId) {
    SpecialOfferPanel::InitializeSpecialOfferPanel(type, offerActivatorId);
    const auto* levels = Brindle::LevelManager::LevelManagerBase::Instance();
    const int planetId = levels ? levels->CurrentLevelID() : 0;
    const SpecialOfferDataManager* catalogue = SpecialOfferDataManager::Instance();
    offerData = catalogue ? catalogue->GetSpecialOfferDataForSpecialOfferPanelActivator(planetId, offerActivatorId,
                                                                                        SpecialOfferType::Money)
                          : std::make_shared<MoneySpecialOfferData>(0);
    // The cast gives null for an empty offer or one of another kind, and the text then shows 0. An
    // amount of 250 reads "GET MONEY +250".
    const auto* money = dynamic_cast<const MoneySpecialOfferData*>(offerData.get());
    if (auto* t = descriptionText.get())
        t->SetText(fmt::format(fmt::runtime(kDescriptionFormat), money ? money->offerAmount : 0));
}

// Grants the very offer whose amount was put in the description, with no new lookup after the ad.
void MoneySpecialOfferPanel::SpecialOfferAcceptedActions() {
    const auto* money = dynamic_cast<const MoneySpecialOfferData*>(offerData.get());
    if (!money) return;
    if (auto* catalogue = SpecialOfferDataManager::Instance()) catalogue->MoneyOfferAccepted(*money);
}
