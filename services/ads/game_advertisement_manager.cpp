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
    static GameAdvertisementManager standBy;
    return &standBy;
}

void GameAdvertisementManager::Awake() {
    if (GameAdvertisementManager* live = Live().get(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    Live() = this;
    engine::DontDestroyOnLoad(gameObject());
}

void GameAdvertisementManager::Start() {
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
    DropUnanswerable(_readiness);
    _readiness->waiting.emplace_back(std::move(onSuccess), std::move(onFailed));
    Ask(_readiness);
}

void GameAdvertisementManager::DropUnanswerable(const std::shared_ptr<Readiness>& readiness) {
    if (readiness->asking && !readiness->askedOf) *readiness = Readiness{};
}

void GameAdvertisementManager::Ask(const std::shared_ptr<Readiness>& readiness) {
    DropUnanswerable(readiness);
    if (readiness->asking) return;
    Tessera* t = Tessera::Instance();
    if (!t) return;
    readiness->asking = true;
    readiness->askedOf = t;
    // Taken before anyone is called, so a caller that asks again from its answer opens a new question.
    auto take = [](const std::shared_ptr<Readiness>& r) {
        r->asking = false;
        return std::exchange(r->waiting, {});
    };
    t->MEDIATION_HasRewarded(
        [readiness, take] {
            for (auto& [onSuccess, onFailed] : take(readiness)) {
                engine::Log::Info("HasRewarded => true");
                if (onSuccess) onSuccess();
            }
        },
        [readiness, take](const std::string&) {
            for (auto& [onSuccess, onFailed] : take(readiness)) {
                engine::Log::Info("HasRewarded => false");
                if (onFailed) onFailed();
            }
        });
}

void GameAdvertisementManager::ShowRewarded(Callback onSuccess, Callback onFail) {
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
    // Preload the next ad; a question already open covers it.
    Ask(readiness);
    GameEventManager::Instance()->RewardedAdShown();
}
