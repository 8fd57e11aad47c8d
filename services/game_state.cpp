/*
 * Answers questions about the game's state from the world managers, or from a replacement source
 * when one is set. The free functions pick the source anew on each call, so a change made by
 * SetSource takes effect at once.
 */
#include "services/game_state.h"

#include "world/flow/game_manager.h"
#include "world/flow/level_manager.h"
#include "world/records/game_save_data_controller.h"

namespace game_state {
namespace {

class GameManagersSource final : public ISource {
public:
    int CurrentLevelId() const override {
        const LevelManager* levels = LevelManager::Instance();
        // Without a level manager the answer is 0, so callers need no null check of their own.
        return levels ? levels->CurrentLevelID() : 0;
    }
    float TotalPlaytime() const override {
        const GameManager* game = GameManager::Instance();
        return game ? game->GetTotalPlaytime() : 0.0f;
    }
    bool IsHapticActive() const override {
        const GameSaveDataController* record = GameSaveDataController::Instance();
        // Haptics count as on until a record says otherwise.
        return record ? record->IsHapticActive() : true;
    }
    std::optional<engine::DateTime> ApplicationFirstEnterTime() const override {
        const GameSaveDataController* record = GameSaveDataController::Instance();
        // A zero time means not yet recorded, so it is reported as no value, just like a missing
        // record.
        if (!record || record->GetApplicationFirstEnterTime().isZero()) return std::nullopt;
        return record->GetApplicationFirstEnterTime();
    }
};

// Returns a reference to the pointer itself, so that SetSource can assign through it.
const ISource*& Current() {
    static const ISource* source = nullptr;
    return source;
}

const ISource& Source() {
    static const GameManagersSource managers;
    return Current() ? *Current() : managers;
}

}  // namespace

int CurrentLevelId() { return Source().CurrentLevelId(); }
float TotalPlaytime() { return Source().TotalPlaytime(); }
bool IsHapticActive() { return Source().IsHapticActive(); }
std::optional<engine::DateTime> ApplicationFirstEnterTime() { return Source().ApplicationFirstEnterTime(); }

// Returns the previous source so that a caller can put it back; null selects the managers again.
// Only the pointer is kept, so the source must outlive its use here.
const ISource* SetSource(const ISource* source) {
    const ISource* previous = Current();
    Current() = source;
    return previous;
}

}  // namespace game_state
