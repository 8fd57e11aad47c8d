#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/routines/routine.h"

// What belongs to one planet as a whole. Field order is the stored order.
struct PlanetSaveData {
    float PlanetGroundInnerRadius = 0.0f;
    engine::Vector3 PlanetDomeScale{0.0f, 0.0f, 0.0f};
    float DomeFillRatio = 0.0f;
    // Names of the special-offer activators accepted here, each once.
    std::vector<std::string> AcceptedSpecialOfferPanelActivatorIds;
    float CivilizationTimer = 0.0f;
    int CivilizationLevel = 1;
    int CivilizationRewardedAdCount = 0;
    int CurrentPopulation = 0;
    int PopulationCapacity = 0;
    float TimeSpentInPlanet = 0.0f;

    static void Describe(engine::Settings<PlanetSaveData>& s) {
        s.Field("PlanetGroundInnerRadius", &PlanetSaveData::PlanetGroundInnerRadius);
        s.Field("PlanetDomeScale", &PlanetSaveData::PlanetDomeScale);
        s.Field("DomeFillRatio", &PlanetSaveData::DomeFillRatio);
        s.Field("AcceptedSpecialOfferPanelActivatorIds", &PlanetSaveData::AcceptedSpecialOfferPanelActivatorIds);
        s.Field("CivilizationTimer", &PlanetSaveData::CivilizationTimer);
        s.Field("CivilizationLevel", &PlanetSaveData::CivilizationLevel);
        s.Field("CivilizationRewardedAdCount", &PlanetSaveData::CivilizationRewardedAdCount);
        s.Field("CurrentPopulation", &PlanetSaveData::CurrentPopulation);
        s.Field("PopulationCapacity", &PlanetSaveData::PopulationCapacity);
        s.Field("TimeSpentInPlanet", &PlanetSaveData::TimeSpentInPlanet);
    }
    friend bool operator==(const PlanetSaveData&, const PlanetSaveData&) = default;
};

// The stored map from planet id to its record.
struct PlanetSaveManagerData {
    std::map<int, PlanetSaveData> planets;

    static void Describe(engine::Settings<PlanetSaveManagerData>& s) {
        s.Field("planets", &PlanetSaveManagerData::planets);
    }
    friend bool operator==(const PlanetSaveManagerData&, const PlanetSaveManagerData&) = default;
};

// Keeps one record per planet, written as one: a few seconds of play after the first unsaved change,
// at once when a visit's time is added, and when the application loses focus.
class PlanetSaveManager : public engine::Component {
public:
    static constexpr const char* kSaveId = "PlanetSaveManagerData";
    // After the save store, the interface and the game record, before the rest of the scene.
    static constexpr int kExecutionOrder = -750;

    float saveFrequency = 5.0f;

    static void Describe(engine::Settings<PlanetSaveManager>& s) {
        s.Field("saveFrequency", &PlanetSaveManager::saveFrequency);
    }

    static PlanetSaveManager* Instance();

    // The planet's record, created with its defaults when missing (which alone changes nothing stored).
    PlanetSaveData& GetPlanetSaveDataByPlanetId(int planetId);

    void SetPlanetDomeScale(int planetId, engine::Vector3 scale);
    // Clamped to 0..1.
    void SetDomeFillRatio(int planetId, float ratio);
    // The activator's member name, once.
    void AddAcceptedSpecialOfferPanelActivatorId(int planetId, const std::string& activatorId);
    void IncreaseCivilizationLevel(int planetId);
    void SetCivilizationTimer(int planetId, float seconds);
    // Returns the new count.
    int IncreaseCivilizationRewardedAdCount(int planetId);
    void SetCivilizationRewardedAdCount(int planetId, int count);
    void SetCitizenPopulationAndCapacity(int planetId, int population, int capacity);
    // Does not mark the records changed: the running timer reaches storage with the next write.
    float IncreaseCivilizationTimer(int planetId, float seconds);
    // Writes at once.
    void IncreaseTimeSpentInPlanet(int planetId, float seconds);

    engine::Vector3 GetPlanetDomeScale(int planetId);
    float GetDomeFillRatio(int planetId);
    bool IsAcceptedSpecialOfferPanelActivatorIdExists(int planetId, const std::string& activatorId);
    int GetCivilizationLevel(int planetId);
    float GetCivilizationTimer(int planetId);
    int GetCivilizationRewardedAdCount(int planetId);
    float GetTimeSpentInPlanetInSeconds(int planetId);

    bool IsLoaded() const { return _isLoaded; }
    bool IsSaveDataDirty() const { return _isSaveDataDirty; }
    // Clears the changed mark and writes the records.
    void SaveData();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    struct EarlyChange {
        int planetId;
        std::function<void(PlanetSaveData&)> apply;
        void operator()(PlanetSaveData& r) const { apply(r); }
    };

    engine::Routine LoadWhenLevelOrderKnown();
    PlanetSaveData& Record(int planetId);
    // Applies a change; before the load it is also kept, to be applied again on the loaded records.
    void Change(int planetId, std::function<void(PlanetSaveData&)> change, bool markDirty = true);
    void MarkDirty() { _isSaveDataDirty = true; }

    float _timer = 0.0f;
    bool _isSaveDataDirty = false;
    bool _isLoaded = false;
    bool _writeWaitingForLoad = false;
    std::vector<EarlyChange> _earlyChanges;
    std::shared_ptr<PlanetSaveManagerData> _data = std::make_shared<PlanetSaveManagerData>();
};
