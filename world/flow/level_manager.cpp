/*
 * Leads the player from planet to planet: the reveal at start, the step to the next planet and the
 * jump to a chosen one. A change fades the screen to black, swaps the level in the fade's callback
 * and goes on in ChangeSequence. Both sequences then take the overview pose and fade out, and
 * OnRevealFadeOutCompleted starts the flight down, shows the HUD and allows the next change. Two
 * flags guard the entry, so that one change runs at a time and none before the first reveal is
 * over.
 */
#include "world/flow/level_manager.h"

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween.h"
#include "framework/events/game_events.h"
#include "interface/hud/fade_panel.h"
#include "interface/panels/ui_manager.h"
#include "services/analytics/game_event_manager.h"
#include "services/remote_config/game_data_manager.h"
#include "world/camera/camera_controller.h"
#include "world/flow/game_manager.h"
#include "world/planet/planet.h"
#include "world/planet/planet_data_entry.h"
#include "world/records/game_save_data_controller.h"
#include "world/rendering/curved_world_manager.h"

ENGINE_REGISTER_COMPONENT(LevelManager);

namespace {
engine::Ref<LevelManager>& InstanceRef() {
    static engine::Ref<LevelManager> instance;
    return instance;
}

constexpr float kOverviewHoldSeconds = 3.0f;
constexpr float kFadeSeconds = 1.0f;
// Shared by the camera flight and the change of curvature, so both end together.
constexpr float kFlightSeconds = 2.0f;
constexpr float kChangeWaitSeconds = 2.0f;

using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;

// Null when there is no such panel, which both helpers below check. Fading in covers the screen
// and fading out uncovers it.
FadePanel* Fade() { return UIManager::Get<FadePanel>(PanelType::Fade); }

// The reveal goes on only from the fade's callbacks: without the fade panel it stops there.
void FadeIn(float duration, std::function<void()> done) {
    if (FadePanel* fade = Fade())
        fade->FadeIn(duration, std::move(done));
    else
        engine::Log::Error("LevelManager: no fade panel; the planet change stops here");
}
void FadeOut(float duration, std::function<void()> done) {
    if (FadePanel* fade = Fade())
        fade->FadeOut(duration, std::move(done));
    else
        engine::Log::Error("LevelManager: no fade panel; the planet reveal stops here");
}
}  // namespace

// Places the camera on the vertical axis through the origin at the planet's own height, turned 90
// degrees about x to look straight down.
PlanetOverviewPose PlanetOverviewPose::For(const PlanetDataEntry& entry) {
    PlanetOverviewPose pose;
    pose.position = {0.0f, entry.cameraYOffsetForView, 0.0f};
    pose.rotation = {90.0f, 0.0f, 0.0f};
    pose.curveAmount = entry.curveAmountForView;
    return pose;
}

LevelManager* LevelManager::Instance() { return InstanceRef().get(); }

Planet* LevelManager::CurrentPlanet() const { return _currentPlanet.get(); }

// Prefers the planet whose overview was last taken. During a change CurrentLevelID may already
// name the new level, while this still answers with the old planet for as long as that exists.
// Without a manager it gives 0.
int LevelManager::RevealedLevelId() {
    LevelManager* levels = Instance();
    if (!levels) return 0;
    if (Planet* planet = levels->CurrentPlanet()) return planet->LevelID();
    return levels->CurrentLevelID();
}

void LevelManager::Awake() {
    LevelManagerBase::Awake();
    if (InstanceRef() && InstanceRef().get() != this) {
        // Start may still be called on an object that is waiting to be destroyed. The flag keeps
        // the duplicate from running a second reveal.
        _isSecondInstance = true;
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
    engine::DontDestroyOnLoad(gameObject());
}

void LevelManager::OnDestroy() {
    LevelManagerBase::OnDestroy();
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void LevelManager::Start() {
    if (_isSecondInstance) return;
    StartRoutine(StartSequence());
}

// Adds the saved seconds and those not yet folded in; a part whose owner does not exist counts as
// 0.
float LevelManager::TotalPlayTime() const {
    float total = 0.0f;
    if (auto* records = GameSaveDataController::Instance()) total += records->GetPlaytimeInSeconds();
    if (auto* game = GameManager::Instance()) total += game->TimeToSave();
    return total;
}

// Also sets _currentPlanet, which the later callbacks rely on, so it must run after the new level
// exists and before the fade-out. A level that is no Planet, or has no data, keeps the camera and
// curvature as they are, and the reveal goes on.
void LevelManager::TakeOverviewPose() {
    _currentPlanet = dynamic_cast<Planet*>(CurrentLevel());
    if (!_currentPlanet || !_currentPlanet->GetPlanetDataEntry()) {
        engine::Log::Error("Planet {} has no planet data; the overview pose is skipped", CurrentLevelID());
        return;
    }
    const PlanetOverviewPose pose = PlanetOverviewPose::For(*_currentPlanet->GetPlanetDataEntry());
    // Camera and curvature jump with no transition, which goes unseen because the screen is still
    // covered.
    if (auto* camera = CameraController::Instance()) camera->TeleportCamera(pose.position, pose.rotation);
    if (auto* curve = CurvedWorldManager::Instance()) curve->SetCurveAmount(pose.curveAmount, 0.0f);
}

engine::Routine LevelManager::StartSequence() {
    co_await engine::Until([] { return GameDataReady(); });
    // A given order has to be in place before the level is chosen below; an empty string leaves
    // the order as it stands.
    if (!levelOrderStringToUse.empty()) {
        UpdateLevelOrderText(levelOrderStringToUse);
        UpdateLevelOrderFromLevelOrderText();
    }
    CheckLevelChangesAndChangeLevel(true);
    _isLevelOrderFinal = true;
    // The pose needs the camera, the curvature and the level, and the fade needs the interface.
    // They may turn up in later frames, so the routine waits for the whole set.
    co_await engine::Until([this] {
        return CameraController::Instance() != nullptr && CurvedWorldManager::Instance() != nullptr &&
               InterfaceReady() && CurrentLevel() != nullptr;
    });
    TakeOverviewPose();
    co_await engine::Seconds(kOverviewHoldSeconds);
    // The callback holds a reference instead of a bare pointer, so it does nothing if the manager
    // is destroyed during the fade.
    FadeOut(kFadeSeconds, [self = engine::Ref<LevelManager>(this)] {
        if (self) self->OnRevealFadeOutCompleted();
    });
    SendLevelStarted(CurrentLevelID());
    // The level is put on the completed list as soon as it starts. That makes the list the record
    // of unique starts already sent, and saving it at once keeps the next launch on this planet
    // from sending another.
    if (!IsLevelCompleted(CurrentLevelID())) {
        SendLevelStartedUnique(CurrentLevelID(), TotalPlayTime());
        AddLevelToCompletedLevels(CurrentLevelID());
        SaveData();
    }
}

// The common end of the first reveal and of a planet change. The flight and the curvature only
// start here and run on for 2 s while the HUD is already up.
void LevelManager::OnRevealFadeOutCompleted() {
    if (auto* camera = CameraController::Instance())
        camera->MoveToFollowPosition(kFlightSeconds, [self = engine::Ref<LevelManager>(this)] {
            if (self) self->OnCameraReachedFollowPosition();
        });
    if (_currentPlanet && _currentPlanet->GetPlanetDataEntry())
        if (auto* curve = CurvedWorldManager::Instance())
            curve->SetCurveAmount(_currentPlanet->GetPlanetDataEntry()->curveAmount, kFlightSeconds);
    ShowHud();
    // Both flags are set before the event goes out, so a listener may start the next change
    // straight away.
    _startRevealDone = true;
    _isChangingPlanet = false;
    Brindle::EventManager::Get<LevelTransitionCompleted>().Execute(_currentPlanet);
}

void LevelManager::OnCameraReachedFollowPosition() {
    // Following begins only when the flight has arrived; earlier, both would move the camera at
    // once.
    if (auto* camera = CameraController::Instance()) camera->SetCanFollow(true, 0.0f);
    if (_currentPlanet) _currentPlanet->ChangeSkybox(true);
}

// Claims the right to change planets. After a true answer the claim lasts until
// OnRevealFadeOutCompleted, so the caller must go on to the fade that leads there. The text only
// names the caller in the log.
bool LevelManager::BeginChange(const char* what) {
    if (_isChangingPlanet) {
        engine::Log::Warning("{} ignored: a planet change is already running", what);
        return false;
    }
    if (!_startRevealDone) {
        engine::Log::Warning("{} ignored: the planet is still being revealed", what);
        return false;
    }
    _isChangingPlanet = true;
    return true;
}

void LevelManager::GoToNextPlanet() {
    if (!BeginChange("GoToNextPlanet")) return;
    // Read before the fade starts, while the planet being left is still the current one.
    const int leaving = _currentPlanet ? _currentPlanet->LevelID() : CurrentLevelID();
    const float playtime = GameManager::Instance() ? GameManager::Instance()->GetTotalPlaytime() : TotalPlayTime();
    const float onPlanet = _currentPlanet ? _currentPlanet->GetTimeSpentInPlanetInSeconds() : 0.0f;
    SendLevelCompleted(leaving, playtime, onPlanet);
    Brindle::EventManager::Get<LevelTransitionStarted>().Execute();
    ShowFade();
    FadeIn(kFadeSeconds, [self = engine::Ref<LevelManager>(this)] {
        if (self) self->OnChangeFadeInCompletedNext();
    });
}

// The level changes first, because CurrentLevelID gives the new planet only afterwards.
void LevelManager::OnChangeFadeInCompletedNext() {
    ChangeToNextLevel(true);
    if (!IsLevelCompleted(CurrentLevelID())) SendLevelStartedUnique(CurrentLevelID(), TotalPlayTime());
    StartRoutine(ChangeSequence());
}

// Reports a planet change and no completed level, since a jump does not mean the old planet was
// finished.
void LevelManager::GoToPlanet(int levelId) {
    if (!BeginChange("GoToPlanet")) return;
    _targetLevelId = levelId;
    Brindle::EventManager::Get<LevelTransitionStarted>().Execute();
    SendPlanetChanged(levelId);
    ShowFade();
    FadeIn(kFadeSeconds, [self = engine::Ref<LevelManager>(this)] {
        if (self) self->OnChangeFadeInCompletedJump();
    });
}

void LevelManager::OnChangeFadeInCompletedJump() {
    // The target is known from GoToPlanet, so its unique start can be sent before the level
    // changes.
    if (!IsLevelCompleted(_targetLevelId)) SendLevelStartedUnique(_targetLevelId, TotalPlayTime());
    ChangeToLevel(_targetLevelId);
    StartRoutine(ChangeSequence());
}

// With a 1 s fade-in before it and a 1 s fade-out after it, the wait of 2 s means a new change is
// accepted about 4 s after the last at the earliest.
engine::Routine LevelManager::ChangeSequence() {
    co_await engine::Seconds(kChangeWaitSeconds);
    // The fixed wait comes first because this test alone would pass at once if the old level were
    // still current.
    co_await engine::Until([this] { return CurrentLevel() != nullptr; });
    TakeOverviewPose();
    // Raised with the new planet in place and the screen still covered, so listeners can rearrange
    // things unseen.
    Brindle::EventManager::Get<LevelTransitionMid>().Execute();
    FadeOut(kFadeSeconds, [self = engine::Ref<LevelManager>(this)] {
        if (self) self->OnRevealFadeOutCompleted();
    });
    SendLevelStarted(CurrentLevelID());
}

// Compares ids with the last entry: in an order of 1, 4, 7 only 7 is last. The empty check must
// come first, since an empty list has no last entry to read.
bool LevelManager::IsCurrentPlanetLastPlanet() const {
    const auto& order = LevelOrder();
    return !order.empty() && CurrentLevelID() == order.back().LevelID;
}

// ---- the services the flow calls ----

bool LevelManager::GameDataReady() { return GameDataManager::Instance() != nullptr; }
bool LevelManager::InterfaceReady() { return UIManager::Instance() != nullptr; }
void LevelManager::ShowFade() { UIManager::Show(PanelType::Fade, false); }
void LevelManager::ShowHud() { UIManager::Show(PanelType::Game, false); }
void LevelManager::SendLevelStarted(int levelId) { GameEventManager::Instance()->LevelStarted(levelId); }
void LevelManager::SendLevelStartedUnique(int levelId, float totalPlayTime) {
    GameEventManager::Instance()->LevelStartedUnique(levelId, totalPlayTime);
}
void LevelManager::SendLevelCompleted(int levelId, float totalPlayTime, float timeOnPlanet) {
    GameEventManager::Instance()->LevelCompleted(levelId, totalPlayTime, timeOnPlanet);
}
void LevelManager::SendPlanetChanged(int levelId) { GameEventManager::Instance()->PlanetChanged(levelId); }
