/*
 * Runs the revive offer from opening to a single outcome: a watched ad or a free revive, both
 * ending in DoReviveAction. A click on the rewarded button first asks whether an ad is ready, and
 * a yes leads on to the show. The callbacks of both steps carry the value _request had at the
 * click, and an answer is dropped once that counter has moved on. Opening, closing, timing out and
 * reviving all raise the counter, so a new path that ends a request must raise it too.
 */
#include "interface/panels/offers/player_revive_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "interface/panels/ui_manager.h"
#include "services/ads/game_advertisement_manager.h"
#include "services/analytics/game_event_manager.h"
#include "services/haptics/game_vibration_manager.h"

ENGINE_REGISTER_COMPONENT(PlayerRevivePanel);

namespace {

constexpr const char* kOfferId = "Revive";

}  // namespace

// Starts each opening with a fresh request number and no pending wait, so nothing carries over
// from an earlier one. The rewarded button is switched on later by the routine, after kShowDelay.
void PlayerRevivePanel::OnEnable() {
    if (auto* b = rewardedButton.get()) b->ButtonClicked.Add(this, &PlayerRevivePanel::OnRewardedButtonClicked);
    if (auto* b = getFreeButton.get()) {
        b->onClick.Add(this, &PlayerRevivePanel::OnGetFreeButtonClicked);
        b->SetInteractable(true);
    }
    ++_request;
    _waitingForAd = false;
    GameAdvertisementManager::Instance()->HasRewarded();
    StartRoutine(ShowRewardedButtonLater(this));
}

void PlayerRevivePanel::OnDisable() {
    if (auto* b = rewardedButton.get()) b->ButtonClicked.Remove(this, &PlayerRevivePanel::OnRewardedButtonClicked);
    if (auto* b = getFreeButton.get()) b->onClick.Remove(this, &PlayerRevivePanel::OnGetFreeButtonClicked);
    // Whatever the ad layer answers now belongs to a closed panel.
    ++_request;
    _waitingForAd = false;
}

engine::Routine PlayerRevivePanel::ShowRewardedButtonLater(engine::Ref<PlayerRevivePanel> self) {
    co_await engine::Seconds(kShowDelay);
    // The panel can be gone by the time the delay ends, so the reference is tested before any
    // member is touched.
    if (!self) co_return;
    if (RewardedButton* b = self->rewardedButton.get()) {
        b->gameObject()->SetActive(true);
        b->Rearm();
    }
}

void PlayerRevivePanel::Update() {
    if (!_waitingForAd) return;
    // Unscaled time keeps the timeout running while the game's time scale is zero.
    _waitingFor += engine::Time::unscaledDeltaTime();
    if (_waitingFor < kAdTimeout) return;
    // The ad layer never answered: the player may try again (or take the free revive).
    ++_request;
    GiveButtonBack();
}

void PlayerRevivePanel::OnGetFreeButtonClicked() {
    GameVibrationManager::Instance()->Vibrate(VibrationType::Success);
    DoReviveAction(false);
}

void PlayerRevivePanel::OnRewardedButtonClicked(bool) {
    if (auto* b = rewardedButton.get()) b->SetInteractable(false);
    // Gives this click its own number. On a first opening OnEnable makes it 1 and the click makes
    // it 2; a timeout then makes it 3, so a late answer carrying 2 no longer matches.
    const uint64_t request = ++_request;
    _waitingForAd = true;
    // Without this reset the time left from an earlier wait would shorten the new one.
    _waitingFor = 0.0f;
    engine::Ref<PlayerRevivePanel> self = this;
    GameAdvertisementManager::Instance()->HasRewarded(
        [self, request] {
            if (self) self->OnAdReady(request);
        },
        [self, request] {
            if (self) self->OnAdNotReady(request);
        });
}

void PlayerRevivePanel::OnAdReady(uint64_t request) {
    if (request != _request) return;
    // The readiness question is answered; the show itself answers when the ad ends, however long it runs.
    _waitingForAd = false;
    GameVibrationManager::Instance()->Vibrate(VibrationType::Success);
    engine::Ref<PlayerRevivePanel> self = this;
    // The show keeps the number of the click, so closing the panel during the ad also cancels its
    // result.
    GameAdvertisementManager::Instance()->ShowRewarded(
        [self, request] {
            if (self) self->OnAdWatched(request);
        },
        [self, request] {
            if (self) self->OnAdFailed(request);
        });
}

void PlayerRevivePanel::OnAdNotReady(uint64_t request) {
    if (request != _request) return;
    _waitingForAd = false;
    if (auto* b = rewardedButton.get()) b->UpdateButtonState();
}

void PlayerRevivePanel::OnAdWatched(uint64_t request) {
    if (request != _request) return;
    DoReviveAction(true);
}

void PlayerRevivePanel::OnAdFailed(uint64_t request) {
    // The counter stays as it is here; the next click takes a new number anyway.
    if (request != _request) return;
    if (auto* b = rewardedButton.get()) b->SetInteractable(true);
}

void PlayerRevivePanel::GiveButtonBack() {
    _waitingForAd = false;
    if (auto* b = rewardedButton.get()) b->Rearm();
}

void PlayerRevivePanel::DoReviveAction(bool withRewarded) {
    // One revive per opening, whichever answer comes first.
    if (!gameObject()->activeInHierarchy()) return;
    // Raised before the event and the close, so an ad answer still on its way after a free revive
    // finds a different number and cannot revive again.
    ++_request;
    _waitingForAd = false;
    if (withRewarded) {
        GameEventManager::Instance()->OfferAccepted(OfferType::SpecialOffer, kOfferId, true);
    } else {
        GameEventManager::Instance()->OfferDeclined(OfferType::SpecialOffer, kOfferId);
    }
    Brindle::EventManager::Get<ReviveButtonClicked>().Execute(withRewarded);
    Brindle::UIManager::UIManager::Close(Brindle::UIManager::PanelType::Revive);
}
