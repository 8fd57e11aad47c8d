#pragma once

#include <optional>

#include "engine/platform/date_time.h"

// What the services read of the running game (level manager, game manager, game save record) at the
// moment they need it. Each read has an answer before those managers exist.
namespace game_state {

// The level id of the planet being played; 0 before the level manager exists.
int CurrentLevelId();
// The saved total play time plus the play seconds not yet saved; 0 before the game manager exists.
float TotalPlaytime();
// The haptics switch of the game save record; on when there is no record yet.
bool IsHapticActive();
// The local date and time of the first frame of the first run; empty while unset.
std::optional<engine::DateTime> ApplicationFirstEnterTime();

// Where the reads come from: the game's managers, or what a test puts in.
class ISource {
public:
    virtual ~ISource() = default;
    virtual int CurrentLevelId() const = 0;
    virtual float TotalPlaytime() const = 0;
    virtual bool IsHapticActive() const = 0;
    virtual std::optional<engine::DateTime> ApplicationFirstEnterTime() const = 0;
};

// Replaces the source (null restores the game's managers); returns the previous one.
const ISource* SetSource(const ISource* source);

}  // namespace game_state
