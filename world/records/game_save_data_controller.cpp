/*
 * Keeps one record in memory and hands it whole to the save store after each change. Awake claims
 * the shared instance and loads; a setter changes its field first and then calls SaveGameData, so
 * the store receives the new value. Without a store the error is logged and play goes on with the
 * record in memory.
 */
#include "world/records/game_save_data_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/platform/clock.h"
#include "framework/save/save_manager.h"

ENGINE_REGISTER_COMPONENT(GameSaveDataController);

namespace {
engine::Ref<GameSaveDataController>& InstanceRef() {
    static engine::Ref<GameSaveDataController> instance;
    return instance;
}
}  // namespace

GameSaveDataController* GameSaveDataController::Instance() { return InstanceRef().get(); }

void GameSaveDataController::Awake() {
    // A second controller leaves before loading, so the first one's record remains the one reached
    // through Instance.
    if (InstanceRef() && InstanceRef().get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
    LoadGameSaveData();
}

void GameSaveDataController::OnDestroy() {
    // Only the registered controller clears the reference; a duplicate being destroyed leaves it
    // alone.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void GameSaveDataController::OnApplicationFocus(bool hasFocus) {
    // Gaining focus changes nothing; only losing it counts as an exit.
    if (hasFocus) return;
    SetApplicationLastExitTime();
    SaveGameData();
}

void GameSaveDataController::SaveGameData() {
    auto* store = Brindle::SaveManager::SaveManager::Instance();
    if (!store) {
        engine::Log::Error("GameSaveData not saved: no save store in the scene");
        return;
    }
    store->SaveData(kSaveId, _gameSaveData);
}

void GameSaveDataController::LoadGameSaveData() {
    auto* store = Brindle::SaveManager::SaveManager::Instance();
    if (!store) {
        engine::Log::Error("GameSaveData not loaded: no save store in the scene");
        // A record must exist even without a store, because the getters and setters use the
        // pointer without checking it.
        _gameSaveData = std::make_shared<GameSaveData>();
        return;
    }
    _gameSaveData = store->LoadSaveData<GameSaveData>(kSaveId).ValueOrNew();
}

void GameSaveDataController::SetApplicationFirstEnterTime() {
    _gameSaveData->applicationFirstEnterTime = engine::Clock::Now();
    SaveGameData();
}

void GameSaveDataController::SetApplicationLastExitTime() {
    _gameSaveData->applicationLastExitTime = engine::Clock::Now();
    SaveGameData();
}

void GameSaveDataController::IncreaseTotalPlayTime(float seconds) {
    // Adds to the total: 12.5 and then 0.5 seconds give 13.0, with a save after each call.
    _gameSaveData->totalPlayTime += seconds;
    SaveGameData();
}

void GameSaveDataController::AddPtEventToSavedPtEvents(PTEvent ptEvent) {
    _gameSaveData->sentPtEvents.push_back(ptEvent);
    SaveGameData();
}

void GameSaveDataController::SetHapticActive(bool value) {
    _gameSaveData->isHapticActive = value;
    SaveGameData();
}

void GameSaveDataController::SetPlanetSelectionPanelFirstTimeOpened() {
    _gameSaveData->isPlanetSelectionPanelFirstTimeOpened = true;
    SaveGameData();
}

void GameSaveDataController::SetRateUsShown() {
    _gameSaveData->rateUsShown = true;
    SaveGameData();
}

void GameSaveDataController::IncreaseCollectedBagCapacityPowerUpAmount() {
    ++_gameSaveData->collectedBagCapacityOffer;
    SaveGameData();
}

bool GameSaveDataController::IsPtEventSent(PTEvent ptEvent) const {
    // Searches the whole list, so repeated entries do no harm and an empty list gives false.
    const auto& sent = _gameSaveData->sentPtEvents;
    return std::find(sent.begin(), sent.end(), ptEvent) != sent.end();
}
