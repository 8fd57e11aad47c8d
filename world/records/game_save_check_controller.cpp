#include "world/records/game_save_check_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/platform/platform.h"
#include "engine/storage/preferences.h"

ENGINE_REGISTER_COMPONENT(GameSaveCheckController);

bool GameSaveCheckController::CheckAppVersion(const std::string& currentVersion,
                                              const std::vector<std::string>& versionsToClear) {
    using engine::Preferences;
    if (!Preferences::HasKey(kAppVersionKey)) {
        // A store without a version was not written by a build that knows this rule.
        Preferences::DeleteAll();
        Preferences::SetString(kAppVersionKey, currentVersion);
        Preferences::Flush();
        return true;
    }
    const std::string stored = Preferences::GetString(kAppVersionKey);
    if (stored == currentVersion) return false;
    // Only records of a listed older build are dropped; a build that lists its own version keeps
    // what it wrote itself.
    const bool listed = std::find(versionsToClear.begin(), versionsToClear.end(), stored) != versionsToClear.end();
    if (listed) {
        engine::Log::Info("Stored data of version {} cleared", stored);
        Preferences::DeleteAll();
    }
    Preferences::SetString(kAppVersionKey, currentVersion);
    Preferences::Flush();
    return listed;
}

void GameSaveCheckController::Awake() {
    try {
        CheckAppVersion(engine::Platform::version(), appVersionsForClearSaveData);
    } catch (const engine::PreferencesError& e) {
        // Nothing stored can be read either; the records' owners report the store themselves.
        engine::Log::Error("The stored version could not be checked: {}", e.what());
    }
}
