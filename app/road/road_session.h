#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/vector.h"
#include "engine/platform/clock.h"

namespace Brindle::InputManagers {
class ContinuousDynamicJoystickInputManager;
}

namespace app::road {

// A clock that shows a fixed start plus the game time played so far, so every stamp the game writes
// into its records (first play, planet start, idle catch-up) is the same in every run of the road.
class GameTimeClock final : public engine::IClock {
public:
    // The morning every play of the road starts on.
    static engine::DateTime RoadStart();

    explicit GameTimeClock(engine::DateTime start = RoadStart());
    ~GameTimeClock() override;
    GameTimeClock(const GameTimeClock&) = delete;
    GameTimeClock& operator=(const GameTimeClock&) = delete;

    engine::DateTime Now() const override;
    void Advance(double seconds) { _seconds += seconds; }

private:
    engine::DateTime _start;
    double _seconds = 0.0;
    const engine::IClock* _previous = nullptr;
};

// One run of the game over a data folder, booted the way the executable boots it (preferences, the
// desktop stand-ins of the phone services, build index 0), and played only through the engine's
// input: a finger on the floating joystick and taps on the screen. Reading the scene to decide where
// to go is fine; nothing here calls into a game object to change it.
class RoadSession {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Boots. `clock` (optional) advances with every frame. Throws std::runtime_error when the game
    // cannot start, with the reason.
    RoadSession(const std::string& dataDir, int randomSeed, GameTimeClock* clock);
    // Closes the game as the executable does on quit: focus goes, then everything.
    ~RoadSession();
    RoadSession(const RoadSession&) = delete;
    RoadSession& operator=(const RoadSession&) = delete;

    engine::Engine& engine() { return *_engine; }

    // One frame of game time; false once a scene the game had to open is broken.
    bool Frame();
    void Frames(int count);
    // Frames until `done` holds, at most `seconds` of game time; true when it held.
    bool Until(const std::function<bool()>& done, float seconds);
    double playedSeconds() const { return _frames * static_cast<double>(kFrame); }
    std::string stopReason() const;

    // ---- the player's finger ----
    // Keeps the finger on the joystick, pushed toward the world point on the ground plane (the camera
    // looks along +z, so screen up is world +z). The finger goes down the first time and stays.
    void Steer(engine::Vector3 from, engine::Vector3 to);
    // Lifts the finger.
    void LetGo();
    bool fingerDown() const { return _fingerDown; }
    // Whether the joystick takes the finger now (camera shows close it for a while).
    bool InputOpen() const;
    // The longest a walk waits for a closed joystick to open again.
    static constexpr float kLongestShow = 30.0f;
    // Walks the player (found by its component) to the point; true once within `reach`.
    bool WalkTo(engine::Vector3 target, float reach, float seconds);
    // Taps the centre of the rectangle of the named active interface object; false when there is no
    // such object or it has no place on a visible canvas.
    bool Tap(const std::string& objectName);
    bool TapObject(engine::GameObject* target);

    // ---- reading the scene ----
    engine::GameObject* player() const;
    // The joystick on the player, or null.
    Brindle::InputManagers::ContinuousDynamicJoystickInputManager* joystick() const;
    engine::Vector3 playerPosition() const;
    // Active objects with this name, in creation order.
    std::vector<engine::GameObject*> Named(const std::string& name) const;
    int activeSceneBuildIndex() const;

private:
    void Latch();
    bool StickHeld() const;
    engine::Vector2 FingerRest() const;

    std::unique_ptr<engine::Engine> _engine;
    GameTimeClock* _clock = nullptr;
    long _frames = 0;
    bool _fingerDown = false;
    long _pressedAt = 0;
};

// Every key of the preference store under `dataDir` with its stored text (ints as decimal text),
// read straight from the file, sorted by key.
std::map<std::string, std::string> ReadStoredRecords(const std::string& dataDir);

// The lines of one journal of the desktop stand-ins ("analytics" reads services/analytics.jsonl).
std::vector<std::string> ReadJournal(const std::string& dataDir, const std::string& kind);

}  // namespace app::road
