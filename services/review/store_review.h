#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "services/vendor/vendors.h"

// The store's in-app review prompt. Whether the store really shows it is the store's call; the game
// neither knows nor asks. Kept across scene loads; a second one removes its own object.
class GameAndroidReviewManager : public engine::Component {
public:
    static GameAndroidReviewManager* Instance();

    // Starts the review flow and returns at once; nothing is reported back.
    void RequestAndShowReview();

    bool flowRunning() const { return _running; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Routine ReviewFlow(engine::Ref<GameAndroidReviewManager> self);
    vendor::IReviewVendor* _reviewManager = nullptr;
    std::optional<vendor::ReviewInfo> _reviewInfo;
    bool _running = false;
};

// Asks for the review prompt once in a player's life: when the first dome area of the rate-us planet
// opens.
class RateUsManager : public engine::Component {
public:
    int rateUsLevelId = 1;

    static void Describe(engine::Settings<RateUsManager>& s) { s.Field("rateUsLevelId", &RateUsManager::rateUsLevelId); }

    void OnEnable() override;
    void OnDisable() override;

    void OnDomeAreaOpened(int domeId);
};

// Starts the gaming-services core once, in the background; a failure is only logged.
class GamingServicesController : public engine::Component {
public:
    static constexpr const char* kErrorPrefix = "Gaming services failed to start: ";
    void Start() override;
};
