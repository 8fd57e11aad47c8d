/*
 * Keeps the play clock and sends the playtime milestones to analytics and attribution. Update
 * gathers scaled frame time as unsaved seconds and about once a minute has CheckMilestones compare
 * the saved total plus those seconds with a table. Losing focus moves the unsaved seconds into the
 * game record, so the total does not jump. Awake keeps the first instance and destroys later ones.
 */
#include "world/flow/game_manager.h"

#include <array>

#include "actors/player/player.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "interface/panels/ui_manager.h"
#include "services/analytics/game_event_manager.h"
#include "services/attribution/adjust_event_manager.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/records/game_save_data_controller.h"

ENGINE_REGISTER_COMPONENT(GameManager);

namespace {
// Built on first use, so it does not depend on the order in which statics of different files are
// set up.
engine::Ref<GameManager>& InstanceRef() {
    static engine::Ref<GameManager> instance;
    return instance;
}

// Ties a playtime in seconds to the event each service gets for it.
struct Milestone {
    float threshold;
    AdjustEventId attributionEvent;
    PTEvent ptEvent;
};
// In checking order.
constexpr std::array<Milestone, 4> kMilestones{{
    {180.0f, AdjustEventId::Ret180Sec, PTEvent::PT180Sec},
    {600.0f, AdjustEventId::Ret600Sec, PTEvent::PT600Sec},
    {1800.0f, AdjustEventId::Ret1800Sec, PTEvent::PT1800Sec},
    {3600.0f, AdjustEventId::Ret3600Sec, PTEvent::PT3600Sec},
}};
}  // namespace

void GameManager::Describe(engine::Settings<GameManager>& s) { s.Field("player", &GameManager::player); }

GameManager* GameManager::Instance() { return InstanceRef().get(); }

Player* GameManager::GetPlayer() const { return player.get(); }

void GameManager::Awake() {
    if (InstanceRef() && InstanceRef().get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
}

void GameManager::OnDestroy() {
    // A destroyed duplicate must not clear the reference to the instance that stays.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void GameManager::Start() {
    engine::QualitySettings::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(60);
    // A zero time means no start was stamped yet; later runs keep the first stamp.
    if (auto* records = GameSaveDataController::Instance())
        if (records->GetApplicationFirstEnterTime().isZero()) records->SetApplicationFirstEnterTime();
    ShowFadePanel();
}

float GameManager::GetTotalPlaytime() const {
    const auto* records = GameSaveDataController::Instance();
    return (records ? records->GetPlaytimeInSeconds() : 0.0f) + _timeToSave;
}

void GameManager::Update() {
    const float dt = engine::Time::deltaTime();
    _timeToSave += dt;
    _ptCheckTimer += dt;
    if (_ptCheckTimer < kMilestoneCheckSeconds) return;
    _ptCheckTimer = 0.0f;
    CheckMilestones();
}

// One call may send several milestones: a total of 700 s passes both 180 and 600.
void GameManager::CheckMilestones() {
    auto* records = GameSaveDataController::Instance();
    const float total = GetTotalPlaytime();
    int levelId = 0;
    if (auto* levels = LevelManager::Instance())
        levelId = levels->CurrentPlanet() ? levels->CurrentPlanet()->LevelID() : levels->CurrentLevelID();
    for (const Milestone& m : kMilestones) {
        if (total < m.threshold) continue;
        // Two guards of their own: either record may have been lost without the other.
        if (auto* attribution = AdjustEventManager::Instance())
            if (!attribution->IsAdjustEventSent(m.attributionEvent)) attribution->SendOneTimeAdjustEvent(m.attributionEvent);
        // Without a record nothing is sent, since nothing could remember it.
        if (records && !records->IsPtEventSent(m.ptEvent)) {
            GameEventManager::Instance()->SendPtEvent(m.ptEvent, total, levelId);
            records->AddPtEventToSavedPtEvents(m.ptEvent);
        }
    }
}

void GameManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    if (auto* records = GameSaveDataController::Instance()) records->IncreaseTotalPlayTime(_timeToSave);
    // Without the reset the next loss of focus would add the same seconds again.
    _timeToSave = 0.0f;
}

void GameManager::ShowFadePanel() {
    // The first planet is revealed out of black.
    Brindle::UIManager::UIManager::Show(Brindle::UIManager::PanelType::Fade, false);
}
