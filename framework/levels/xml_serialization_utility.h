#pragma once

#include <string>
#include <string_view>

#include "engine/serialization/result.h"
#include "framework/levels/level_manager_save_data.h"

namespace Brindle::LevelManager {

// The level-order record as XML: root <LevelManagerSaveData>, one element per field in field order,
// id lists as <int> items, the order as <LevelOrderIndex> items with <LevelID> and <LevelName>. The
// declaration names UTF-16, as records always have, while the text itself is UTF-8.
class XmlSerializationUtility {
public:
    static std::string Serialize(const LevelManagerSaveData& saveData);
    // Reads the text as UTF-8 whatever its declaration says. Elements may come in any order;
    // unknown elements and attributes are skipped and missing fields keep their defaults. A value
    // that is not what its field holds fails with the element and the value.
    static engine::Result<LevelManagerSaveData> Deserialize(std::string_view text);
};

}  // namespace Brindle::LevelManager
