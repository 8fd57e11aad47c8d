#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "framework/events/shared_interfaces.h"
#include "framework/savable/object_save_data.h"
#include "interface/indicators/open_panel_indicator.h"
#include "interface/indicators/resource_indicator.h"
#include "economy/areas/interaction_area.h"

namespace engine {
class NavMeshObstacle;
}
class Citizen;
class PlanetVillage;
class SavableObject;

// One level of a house: what going on to the next level costs, and how many citizens it rooms.
struct HouseUpgradeDataEntry {
    int upgradeCost = 0;
    int roomCapacity = 0;

    static void Describe(engine::Settings<HouseUpgradeDataEntry>& s) {
        s.Field("upgradeCost", &HouseUpgradeDataEntry::upgradeCost);
        s.Field("roomCapacity", &HouseUpgradeDataEntry::roomCapacity);
    }
};

// The house-upgrade table of the game: row L - 1 is house level L.
class PopulationDataManager : public engine::Component {
public:
    std::vector<HouseUpgradeDataEntry> houseUpgradeDataEntries;

    static void Describe(engine::Settings<PopulationDataManager>& s) {
        s.Field("houseUpgradeDataEntries", &PopulationDataManager::houseUpgradeDataEntries);
    }

    static PopulationDataManager* Instance() { return _instance.get(); }

    int MaxHouseLevel() const { return static_cast<int>(houseUpgradeDataEntries.size()); }
    // The row of `level`, the level brought into [1, MaxHouseLevel] first (logged when it had to be);
    // an empty row for an empty table.
    HouseUpgradeDataEntry GetHouseUpgradeDataEntryWithLevel(int level) const;

    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Ref<PopulationDataManager> _instance;
};

// What a house keeps in its planet's record.
struct CitizenHouseSaveData {
    int upgradeLevel = 1;
    int citizenAmount = 0;

    static void Describe(engine::Settings<CitizenHouseSaveData>& s) {
        s.Field("upgradeLevel", &CitizenHouseSaveData::upgradeLevel);
        s.Field("citizenAmount", &CitizenHouseSaveData::citizenAmount);
    }
};

// A house's level, which the upgrade panel raises. Standing in its area shows the panel's button.
class CitizenHouseUpgradeController : public engine::Component {
public:
    // Without a table a house rooms this many at every level.
    static constexpr int kFallbackCapacity = 2;

    engine::Ref<InteractionArea> interactionArea;

    static void Describe(engine::Settings<CitizenHouseUpgradeController>& s) {
        s.Field("interactionArea", &CitizenHouseUpgradeController::interactionArea);
    }

    engine::Event<> HouseUpgraded;

    int CurrentLevel() const { return _currentLevel; }
    void HouseCapacityUpgraded();
    // Also true without a table, where nothing can be bought.
    bool IsMaxLevelReached() const;
    int GetUpgradeCost() const;
    int GetCurrentCapacity() const;
    int GetNextCapacity() const;
    void SetCurrentLevel(int level) { _currentLevel = level; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPanelAboutToOpen();
    void OnUserEntered(engine::GameObject* user);
    void OnUserExited(engine::GameObject* user);

    engine::Ref<OpenPanelIndicator> _openPanelIndicator;
    int _currentLevel = 1;
};

// Two door leaves that slide apart and narrow, and come back.
class CitizenHouseDoorController : public engine::Component {
public:
    engine::Ref<engine::Transform> leftDoor;
    engine::Ref<engine::Transform> rightDoor;
    float movePosX = 1.5f;
    float scaleX = 0.3f;
    float duration = 0.5f;

    static void Describe(engine::Settings<CitizenHouseDoorController>& s) {
        s.Field("leftDoor", &CitizenHouseDoorController::leftDoor);
        s.Field("rightDoor", &CitizenHouseDoorController::rightDoor);
        s.Field("movePosX", &CitizenHouseDoorController::movePosX);
        s.Field("scaleX", &CitizenHouseDoorController::scaleX);
        s.Field("duration", &CitizenHouseDoorController::duration);
    }

    void OpenDoor();
    void CloseDoor();

    void Awake() override;

private:
    void Play(float leftX, float rightX, float leafScaleX);

    float _localInitialPosX = 0.0f;
    engine::Sequence _doorSequence;
};

// A house of the village: its level picks its model and its rooms, kept in the planet's record.
class CitizenHouse : public engine::Component, public IUnlockable {
public:
    static constexpr const char* kSaveKey = "citizenHouseSaveData";

    int houseId = 0;
    std::vector<engine::Ref<engine::GameObject>> houseModels;
    engine::Ref<ResourceIndicator> resourceIndicator;
    engine::Ref<engine::Transform> houseEntrancePoint;
    engine::Ref<engine::Transform> houseInsidePoint;
    float houseRadius = 3.0f;

    static void Describe(engine::Settings<CitizenHouse>& s);

    int HouseId() const { return houseId; }
    void SetHouseId(int id) { houseId = id; }
    float HouseRadius() const { return houseRadius; }
    engine::Transform* HouseEntrancePoint() const { return houseEntrancePoint.get(); }
    engine::Transform* HouseInsidePoint() const { return houseInsidePoint.get(); }
    int CitizenAmount() const { return static_cast<int>(_citizens.size()); }
    int RoomCapacity() const { return _roomCapacity; }
    bool IsThereAnyEmptyRoom() const { return CitizenAmount() < _roomCapacity; }
    CitizenHouseUpgradeController* UpgradeController() const { return _houseUpgradeController.get(); }
    // The model shown, or -1 when none is.
    int ShownModel() const;

    void Unlock(bool withAnim) override;
    void AddCitizen(Citizen* citizen);
    void OpenCloseDoors(bool open);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void ShowLevel();
    void SetCapacity();
    void RefreshIndicator();
    void Save();
    void OnLoading(std::shared_ptr<ObjectSaveData> data);
    void OnHouseUpgraded();
    void ToggleCarving();

    std::vector<engine::Ref<Citizen>> _citizens;
    int _roomCapacity = CitizenHouseUpgradeController::kFallbackCapacity;
    engine::Ref<CitizenHouseUpgradeController> _houseUpgradeController;
    engine::Ref<CitizenHouseDoorController> _houseDoorController;
    engine::Ref<engine::NavMeshObstacle> _navMeshObstacle;
    engine::Ref<SavableObject> _savableObject;
    engine::Ref<PlanetVillage> _planetVillage;
    std::shared_ptr<CitizenHouseSaveData> _saveData;
    engine::Tween _unlockTween;
};
