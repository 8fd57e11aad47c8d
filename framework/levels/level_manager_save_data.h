#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "framework/levels/level_order_index.h"

namespace Brindle::LevelManager {

// The level manager's progress, stored as "level_manager_save_data". Field order is the order of
// the stored XML.
struct LevelManagerSaveData {
    bool isFirstPlay = true;
    int lastLevelID = 0;
    int previousLevelID = 0;
    // 0 or more once the order ran out (or lost the last played level): random mode, for good.
    int lastRandomLevelID = -1;
    int levelCounter = 1;
    // Levels new in the order or not played yet, each once, played before the order goes on.
    std::vector<int> newOrOrderChangedLevels;
    // The order as it stood when the record was last written.
    std::vector<LevelOrderIndex> levelOrder;
    // Levels recorded as completed (the game records every planet it starts), each once.
    std::vector<int> completedLevels;
    std::optional<std::string> levelOrderText;

    static void Describe(engine::Settings<LevelManagerSaveData>& s) {
        s.Field("isFirstPlay", &LevelManagerSaveData::isFirstPlay);
        s.Field("lastLevelID", &LevelManagerSaveData::lastLevelID);
        s.Field("previousLevelID", &LevelManagerSaveData::previousLevelID);
        s.Field("lastRandomLevelID", &LevelManagerSaveData::lastRandomLevelID);
        s.Field("levelCounter", &LevelManagerSaveData::levelCounter);
        s.Field("newOrOrderChangedLevels", &LevelManagerSaveData::newOrOrderChangedLevels);
        s.Field("levelOrder", &LevelManagerSaveData::levelOrder);
        s.Field("completedLevels", &LevelManagerSaveData::completedLevels);
        s.Field("levelOrderText", &LevelManagerSaveData::levelOrderText);
    }

    friend bool operator==(const LevelManagerSaveData&, const LevelManagerSaveData&) = default;
};

}  // namespace Brindle::LevelManager
