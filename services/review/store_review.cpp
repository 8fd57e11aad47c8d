/*
 * Asks the store for its review prompt when a particular dome opens, and starts the gaming
 * services. RateUsManager listens for the dome event, checks the saved flag, the dome and the
 * level, then has the review manager start its flow and sets the flag. That flow makes two vendor
 * calls in turn, a request and a launch, waiting after each for a callback to mark its answer as
 * done.
 */
#include "services/review/store_review.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "services/analytics/game_event_manager.h"
#include "services/vendor/vendor_registry.h"
#include "world/flow/level_manager.h"
#include "world/records/game_save_data_controller.h"

ENGINE_REGISTER_COMPONENT(GameAndroidReviewManager);
ENGINE_REGISTER_COMPONENT(RateUsManager);
ENGINE_REGISTER_COMPONENT(GamingServicesController);

namespace {
engine::Ref<GameAndroidReviewManager>& Live() {
    static engine::Ref<GameAndroidReviewManager> live;
    return live;
}
}  // namespace

// ---- store review ---------------------------------------------------------------------------------

GameAndroidReviewManager* GameAndroidReviewManager::Instance() { return Live().get(); }

void GameAndroidReviewManager::Awake() {
    if (GameAndroidReviewManager* live = Live().get(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    Live() = this;
    engine::DontDestroyOnLoad(gameObject());
}

void GameAndroidReviewManager::Start() { _reviewManager = &vendor::VendorRegistry::Review(); }

void GameAndroidReviewManager::OnDestroy() {
    if (Live().get() == this) Live().reset();
}

void GameAndroidReviewManager::RequestAndShowReview() {
    // Covers a call that comes before Start has looked up the vendor.
    if (!_reviewManager) _reviewManager = &vendor::VendorRegistry::Review();
    StartRoutine(ReviewFlow(engine::Ref<GameAndroidReviewManager>(this)));
}

// Static, with the manager passed as a Ref, because the manager can be destroyed while the routine
// waits. Each wait is therefore followed by a check of self before any member is touched.
engine::Routine GameAndroidReviewManager::ReviewFlow(engine::Ref<GameAndroidReviewManager> self) {
    // The answers may come after the manager is gone: they land in shared boxes, never in it.
    struct Answer {
        bool done = false;
        std::string error;
        std::optional<vendor::ReviewInfo> info;
    };
    auto request = std::make_shared<Answer>();
    self->_running = true;
    self->_reviewManager->RequestReviewFlow([request](const std::string& error, std::optional<vendor::ReviewInfo> info) {
        request->error = error;
        request->info = std::move(info);
        request->done = true;
    });
    engine::Until requestAnswered([request] { return request->done; });
    co_await requestAnswered;
    if (!self) co_return;
    // Both conditions are needed to go on: an error stops the flow even if review information came
    // with it, and so does an empty answer without an error.
    if (!request->error.empty() || !request->info) {
        self->_running = false;
        co_return;
    }
    self->_reviewInfo = request->info;
    auto launch = std::make_shared<Answer>();
    self->_reviewManager->LaunchReviewFlow(*self->_reviewInfo, [launch](const std::string& error) {
        launch->error = error;
        launch->done = true;
    });
    engine::Until launchAnswered([launch] { return launch->done; });
    co_await launchAnswered;
    if (!self) co_return;
    // Reached whether the launch succeeded or failed; the information is dropped, so the next flow
    // requests its own.
    self->_reviewInfo.reset();
    self->_running = false;
}

// ---- rate us --------------------------------------------------------------------------------------

void RateUsManager::OnEnable() {
    // Registered only while enabled; OnDisable must remove the same pair of object and method.
    Brindle::EventManager::Get<DomeAreaOpened>().AddListener(this, &RateUsManager::OnDomeAreaOpened);
}

void RateUsManager::OnDisable() {
    Brindle::EventManager::Get<DomeAreaOpened>().RemoveListener(this, &RateUsManager::OnDomeAreaOpened);
}

void RateUsManager::OnDomeAreaOpened(int domeId) {
    GameSaveDataController* save = GameSaveDataController::Instance();
    // Without a save record there is nowhere to note that the prompt was asked for, so it is not
    // asked for at all.
    if (!save || save->GetRateUsShown()) return;
    if (domeId != 1) return;
    LevelManager* levels = LevelManager::Instance();
    // Another planet returns before the flag is set, so the single prompt is still available for
    // the right one.
    if (!levels || levels->CurrentLevelID() != rateUsLevelId) return;
    GameEventManager::Instance()->RateUsShown();
    if (GameAndroidReviewManager* review = GameAndroidReviewManager::Instance()) review->RequestAndShowReview();
    // Set without waiting for the store's answer, and also when no review manager exists, so a
    // failed request is not repeated at the next opening.
    save->SetRateUsShown();
}

// ---- gaming services ------------------------------------------------------------------------------

void GamingServicesController::Start() {
    // The callback captures nothing, so it does not depend on this component still being alive
    // when the answer comes. An empty message means success.
    vendor::VendorRegistry::GamingServices().InitializeAsync([](const std::string& errorMessage) {
        if (!errorMessage.empty()) engine::Log::Error("{}{}", kErrorPrefix, errorMessage);
    });
}
