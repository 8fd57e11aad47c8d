/*
 * Counts real time toward the next civilization level of each started planet and carries out the
 * level-up when its button is clicked. A planet joins the saved list when its dome reaches full
 * size; its timer and level live in PlanetSaveManager, its durations and rewards in
 * PlanetDataManager. Awake loads the list and starts two routines: one adds the time since the
 * last exit and then lets Update count, the other finds the panel that Update feeds. Update does
 * not count before that catch-up is done.
 */
#include "world/civilization/planet_civilization_controller.h"

#include <algorithm>
#include <limits>

#include "economy/resources/resource_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/platform/clock.h"
#include "framework/events/game_events.h"
#include "framework/save/save_manager.h"
#include "interface/panels/planet_map/planet_selection_panel.h"
#include "interface/panels/ui_manager.h"
#include "services/analytics/game_event_manager.h"
#include "world/planet/planet_data_manager.h"
#include "world/records/game_save_data_controller.h"
#include "world/records/planet_save_manager.h"

ENGINE_REGISTER_COMPONENT(PlanetCivilizationController);
ENGINE_REGISTER_RECORD(CivilizationData, "CivilizationData");

namespace {
engine::Ref<PlanetCivilizationController>& InstanceRef() {
    static engine::Ref<PlanetCivilizationController> instance;
    return instance;
}
}  // namespace

using Brindle::EventManager::Get;

PlanetCivilizationController* PlanetCivilizationController::Instance() { return InstanceRef().get(); }

int PlanetCivilizationController::TableIndex(int level, int count) {
    // With 3 rows, level 0 reads row 1, level 1 reads row 2, and level 5 stays on row 2. A single
    // row serves every level, and a negative level such as -4 is raised to row 0.
    if (count <= 0) return -1;
    if (level < count - 1) return std::max(level + 1, 0);
    return count - 1;
}

void PlanetCivilizationController::Awake() {
    if (InstanceRef() && InstanceRef().get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
    // The list has to be loaded before the catch-up routine, which walks it and then saves it
    // back.
    LoadData();
    StartRoutine(CatchUpOfflineTime());
    StartRoutine(FindPlanetSelectionPanel());
}

void PlanetCivilizationController::OnDestroy() {
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void PlanetCivilizationController::OnEnable() {
    Get<PlanetDomeSizeReachedMax>().AddListener(this, &PlanetCivilizationController::OnPlanetDomeSizeReachedMax);
    Get<CivilizationLevelUpButtonClicked>().AddListener(
        this, &PlanetCivilizationController::OnCivilizationLevelUpButtonClicked);
}

// Mirrors OnEnable: a disabled controller gets neither event, and enabling it again does not leave
// a listener registered twice.
void PlanetCivilizationController::OnDisable() {
    Get<PlanetDomeSizeReachedMax>().RemoveListener(this, &PlanetCivilizationController::OnPlanetDomeSizeReachedMax);
    Get<CivilizationLevelUpButtonClicked>().RemoveListener(
        this, &PlanetCivilizationController::OnCivilizationLevelUpButtonClicked);
}

void PlanetCivilizationController::LoadData() {
    // Cleared first, so a missing store or a missing record leaves an empty list rather than the
    // previous one.
    _startedCivilizationPlanetIds.clear();
    auto* store = Brindle::SaveManager::SaveManager::Instance();
    if (!store) {
        engine::Log::Error("CivilizationData not loaded: no save store in the scene");
        return;
    }
    const std::shared_ptr<CivilizationData> loaded = store->LoadSaveData<CivilizationData>(kSaveId).value();
    if (!loaded) return;
    // Each planet once, in start order, whatever the stored list holds.
    for (int id : loaded->planetIds)
        if (std::find(_startedCivilizationPlanetIds.begin(), _startedCivilizationPlanetIds.end(), id) ==
            _startedCivilizationPlanetIds.end())
            _startedCivilizationPlanetIds.push_back(id);
}

void PlanetCivilizationController::SaveData() {
    auto* store = Brindle::SaveManager::SaveManager::Instance();
    if (!store) {
        engine::Log::Error("CivilizationData not saved: no save store in the scene");
        return;
    }
    // The record gets its own copy of the list, so planets added later do not change a record
    // already handed to the store.
    store->SaveData(kSaveId, std::make_shared<CivilizationData>(CivilizationData{_startedCivilizationPlanetIds}));
}

// The loops over started planets ask this before they use a duration. A planet that fails the
// check stays in the list and is only passed over, so it can run once its data has durations.
const PlanetDataEntry* PlanetCivilizationController::RunnableEntry(int planetId) {
    const PlanetDataManager* catalogue = PlanetDataManager::Instance();
    if (!catalogue) return nullptr;
    const PlanetDataEntry* entry = catalogue->GetPlanetDataEntryByPlanetId(planetId);
    if (!entry || entry->civilizationLevelDurations.empty()) return nullptr;
    return entry;
}

namespace {
// The row of one of the planet's civilization tables for its next level; `none` without data,
// records or rows.
template <class T>
T NextLevelRow(int planetId, std::vector<T> PlanetDataEntry::*table, T none) {
    // The member pointer lets one lookup serve all three tables. Each is capped at its own length:
    // at level 4, a table of 3 rows gives row 2 while one of 6 rows gives row 5.
    const PlanetDataManager* catalogue = PlanetDataManager::Instance();
    const PlanetDataEntry* entry = catalogue ? catalogue->GetPlanetDataEntryByPlanetId(planetId) : nullptr;
    auto* records = PlanetSaveManager::Instance();
    // The empty check must come before the lookup, because TableIndex returns -1 for a table
    // without rows.
    if (!entry || !records || (entry->*table).empty()) return none;
    const std::vector<T>& rows = entry->*table;
    return rows[PlanetCivilizationController::TableIndex(records->GetCivilizationLevel(planetId),
                                                         static_cast<int>(rows.size()))];
}
}  // namespace

float PlanetCivilizationController::GetNextLevelDuration(int planetId) const {
    return NextLevelRow(planetId, &PlanetDataEntry::civilizationLevelDurations,
                        std::numeric_limits<float>::infinity());
}

ResourceTypeResourceAmountEntry PlanetCivilizationController::GetNextLevelReward(int planetId) const {
    return NextLevelRow(planetId, &PlanetDataEntry::civilizationIncomeList, ResourceTypeResourceAmountEntry{});
}

int PlanetCivilizationController::GetRequiredRewardedCount(int planetId) const {
    return NextLevelRow(planetId, &PlanetDataEntry::requiredRewardedListForCivilizationLevelUp, 0);
}

bool PlanetCivilizationController::CanAnyCivilizationLevelUp() const {
    auto* records = PlanetSaveManager::Instance();
    if (!records) return false;
    for (int id : _startedCivilizationPlanetIds) {
        if (!RunnableEntry(id)) continue;
        // A duration of 600 s counts as ready from a timer of 599 s, and stays ready once the
        // timer is full.
        if (GetNextLevelDuration(id) <= records->GetCivilizationTimer(id) + kCanLevelUpLead) return true;
    }
    return false;
}

void PlanetCivilizationController::Update() {
    auto* records = PlanetSaveManager::Instance();
    // Until the closed time is caught up the timers stand still: the catch-up measures up to its own
    // moment, so frames counted before it would count twice.
    if (!records || !_isCatchUpDone) return;
    // Unscaled time keeps the civilizations running while the game's time scale is slowed or 0.
    const float dt = engine::Time::unscaledDeltaTime();
    for (int id : _startedCivilizationPlanetIds) {
        if (!RunnableEntry(id)) continue;
        const float duration = GetNextLevelDuration(id);
        // A full timer is neither increased nor announced again. For a duration of 60 s the event
        // is raised in the frames from 59 s up to and including the one that reaches 60 s, then it
        // stops.
        if (records->GetCivilizationTimer(id) >= duration) continue;
        const float timer = records->IncreaseCivilizationTimer(id, dt);
        if (timer + kCanLevelUpLead >= duration) CivilizationCanLevelUp.Raise();
    }
    PlanetSelectionPanel* panel = _planetSelectionPanel.get();
    // The reference is empty until FindPlanetSelectionPanel has run, and a closed panel needs no
    // updates.
    if (!panel || !panel->IsActive()) return;
    // A separate pass, because the loop above skips full timers while the panel must still be told
    // that those planets are ready.
    for (int id : _startedCivilizationPlanetIds) {
        if (!RunnableEntry(id)) continue;
        const float timer = records->GetCivilizationTimer(id);
        const float duration = GetNextLevelDuration(id);
        panel->UpdateCivilizationTimer(id, timer, duration, timer >= duration);
    }
}

engine::Routine PlanetCivilizationController::CatchUpOfflineTime() {
    // The per-planet records must be in: a later load would put the stored timers back.
    // Waiters are named: this compiler may destroy one made inside the co_await twice.
    engine::Until recordsLoaded([] {
        auto* records = PlanetSaveManager::Instance();
        // The catalogue is awaited too: without it RunnableEntry finds no planet, and each one
        // would miss its closed time. The loop after the wait also uses the records without a null
        // check.
        return PlanetDataManager::Instance() != nullptr && records != nullptr && records->IsLoaded();
    });
    co_await recordsLoaded;
    engine::DateTime lastExit;
    if (auto* game = GameSaveDataController::Instance()) lastExit = game->GetApplicationLastExitTime();
    // Measured on the device clock, so the result is negative if that clock was set back since the
    // last exit.
    const double seconds = (engine::Clock::Now() - lastExit).totalSeconds();
    engine::Log::Info("Total Seconds After Last Exit: {}", seconds);

    auto* records = PlanetSaveManager::Instance();
    for (int id : _startedCivilizationPlanetIds) {
        if (!RunnableEntry(id)) {
            engine::Log::Warning("Civilization of planet {} is skipped: the planet has no level durations", id);
            continue;
        }
        const double duration = GetNextLevelDuration(id);
        // For a duration of 600 and a timer of 100, 200 s away gives 300, 900 s away gives 600,
        // and a clock set back by 300 s gives 0. Time beyond a full timer is dropped, so an
        // absence fills at most one level. The upper bound is kept at 0 or more because std::clamp
        // is undefined when its bounds are reversed.
        const double timer = std::clamp(static_cast<double>(records->GetCivilizationTimer(id)) + seconds, 0.0,
                                        std::max(duration, 0.0));
        records->SetCivilizationTimer(id, static_cast<float>(timer));
    }
    // Writes the list of started planets only; the timers were set in the planet records above.
    SaveData();
    // Set last, after every timer holds its closed time, since this flag lets Update start
    // counting.
    _isCatchUpDone = true;
}

engine::Routine PlanetCivilizationController::FindPlanetSelectionPanel() {
    engine::Until interfaceReady([] { return Brindle::UIManager::UIManager::Instance() != nullptr; });
    // The panel is looked up through the UI manager, so the lookup has to wait until that exists.
    // Until then Update counts without a panel.
    co_await interfaceReady;
    _planetSelectionPanel =
        Brindle::UIManager::UIManager::Get<PlanetSelectionPanel>(Brindle::UIManager::PanelType::PlanetSelection);
}

void PlanetCivilizationController::OnPlanetDomeSizeReachedMax(int planetId) {
    // The event may come again for a planet that has already started; a second entry would make
    // Update add each frame's time to its timer twice.
    if (std::find(_startedCivilizationPlanetIds.begin(), _startedCivilizationPlanetIds.end(), planetId) !=
        _startedCivilizationPlanetIds.end())
        return;
    // Appending keeps the start order, and saving at once means the start does not depend on a
    // later save.
    _startedCivilizationPlanetIds.push_back(planetId);
    SaveData();
}

void PlanetCivilizationController::OnCivilizationLevelUpButtonClicked(int planetId, bool withRewarded) {
    auto* records = PlanetSaveManager::Instance();
    if (!records) {
        engine::Log::Error("Civilization of planet {} not levelled up: no planet records in the scene", planetId);
        return;
    }
    // The event reports the level being left, so it is sent before the level rises. withRewarded
    // goes only into this event; the reward below is the same either way.
    GameEventManager::Instance()->CivilizationLevelUp(planetId, records->GetCivilizationLevel(planetId), withRewarded);
    // Read before the level rises, because the row depends on the current level: from level 0 this
    // pays row 1, while after the rise it would already give row 2.
    const ResourceTypeResourceAmountEntry reward = GetNextLevelReward(planetId);
    // An amount of 0 also stands for missing data or an empty table, and then nothing is paid but
    // the level still rises.
    if (reward.amount > 0) {
        if (auto* store = ResourceController::Instance())
            store->IncreaseResourceAmount(reward.resourceType, reward.amount);
        else
            engine::Log::Error("Civilization reward of planet {} not paid: no resource store in the scene", planetId);
    }
    records->IncreaseCivilizationLevel(planetId);
    // The new level starts from 0 against its own duration; time past the old one is not carried
    // over.
    records->SetCivilizationTimer(planetId, 0.0f);
    SaveData();
    // Comes last so that the panel rebuilds its entry when the level and the timer already have
    // their new values.
    if (PlanetSelectionPanel* panel = _planetSelectionPanel.get()) panel->ReInitializeCivilizationHolder(planetId);
}
