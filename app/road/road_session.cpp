#include "app/road/road_session.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "actors/player/player.h"
#include "app/game_start.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "framework/input/continuous_dynamic_joystick_input_manager.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/storage/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "services/vendor/desktop_vendors.h"
#include "services/vendor/vendor_registry.h"

namespace app::road {

namespace {

engine::InputSystem& Device() { return engine::Engine::Current().System<engine::InputSystem>(); }

// How far from its centre the finger pushes the joystick, in pixels: well past the rim, so the
// player walks at full speed and the centre follows the finger.
constexpr float kPush = 400.0f;

}  // namespace

// ---- clock ----

engine::DateTime GameTimeClock::RoadStart() { return *engine::DateTime::FromParts(2024, 3, 1, 9, 30, 0); }

GameTimeClock::GameTimeClock(engine::DateTime start) : _start(start) { _previous = engine::Clock::SetSource(this); }

GameTimeClock::~GameTimeClock() { engine::Clock::SetSource(_previous); }

engine::DateTime GameTimeClock::Now() const { return _start.AddSeconds(_seconds); }

// ---- session ----

RoadSession::RoadSession(const std::string& dataDir, int randomSeed, GameTimeClock* clock)
    : _engine(std::make_unique<engine::Engine>()), _clock(clock) {
    _engine->dataPath = dataDir;
    engine::Random::InitState(randomSeed);
    engine::Preferences::Open();
    vendor::InstallDesktopVendors(dataDir, false);
    std::string error;
    if (!StartGame(error)) {
        vendor::VendorRegistry::Reset();
        throw std::runtime_error(error);
    }
}

RoadSession::~RoadSession() {
    if (_engine->applicationFocused()) _engine->SetApplicationFocus(false);
    vendor::VendorRegistry::Reset();
    _engine.reset();
}

bool RoadSession::Frame() {
    _engine->Step(kFrame);
    ++_frames;
    if (_clock) _clock->Advance(kFrame);
    return StopReason().empty();
}

void RoadSession::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

bool RoadSession::Until(const std::function<bool()>& done, float seconds) {
    const long last = _frames + static_cast<long>(std::lround(seconds / kFrame));
    while (!done()) {
        if (_frames >= last || !Frame()) return done();
    }
    return true;
}

std::string RoadSession::stopReason() const { return StopReason(); }

engine::Vector2 RoadSession::FingerRest() const {
    // Low on the screen, clear of the interface along its edges.
    return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.3f};
}

void RoadSession::Steer(engine::Vector3 from, engine::Vector3 to) {
    const engine::Vector2 rest = FingerRest();
    // The joystick drops a held finger when it closes and opens again: a person lifts it and
    // presses again.
    if (_fingerDown && !StickHeld() && _frames - _pressedAt > 10) LetGo();
    if (!_fingerDown) {
        Device().MovePointer(rest);
        Device().PressButton(0);
        _fingerDown = true;
        _pressedAt = _frames;
        return;
    }
    engine::Vector2 d{to.x - from.x, to.z - from.z};
    const float length = d.magnitude();
    if (length > 1e-4f) d = d / length;
    // Each frame the finger goes back to the rest point and out again, so the joystick's centre,
    // which follows the finger past its rim, stays where the press began.
    Device().MovePointer(rest + d * kPush);
}

bool RoadSession::InputOpen() const {
    auto* stick = joystick();
    return !stick || stick->CanGetInput();
}

bool RoadSession::StickHeld() const {
    auto* stick = joystick();
    return !stick || stick->IsGettingInput();
}

void RoadSession::LetGo() {
    if (!_fingerDown) return;
    Device().ReleaseButton(0);
    _fingerDown = false;
}

bool RoadSession::WalkTo(engine::Vector3 target, float reach, float seconds) {
    auto near = [&] {
        const engine::Vector3 p = playerPosition();
        return std::hypot(p.x - target.x, p.z - target.z) <= reach;
    };
    // Straight at the target; when something stands in the way (no headway for half a second), a
    // person steps to the side for a moment, one side and then the other.
    engine::Vector3 checkpoint = playerPosition();
    long checkAt = _frames + 30;
    long sidestepUntil = -1;
    int side = 1;
    long last = _frames + static_cast<long>(std::lround(seconds / kFrame));
    // A camera show closes the joystick for a few seconds: a person lifts the finger and waits, and
    // that wait is not walking time (bounded all the same).
    long closedFramesLeft = static_cast<long>(std::lround(kLongestShow / kFrame));
    while (!near() && _frames < last) {
        if (!InputOpen() && closedFramesLeft > 0) {
            LetGo();
            --closedFramesLeft;
            ++last;
            if (!Frame()) break;
            checkAt = _frames + 30;
            checkpoint = playerPosition();
            continue;
        }
        const engine::Vector3 p = playerPosition();
        engine::Vector3 aim = target;
        if (_frames < sidestepUntil) {
            const engine::Vector3 to = target - p;
            aim = p + engine::Vector3(-to.z, 0.0f, to.x) * static_cast<float>(side);
        } else if (_frames >= checkAt) {
            if (std::hypot(p.x - checkpoint.x, p.z - checkpoint.z) < 0.2f) {
                sidestepUntil = _frames + 30;
                side = -side;
            }
            checkpoint = p;
            checkAt = _frames + 60;
        }
        Steer(p, aim);
        if (!Frame()) break;
    }
    LetGo();
    Frame();
    return near();
}

bool RoadSession::Tap(const std::string& objectName) {
    for (engine::GameObject* go : Named(objectName))
        if (TapObject(go)) return true;
    return false;
}

bool RoadSession::TapObject(engine::GameObject* target) {
    if (!target || target->IsDestroyed() || !target->activeInHierarchy()) return false;
    const auto* rt = dynamic_cast<const engine::RectTransform*>(target->transform());
    if (!rt) return false;
    engine::Canvas::ForceUpdateCanvases();
    engine::Vector2 screen;
    if (!engine::RectTransformUtility::ScreenPointOf(*rt, screen)) return false;
    LetGo();
    Device().MovePointer(screen);
    Device().PressButton(0);
    Frame();
    Device().ReleaseButton(0);
    Frame();
    return true;
}

engine::GameObject* RoadSession::player() const {
    // The character the finger drives: a player with the joystick on it.
    for (Player* p : _engine->FindObjectsOfType<Player>())
        if (p->GetComponent<Brindle::InputManagers::ContinuousDynamicJoystickInputManager>()) return p->gameObject();
    return nullptr;
}

Brindle::InputManagers::ContinuousDynamicJoystickInputManager* RoadSession::joystick() const {
    engine::GameObject* p = player();
    return p ? p->GetComponent<Brindle::InputManagers::ContinuousDynamicJoystickInputManager>() : nullptr;
}

engine::Vector3 RoadSession::playerPosition() const {
    engine::GameObject* p = player();
    return p ? p->transform()->position() : engine::Vector3::zero();
}

std::vector<engine::GameObject*> RoadSession::Named(const std::string& name) const {
    std::vector<engine::GameObject*> out;
    _engine->ForEachGameObject([&](engine::GameObject& go) {
        if (go.activeInHierarchy() && go.name() == name) out.push_back(&go);
    });
    return out;
}

int RoadSession::activeSceneBuildIndex() const {
    const engine::Scene* s = _engine->activeScene();
    return s ? s->buildIndex() : -1;
}

// ---- stored files ----

std::map<std::string, std::string> ReadStoredRecords(const std::string& dataDir) {
    std::map<std::string, std::string> out;
    const std::string path = (std::filesystem::path(dataDir) / engine::PreferenceStore::kFileName).string();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path);
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("no records table in " + path);
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const int bytes = sqlite3_column_bytes(stmt, 1);
        out[key ? key : ""] = value ? std::string(value, static_cast<size_t>(bytes)) : std::string();
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

std::vector<std::string> ReadJournal(const std::string& dataDir, const std::string& kind) {
    std::vector<std::string> lines;
    std::ifstream in(std::filesystem::path(dataDir) / "services" / (kind + ".jsonl"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace app::road
