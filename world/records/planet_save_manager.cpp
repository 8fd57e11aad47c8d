/*
 * Keeps one progress record per planet in a single in-memory map and writes the whole map under
 * one save id. Setters go through Change, which edits the record at once and, until the load has
 * run, also queues the edit for replay. Awake starts a routine that waits for the level order,
 * loads and prunes the stored map, replays the queue and then performs a write that was asked for
 * too early. From then on Update writes changes that have been pending for a while, and SaveData
 * writes immediately.
 */
#include "world/records/planet_save_manager.h"

#include <algorithm>
#include <set>

#include "engine/core/field_json.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/save/save_manager.h"
#include "world/flow/level_manager.h"

ENGINE_REGISTER_COMPONENT(PlanetSaveManager);
ENGINE_REGISTER_RECORD(PlanetSaveData, "PlanetSaveData");
ENGINE_REGISTER_RECORD(PlanetSaveManagerData, "PlanetSaveManagerData");

namespace {
engine::Ref<PlanetSaveManager>& InstanceRef() {
    static engine::Ref<PlanetSaveManager> instance;
    return instance;
}
}  // namespace

PlanetSaveManager* PlanetSaveManager::Instance() { return InstanceRef().get(); }

void PlanetSaveManager::Awake() {
    if (InstanceRef() && InstanceRef().get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
    StartRoutine(LoadWhenLevelOrderKnown());
}

void PlanetSaveManager::OnDestroy() {
    // A duplicate destroyed by Awake also ends up here; the comparison keeps it from unregistering
    // the surviving instance.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

engine::Routine PlanetSaveManager::LoadWhenLevelOrderKnown() {
    // The order is final only once the level manager made its start decision.
    co_await engine::Until([] {
        // Looked up again on each check, because the level manager may come into the scene after
        // these records.
        auto* levels = LevelManager::Instance();
        return levels != nullptr && levels->IsLevelOrderFinal();
    });
    std::shared_ptr<PlanetSaveManagerData> loaded;
    if (auto* store = Brindle::SaveManager::SaveManager::Instance())
        loaded = store->LoadSaveData<PlanetSaveManagerData>(kSaveId).ValueOrNew();
    else
        loaded = std::make_shared<PlanetSaveManagerData>();

    // Only planets in the level order keep their record. With 1 and 7 stored and an order of 1 and
    // 2, 7 is erased, 1 stays, and 2 gets a record when it is first asked for.
    std::set<int> inOrder;
    for (const auto& entry : LevelManager::Instance()->LevelOrder()) inOrder.insert(entry.LevelID);
    for (auto it = loaded->planets.begin(); it != loaded->planets.end();) {
        if (inOrder.count(it->first) == 0)
            it = loaded->planets.erase(it);
        else
            ++it;
    }

    // What changed before the load goes on top of what was stored.
    const auto early = std::move(_earlyChanges);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    _earlyChanges.clear();
    _data = loaded;
    // Must be set before the SaveData call below, which would otherwise postpone the write again.
    _isLoaded = true;
    // Replayed in call order. Increments add to the stored value, so a stored level of 3 with one
    // early increase becomes 4, while plain sets overwrite it.
    for (const auto& change : early) change(Record(change.planetId));
    if (_writeWaitingForLoad) {
        _writeWaitingForLoad = false;
        SaveData();
    }
}

// The map's index operator inserts a default record for an unknown id, so even a getter can add an
// entry, which then goes out with the next write.
PlanetSaveData& PlanetSaveManager::Record(int planetId) { return _data->planets[planetId]; }

// Edits made through this reference bypass Change: they are neither marked for writing nor
// replayed. The load replaces the map, so the reference must not be held across it.
PlanetSaveData& PlanetSaveManager::GetPlanetSaveDataByPlanetId(int planetId) { return Record(planetId); }

void PlanetSaveManager::Change(int planetId, std::function<void(PlanetSaveData&)> change, bool markDirty) {
    // Applied first so that getters are right even before the load, and because the next line
    // moves the function away.
    change(Record(planetId));
    if (!_isLoaded) _earlyChanges.push_back({planetId, std::move(change)});
    if (markDirty) MarkDirty();
}

void PlanetSaveManager::SetPlanetDomeScale(int planetId, engine::Vector3 scale) {
    Change(planetId, [scale](PlanetSaveData& r) { r.PlanetDomeScale = scale; });
}

void PlanetSaveManager::SetDomeFillRatio(int planetId, float ratio) {
    // Clamped before the capture, so a replay stores the same value.
    const float clamped = engine::Mathf::Clamp01(ratio);
    Change(planetId, [clamped](PlanetSaveData& r) { r.DomeFillRatio = clamped; });
}

void PlanetSaveManager::AddAcceptedSpecialOfferPanelActivatorId(int planetId, const std::string& activatorId) {
    // Returning here keeps a repeated offer from marking the records dirty.
    if (IsAcceptedSpecialOfferPanelActivatorIdExists(planetId, activatorId)) return;
    Change(planetId, [activatorId](PlanetSaveData& r) {
        auto& ids = r.AcceptedSpecialOfferPanelActivatorIds;
        // Checked again inside the change, since on replay the loaded record may already hold this
        // id.
        if (std::find(ids.begin(), ids.end(), activatorId) == ids.end()) ids.push_back(activatorId);
    });
}

void PlanetSaveManager::IncreaseCivilizationLevel(int planetId) {
    Change(planetId, [](PlanetSaveData& r) { ++r.CivilizationLevel; });
}

void PlanetSaveManager::SetCivilizationTimer(int planetId, float seconds) {
    Change(planetId, [seconds](PlanetSaveData& r) { r.CivilizationTimer = seconds; });
}

int PlanetSaveManager::IncreaseCivilizationRewardedAdCount(int planetId) {
    Change(planetId, [](PlanetSaveData& r) { ++r.CivilizationRewardedAdCount; });
    // Before the load this counts from a default record and leaves out the stored count.
    return Record(planetId).CivilizationRewardedAdCount;
}

void PlanetSaveManager::SetCivilizationRewardedAdCount(int planetId, int count) {
    Change(planetId, [count](PlanetSaveData& r) { r.CivilizationRewardedAdCount = count; });
}

void PlanetSaveManager::SetCitizenPopulationAndCapacity(int planetId, int population, int capacity) {
    Change(planetId, [population, capacity](PlanetSaveData& r) {
        r.CurrentPopulation = population;
        r.PopulationCapacity = capacity;
    });
}

float PlanetSaveManager::IncreaseCivilizationTimer(int planetId, float seconds) {
    // If this set the mark, a running timer alone would cause periodic writes.
    Change(planetId, [seconds](PlanetSaveData& r) { r.CivilizationTimer += seconds; }, false);
    return Record(planetId).CivilizationTimer;
}

void PlanetSaveManager::IncreaseTimeSpentInPlanet(int planetId, float seconds) {
    // No mark is needed, as the SaveData call below covers this change.
    Change(planetId, [seconds](PlanetSaveData& r) { r.TimeSpentInPlanet += seconds; }, false);
    engine::Log::Info("Time Spent In Planet {0} Is {1}", planetId, Record(planetId).TimeSpentInPlanet);
    SaveData();
}

engine::Vector3 PlanetSaveManager::GetPlanetDomeScale(int planetId) { return Record(planetId).PlanetDomeScale; }
float PlanetSaveManager::GetDomeFillRatio(int planetId) { return Record(planetId).DomeFillRatio; }
bool PlanetSaveManager::IsAcceptedSpecialOfferPanelActivatorIdExists(int planetId, const std::string& activatorId) {
    const auto& ids = Record(planetId).AcceptedSpecialOfferPanelActivatorIds;
    return std::find(ids.begin(), ids.end(), activatorId) != ids.end();
}
int PlanetSaveManager::GetCivilizationLevel(int planetId) { return Record(planetId).CivilizationLevel; }
float PlanetSaveManager::GetCivilizationTimer(int planetId) { return Record(planetId).CivilizationTimer; }
int PlanetSaveManager::GetCivilizationRewardedAdCount(int planetId) {
    return Record(planetId).CivilizationRewardedAdCount;
}
float PlanetSaveManager::GetTimeSpentInPlanetInSeconds(int planetId) { return Record(planetId).TimeSpentInPlanet; }

void PlanetSaveManager::SaveData() {
    // Cleared even when the write is postponed; from there _writeWaitingForLoad remembers the
    // request.
    _isSaveDataDirty = false;
    if (!_isLoaded) {
        // Writing now would put the near-empty map over the stored records.
        _writeWaitingForLoad = true;
        return;
    }
    if (auto* store = Brindle::SaveManager::SaveManager::Instance())
        store->SaveData(kSaveId, _data);
    else
        engine::Log::Error("PlanetSaveManagerData not saved: no save store in the scene");
}

void PlanetSaveManager::Update() {
    if (!_isSaveDataDirty) return;
    // Time counts only while a change is pending.
    _timer += engine::Time::deltaTime();
    if (_timer >= saveFrequency) {
        _timer = 0.0f;
        SaveData();
    }
}

void PlanetSaveManager::OnApplicationFocus(bool hasFocus) {
    // Writes without looking at the mark, so civilization timer progress that never set it is
    // stored too.
    if (!hasFocus) SaveData();
}
