#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "framework/savable/object_save_data.h"

class CitizenHouse;
class SavableObject;
class VillageMoneyStackController;

// What a village keeps in its planet's record.
struct PlanetVillageSaveData {
    int stackAmount = 0;
    bool isMoneyStackActivated = false;

    static void Describe(engine::Settings<PlanetVillageSaveData>& s) {
        s.Field("stackAmount", &PlanetVillageSaveData::stackAmount);
        s.Field("isMoneyStackActivated", &PlanetVillageSaveData::isMoneyStackActivated);
    }
};

// The houses under it form a village: its centre and reach follow the unlocked houses, and opening
// the last house completes it.
class PlanetVillage : public engine::Component {
public:
    static constexpr const char* kSaveKey = "villageSaveData";
    static constexpr float kRestoreDelay = 4.0f;

    int villageId = 0;

    static void Describe(engine::Settings<PlanetVillage>& s) { s.Field("villageId", &PlanetVillage::villageId); }

    engine::Event<> AllHousesUnlocked;

    int VillageId() const { return villageId; }
    void SetVillageId(int id) { villageId = id; }
    engine::Vector3 VillageCenter() const { return _villageCenter; }
    float VillagePerimeter() const { return _villagePerimeter; }
    int TotalCitizenAmount() const { return _totalCitizenAmount; }
    int TotalCitizenCapacity() const { return _totalCitizenCapacity; }
    bool IsInitialized() const { return _isInitialized; }

    void VillageHouseUnlocked();
    // Adds to the village's money pile and saves what it then holds.
    void AddMoneyToVillageStack(int amount);
    void SetVillageMoneyStackBgActive(bool value);
    VillageMoneyStackController* MoneyStackController() const { return _moneyStackController.get(); }
    CitizenHouse* GetFirstAvailableHouse() const;
    void CalculateHousePopulationAndCapacity();
    bool AreAllHousesUnlocked() const;
    // Over the unlocked houses; the completion is reported only when `sendEvent`.
    void CalculateVillageCenterAndPerimeter(bool sendEvent);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Asks for the village's record once the planet's records are ready.
    void Start() override;

private:
    void OnLoading(std::shared_ptr<ObjectSaveData> data);
    engine::Routine InitializeAfterDelay();
    void Save();
    void OnStackItemRemoved();
    std::vector<CitizenHouse*> UnlockedHouses() const;

    std::vector<engine::Ref<CitizenHouse>> _citizenHouses;
    engine::Ref<VillageMoneyStackController> _moneyStackController;
    engine::Ref<SavableObject> _savableObject;
    std::shared_ptr<PlanetVillageSaveData> _saveData;
    engine::Vector3 _villageCenter;
    float _villagePerimeter = 0.0f;
    int _totalCitizenAmount = 0;
    int _totalCitizenCapacity = 0;
    bool _isInitialized = false;
    engine::RoutineHandle _restore;
};
