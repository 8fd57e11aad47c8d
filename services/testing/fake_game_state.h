#pragma once

#include <optional>

#include "services/game_state.h"

namespace services::testing {

// Game state a test sets (level id, play time, haptics switch, first-enter time), read by the services
// while it lives.
class FakeGameState : public game_state::ISource {
public:
    FakeGameState() { _previous = game_state::SetSource(this); }
    ~FakeGameState() override { game_state::SetSource(_previous); }
    FakeGameState(const FakeGameState&) = delete;
    FakeGameState& operator=(const FakeGameState&) = delete;

    int currentLevelId = 0;
    float totalPlaytime = 0.0f;
    bool hapticActive = true;
    std::optional<engine::DateTime> firstEnterTime;

    int CurrentLevelId() const override { return currentLevelId; }
    float TotalPlaytime() const override { return totalPlaytime; }
    bool IsHapticActive() const override { return hapticActive; }
    std::optional<engine::DateTime> ApplicationFirstEnterTime() const override { return firstEnterTime; }

private:
    const game_state::ISource* _previous = nullptr;
};

}  // namespace services::testing
