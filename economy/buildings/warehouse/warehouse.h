/*
 * Declares the warehouse, the record its contents are saved in and the two controllers that move
 * units. Warehouse holds the saving state and a reference to the bag. The collect controller
 * reaches that bag through Warehouse, while the gather controller takes the bag on its own object
 * and does not depend on Warehouse, which lets it serve other buildings. Units flow one way: from
 * registered collectors into the bag, then from the bag to the collector in the player's area.
 */
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "economy/buildings/building.h"
#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "actors/drones/carrier_drone_parts.h"
#include "engine/routines/routine.h"
#include "framework/events/shared_interfaces.h"
#include "progression/upgrades/upgrade_type.h"

namespace engine {
class Animator;
class NavMeshObstacle;
}  // namespace engine
class Collector;
class InteractionArea;
class MultiResourceIndicator;
class ObjectSaveData;
class ResourceBag;
class ResourceGatherMovement;
class ResourceIndicator;
class SavableObject;
class UpgradableObject;

// What of a warehouse survives a restart, stored whole under "warehouseSaveData".
struct WarehouseSaveData {
    std::map<ResourceType, int> resourceTypesAndAmounts;

    static void Describe(engine::Settings<WarehouseSaveData>& s) {
        s.Field("resourceTypesAndAmounts", &WarehouseSaveData::resourceTypesAndAmounts);
    }
    // Records are equal when their maps hold the same entries, so a type stored with 0 differs
    // from a type left out.
    friend bool operator==(const WarehouseSaveData&, const WarehouseSaveData&) = default;
};

// Stores what drones bring from the dome areas' boxes until the player takes it out.
class Warehouse : public Building, public IUnlockable, public ICarrierDroneWarehouse {
public:
    // Save writes under this key and OnLoading looks it up, so a changed key would leave contents
    // saved earlier unfound.
    static constexpr const char* kSaveKey = "warehouseSaveData";
    // Seconds of unsaved changes before Update writes them.
    static constexpr float kSaveInterval = 30.0f;
    static constexpr float kUnlockDuration = 0.5f;

    engine::Ref<MultiResourceIndicator> multiResourceIndicator;
    engine::Ref<ResourceIndicator> resourceIndicator;
    engine::Ref<engine::Transform> dronePoint;

    static void Describe(engine::Settings<Warehouse>& s);

    Warehouse() { buildingId = ::BuildingId::Warehouse; }

    ::ResourceBag* ResourceBag() const { return _warehouseResourceBag.get(); }
    engine::Transform* DronePoint() const override { return dronePoint.get(); }
    ::ResourceBag* WarehouseResourceBag() const override { return ResourceBag(); }
    bool HasGatherController() const override;
    // Drones' boxes registered while they are emptied into the warehouse.
    void AddCollector(Collector* collector) override;
    void RemoveCollector(Collector* collector) override;
    bool IsSaveDataDirty() const { return _isSaveDataDirty; }

    void Unlock(bool withAnim) override;
    void OpenCloseCover(bool open) override;
    // Writes the contents now when they changed since the last write.
    void SaveIfDirty();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

    void OnLoading(std::shared_ptr<ObjectSaveData> data);
    void OnResourceBagAmountsChanged(int current, int change);
    void OnUpgradeApplied(UpgradeType type);

private:
    engine::Routine StartingRoutine();
    void CalculateResourceBagCapacityWithUpgrades();
    void UpdateIndicators();
    void Save();
    void RecarveWalkableSurface();

    // Inside this class ResourceBag names the accessor, so the type has to be written with its
    // global qualifier.
    engine::Ref<::ResourceBag> _warehouseResourceBag;
    engine::Ref<engine::NavMeshObstacle> _navMeshObstacle;
    engine::Ref<SavableObject> _savableObject;
    engine::Ref<UpgradableObject> _upgradableObject;
    engine::Ref<engine::Animator> _animator;
    // Never null: it is replaced only by newly made records, which lets Save dereference it
    // unchecked.
    std::shared_ptr<WarehouseSaveData> _warehouseSaveData = std::make_shared<WarehouseSaveData>();
    bool _isSaveDataDirty = false;
    // Save refuses to write while this is false.
    bool _isLoadingCompleted = false;
    float _saveTimer = 0.0f;
};

// The player takes units out of a warehouse, one each interval, into its bag and store.
class WarehouseResourceCollectController : public engine::Component {
public:
    engine::Ref<InteractionArea> playerInteractionArea;
    // This is the number of seconds between two units, not a rate: 0.1 allows at most ten units a
    // second.
    float resourceCollectFrequency = 0.1f;
    engine::Ref<MultiResourceIndicator> multiResourceIndicator;
    engine::Ref<ResourceIndicator> resourceIndicator;

    static void Describe(engine::Settings<WarehouseResourceCollectController>& s);

    int CollectablesWaitingForCollectionCount() const { return _collectablesWaitingForCollectionCount; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void OnUserEntered(engine::GameObject* user);
    void OnUserExited(engine::GameObject* user);
    void TakeOne(::ResourceBag* from);

    // Null once the collector has left the area; Update takes units only while it is set.
    engine::Ref<Collector> _collector;
    // Stays set after the exit and serves as the target of the flying visuals.
    engine::Ref<Collector> _cachedCollector;
    engine::Ref<Warehouse> _warehouse;
    float _gatherTimer = 0.0f;
    // Visuals still in flight. Their units are already in the collector's bag, so this count only
    // slows the taking.
    int _collectablesWaitingForCollectionCount = 0;
};

// Registered depositors hand their bag's units over into this object's bag, one per depositor each
// interval. Used by the warehouse (drones' boxes) and by the boxes (citizens).
class WarehouseResourceGatherController : public engine::Component {
public:
    float resourceGatherFrequency = 0.1f;
    engine::Ref<ResourceGatherMovement> resourceGatherMovement;
    engine::Ref<engine::Transform> collectionPoint;

    static void Describe(engine::Settings<WarehouseResourceGatherController>& s);

    void AddCollector(Collector* collector);
    void RemoveCollector(Collector* collector);
    // A collector that was destroyed without being removed still counts until the next Update
    // drops it.
    bool IsThereAnyCollectorsInsideGatherArea() const { return !_collectorsInsideInteractionArea.empty(); }

    void Awake() override;
    void Update() override;

private:
    engine::Ref<::ResourceBag> _resourceBag;
    std::vector<engine::Ref<Collector>> _collectorsInsideInteractionArea;
    float _gatherTimer = 0.0f;
};
