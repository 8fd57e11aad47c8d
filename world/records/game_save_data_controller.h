#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "world/records/game_save_data.h"

// Owns the game-wide record. Every setter writes the record at once; getters have no side effects.
class GameSaveDataController : public engine::Component {
public:
    static constexpr const char* kSaveId = "GameSaveData";
    // After the save store and the interface, before the rest of the scene.
    static constexpr int kExecutionOrder = -800;

    static void Describe(engine::Settings<GameSaveDataController>&) {}

    static GameSaveDataController* Instance();

    // The record itself, for the few readers that take its fields directly.
    GameSaveData& gameSaveData() { return *_gameSaveData; }
    const GameSaveData& gameSaveData() const { return *_gameSaveData; }

    // ---- setters (each saves) ----
    void SetApplicationFirstEnterTime();
    void SetApplicationLastExitTime();
    void IncreaseTotalPlayTime(float seconds);
    // Appends, also when already present.
    void AddPtEventToSavedPtEvents(PTEvent ptEvent);
    void SetHapticActive(bool value);
    void SetPlanetSelectionPanelFirstTimeOpened();
    void SetRateUsShown();
    void IncreaseCollectedBagCapacityPowerUpAmount();

    // ---- getters ----
    // The saved total only; the play clock holds the unsaved seconds.
    float GetPlaytimeInSeconds() const { return _gameSaveData->totalPlayTime; }
    engine::DateTime GetApplicationFirstEnterTime() const { return _gameSaveData->applicationFirstEnterTime; }
    engine::DateTime GetApplicationLastExitTime() const { return _gameSaveData->applicationLastExitTime; }
    bool IsPtEventSent(PTEvent ptEvent) const;
    bool IsHapticActive() const { return _gameSaveData->isHapticActive; }
    bool IsPlanetSelectionPanelFirstTimeOpened() const { return _gameSaveData->isPlanetSelectionPanelFirstTimeOpened; }
    bool GetRateUsShown() const { return _gameSaveData->rateUsShown; }
    int GetCollectedBagCapacityPowerUpAmount() const { return _gameSaveData->collectedBagCapacityOffer; }

    void SaveGameData();
    // The stored record, or a new one with the defaults (not written until the first change).
    void LoadGameSaveData();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    std::shared_ptr<GameSaveData> _gameSaveData = std::make_shared<GameSaveData>();
};
