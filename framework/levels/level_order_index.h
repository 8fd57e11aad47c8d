#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/settings.h"

namespace Brindle::LevelManager {

// One entry of the level order: a level id and, for people reading the order, a name.
struct LevelOrderIndex {
    int LevelID = 0;
    std::optional<std::string> LevelName;

    LevelOrderIndex() = default;
    LevelOrderIndex(int levelID, std::optional<std::string> levelName = std::nullopt)
        : LevelID(levelID), LevelName(std::move(levelName)) {}

    static void Describe(engine::Settings<LevelOrderIndex>& s) {
        s.Field("LevelID", &LevelOrderIndex::LevelID);
        s.Field("LevelName", &LevelOrderIndex::LevelName);
    }

    friend bool operator==(const LevelOrderIndex&, const LevelOrderIndex&) = default;
};

// A decimal integer with an optional sign and white space around it; nothing for anything else
// (letters, a second number, a value beyond int).
std::optional<int> ParseLevelNumber(std::string_view text);

// The order as text: entries joined by ",", each its id or its id, "_" and its name.
std::string FormatLevelOrder(const std::vector<LevelOrderIndex>& order);

}  // namespace Brindle::LevelManager
