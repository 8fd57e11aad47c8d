#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"

// The game's only door to advertising; rewarded ads only, each started by the player. Every rewarded
// button and offer asks HasRewarded first and calls ShowRewarded when tapped, and grants its reward in
// onSuccess. The banner is destroyed and its area hidden when the manager starts.
//
// Instance() is never null: with no manager in the scene the requests go through a stand-by manager,
// and with no ad adapter registered they never answer (callers keep their waiting look).
class GameAdvertisementManager : public engine::Component {
public:
    using Callback = std::function<void()>;

    engine::Ref<engine::GameObject> bannerArea;

    static void Describe(engine::Settings<GameAdvertisementManager>& s) {
        s.Field("bannerArea", &GameAdvertisementManager::bannerArea);
    }

    static GameAdvertisementManager* Instance();

    // onSuccess once an ad is ready (before the call returns when one already is), onFailed when none
    // can be loaded. Both empty preloads an ad. Every request is answered once, also when the ad service
    // keeps only its latest question: any answer it gives answers every caller still waiting.
    void HasRewarded(Callback onSuccess = nullptr, Callback onFailed = nullptr);
    // Raises AdvertisementShown, then shows the ad: onSuccess when the reward was earned, onFail when the
    // ad failed or was closed early. Either way the next ad is preloaded and the show is reported.
    void ShowRewarded(Callback onSuccess = nullptr, Callback onFail = nullptr);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Waiter {
        Callback onSuccess;
        Callback onFailed;
        // The SDK manager it was asked of; a waiter of a manager that is gone (an earlier run of the
        // engine) is never answered and is dropped.
        engine::Ref<engine::Component> askedOf;
    };
    struct Readiness {
        std::vector<Waiter> waiting;
    };
    // Asks the ad service; its answer, whichever question it belongs to, answers every waiting caller.
    static void Ask(const std::shared_ptr<Readiness>& readiness);
    static void Answer(const std::shared_ptr<Readiness>& readiness, bool ready);
    // After every finished show: preload and report.
    void OnRewardedAdShown();
    static void AfterShow(const std::shared_ptr<Readiness>& readiness);
    engine::Routine DestroyBannerOnceDataIsReady();

    // Shared with the answers, which may come after the manager is gone.
    std::shared_ptr<Readiness> _readiness = std::make_shared<Readiness>();
};
