#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"

// Compares this build's version with the one stored under "appVersion" when it wakes, and clears
// every stored preference when none is stored or the stored one is listed as not to be carried over.
// It sits at the top of the boot scene, so it runs before anything reads a record.
class GameSaveCheckController : public engine::Component {
public:
    static constexpr const char* kAppVersionKey = "appVersion";
    // Before the save store and everything else.
    static constexpr int kExecutionOrder = -2000;

    std::vector<std::string> appVersionsForClearSaveData;

    static void Describe(engine::Settings<GameSaveCheckController>& s) {
        s.Field("appVersionsForClearSaveData", &GameSaveCheckController::appVersionsForClearSaveData);
    }

    // The rule itself: returns true when the preferences were cleared.
    static bool CheckAppVersion(const std::string& currentVersion, const std::vector<std::string>& versionsToClear);

    void Awake() override;
};
