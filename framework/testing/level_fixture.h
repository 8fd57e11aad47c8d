#pragma once

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/engine_fixture.h"
#include "framework/levels/level.h"
#include "framework/levels/level_manager_base.h"
#include "framework/levels/level_manager_save_data.h"

namespace Brindle::LevelManager {
// Records print as their stored XML, so a failed comparison shows the whole record.
void PrintTo(const LevelManagerSaveData& record, std::ostream* os);
}  // namespace Brindle::LevelManager

namespace Brindle::testing {

// An order of bare ids.
std::vector<LevelManager::LevelOrderIndex> Order(const std::vector<int>& ids);

// A level-order record built by its fields, for tables: Rec().Last(2).Prev(1).Order(...). It starts as
// a record after the first play (the flag cleared), other fields at their defaults.
struct Rec {
    LevelManager::LevelManagerSaveData r;
    Rec() { r.isFirstPlay = false; }
    Rec& FirstPlay() {
        r.isFirstPlay = true;
        return *this;
    }
    Rec& Last(int id) {
        r.lastLevelID = id;
        return *this;
    }
    Rec& Prev(int id) {
        r.previousLevelID = id;
        return *this;
    }
    Rec& Random(int id) {
        r.lastRandomLevelID = id;
        return *this;
    }
    Rec& Counter(int n) {
        r.levelCounter = n;
        return *this;
    }
    Rec& Queue(std::vector<int> ids) {
        r.newOrOrderChangedLevels = std::move(ids);
        return *this;
    }
    Rec& Order(std::vector<LevelManager::LevelOrderIndex> order) {
        r.levelOrder = std::move(order);
        return *this;
    }
    Rec& Completed(std::vector<int> ids) {
        r.completedLevels = std::move(ids);
        return *this;
    }
    operator LevelManager::LevelManagerSaveData() const { return r; }  // NOLINT: rows read as records
};

// A headless engine with level templates and the level-order record at hand.
class LevelTest : public engine::testing::EngineTest {
protected:
    using Level = LevelManager::Level;
    using LevelManagerBase = LevelManager::LevelManagerBase;
    using LevelManagerSaveData = LevelManager::LevelManagerSaveData;
    using LevelOrderIndex = LevelManager::LevelOrderIndex;

    // A template of level `id` (made once per id), out of the game as loaded templates are. `fill` puts the
    // level's contents under it the first time.
    Level* LevelTemplate(int id, const std::function<void(engine::GameObject&)>& fill = {});
    // Prototypes of every id.
    std::vector<engine::Ref<Level>> LevelTemplates(const std::vector<int>& ids);

    // A manager on its own object, set up before it wakes. By default it has templates for `order`.
    LevelManagerBase* MakeLevelManager(const std::vector<int>& order,
                                       const std::function<void(LevelManagerBase&)>& setUp = {});

    // Writes the record as the game stores it, under the default pass phrase.
    void StoreLevelRecord(const LevelManagerSaveData& record);
    // The stored record; nothing when missing or unreadable.
    std::optional<LevelManagerSaveData> StoredLevelRecord();

    // Live levels in the game (templates excluded), by id.
    std::vector<int> OpenLevelIds() const;

private:
    std::map<int, engine::GameObject*> _templates;
    engine::GameObject* _holder = nullptr;
};

}  // namespace Brindle::testing
