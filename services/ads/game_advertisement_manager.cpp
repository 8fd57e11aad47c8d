/*
 * Turns readiness questions and rewarded shows into calls on Tessera and hands the answers back to
 * the callers. HasRewarded queues its callbacks in a shared list and asks; the first answer to
 * arrive empties the whole list. A finished show, earned or failed, asks again and is reported
 * before the caller's own callback runs.
 */
#include "services/ads/game_advertisement_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "services/analytics/game_event_manager.h"
#include "services/remote_config/game_data_manager.h"
#include "services/tessera/tessera.h"

ENGINE_REGISTER_COMPONENT(GameAdvertisementManager);

namespace {

engine::Ref<GameAdvertisementManager>& Live() {
    static engine::Ref<GameAdvertisementManager> instance;
    return instance;
}

}  // namespace

GameAdvertisementManager* GameAdvertisementManager::Instance() {
    if (GameAdvertisementManager* live = Live().get()) return live;
    // The stand-by has a readiness list of its own, so answers for it never serve callers who
    // asked a manager from the scene.
    static GameAdvertisementManager standBy;
    return &standBy;
}

void GameAdvertisementManager::Awake() {
    // A second manager removes its whole game object and leaves the first one registered.
    if (GameAdvertisementManager* live = Live().get(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    Live() = this;
    engine::DontDestroyOnLoad(gameObject());
}

void GameAdvertisementManager::Start() {
    // A duplicate turned away in Awake must not start the banner routine again.
    if (Live().get() != this) return;
    StartRoutine(DestroyBannerOnceDataIsReady());
}

void GameAdvertisementManager::OnDestroy() {
    if (Live().get() == this) Live().reset();
}

engine::Routine GameAdvertisementManager::DestroyBannerOnceDataIsReady() {
    while (!GameDataManager::Instance()) co_await engine::NextFrame();
    if (Tessera* t = Tessera::Instance()) t->MEDIATION_DestroyBanner();
    if (bannerArea) bannerArea->SetActive(false);
}

// The answers hold nothing of the manager but the readiness list: an answer that comes after it is
// gone still reaches the callers.
void GameAdvertisementManager::HasRewarded(Callback onSuccess, Callback onFailed) {
    Tessera* t = Tessera::Instance();
    if (!t) return;
    // Queued before asking, because the service may answer inside the call and Answer would then
    // find nobody waiting.
    _readiness->waiting.push_back({std::move(onSuccess), std::move(onFailed), t});
    Ask(_readiness);
}

void GameAdvertisementManager::Ask(const std::shared_ptr<Readiness>& readiness) {
    Tessera* t = Tessera::Instance();
    if (!t) return;
    t->MEDIATION_HasRewarded([readiness] { Answer(readiness, true); },
                             [readiness](const std::string&) { Answer(readiness, false); });
}

void GameAdvertisementManager::Answer(const std::shared_ptr<Readiness>& readiness, bool ready) {
    // Taken before anyone is called, so a caller that asks again from its answer waits anew.
    std::vector<Waiter> waiting = std::exchange(readiness->waiting, {});
    for (Waiter& w : waiting) {
        // The waiter has already left the list, so skipping it here drops it for good.
        if (!w.askedOf) continue;
        engine::Log::Info("HasRewarded => {}", ready ? "true" : "false");
        if (ready && w.onSuccess) w.onSuccess();
        if (!ready && w.onFailed) w.onFailed();
    }
}

void GameAdvertisementManager::ShowRewarded(Callback onSuccess, Callback onFail) {
    // Raised before the check for Tessera, so listeners hear of it even when no ad can follow.
    Brindle::EventManager::Get<AdvertisementShown>().Execute();
    Tessera* t = Tessera::Instance();
    if (!t) return;
    auto readiness = _readiness;
    t->MEDIATION_ShowRewarded(
        [readiness, onSuccess = std::move(onSuccess)] {
            engine::Log::Info("Rewarded Ad Shown!");
            AfterShow(readiness);
            if (onSuccess) onSuccess();
        },
        [readiness, onFail = std::move(onFail)](const std::string& reason) {
            engine::Log::Info("Rewarded Ad Failed, Because => {}", reason);
            AfterShow(readiness);
            if (onFail) onFail();
        });
}

void GameAdvertisementManager::OnRewardedAdShown() { AfterShow(_readiness); }

void GameAdvertisementManager::AfterShow(const std::shared_ptr<Readiness>& readiness) {
    // Preload the next ad; its answer also reaches anyone still waiting.
    Ask(readiness);
    GameEventManager::Instance()->RewardedAdShown();
}
