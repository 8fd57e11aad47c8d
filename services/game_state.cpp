#include "services/game_state.h"

namespace game_state {

int CurrentLevelId() { return 0; }
float TotalPlaytime() { return 0.0f; }
bool IsHapticActive() { return true; }
std::optional<engine::DateTime> ApplicationFirstEnterTime() { return std::nullopt; }

}  // namespace game_state
