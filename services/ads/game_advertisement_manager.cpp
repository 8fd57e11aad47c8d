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

// The wrappers hold nothing of the manager: an answer that comes after it is gone still reaches the
// caller.
void GameAdvertisementManager::HasRewarded(Callback onSuccess, Callback onFailed) {
    Tessera* t = Tessera::Instance();
    if (!t) return;
    t->MEDIATION_HasRewarded(
        [onSuccess = std::move(onSuccess)] {
            engine::Log::Info("HasRewarded => true");
            if (onSuccess) onSuccess();
        },
        [onFailed = std::move(onFailed)](const std::string&) {
            engine::Log::Info("HasRewarded => false");
            if (onFailed) onFailed();
        });
}

void GameAdvertisementManager::ShowRewarded(Callback onSuccess, Callback onFail) {
    Brindle::EventManager::Get<AdvertisementShown>().Execute();
    Tessera* t = Tessera::Instance();
    if (!t) return;
    t->MEDIATION_ShowRewarded(
        [onSuccess = std::move(onSuccess)] {
            engine::Log::Info("Rewarded Ad Shown!");
            OnRewardedAdShown();
            if (onSuccess) onSuccess();
        },
        [onFail = std::move(onFail)](const std::string& reason) {
            engine::Log::Info("Rewarded Ad Failed, Because => {}", reason);
            OnRewardedAdShown();
            if (onFail) onFail();
        });
}

void GameAdvertisementManager::OnRewardedAdShown() {
    if (Tessera* t = Tessera::Instance()) t->MEDIATION_HasRewarded(nullptr, nullptr);
    GameEventManager::Instance()->RewardedAdShown();
}
