/*
 * Declares a box that stores resource units on their way from citizens to a warehouse, and a
 * second component through which the player takes units straight out of it. Citizens and drones
 * each see the box through an interface of their own, yet both reach the same bag and the same
 * collector. The lid is shared by everyone standing at the box, so a request to close it is not
 * always granted. Being carried is a state of its own that runs from Get to Drop.
 */
#pragma once

#include <map>
#include <memory>

#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"
#include "actors/citizens/citizen_warehouse_box.h"
#include "actors/drones/carrier_drone_parts.h"
#include "progression/quests/quest_sources.h"

class Collector;
class InteractionArea;
class MultiResourceIndicator;
class ObjectSaveData;
class ResourceBag;
class ResourceGatherMovement;
class SavableObject;
class WarehouseBoxCollectController;
class WarehouseResourceGatherController;

// What of a box survives a restart, stored whole under "warehouseBoxSaveData".
struct WarehouseBoxSaveData {
    // A type that has been emptied stays in the map with amount 0, so the presence of a key does
    // not mean that units are left.
    std::map<ResourceType, int> resourceTypesAndAmounts;

    static void Describe(engine::Settings<WarehouseBoxSaveData>& s) {
        s.Field("resourceTypesAndAmounts", &WarehouseBoxSaveData::resourceTypesAndAmounts);
    }
    // Compares keys as well as amounts: a map holding Iron at 0 is not equal to an empty one.
    friend bool operator==(const WarehouseBoxSaveData&, const WarehouseBoxSaveData&) = default;
};

// A dome area's box: citizens drop what they gather in through the lid, a drone carries it full to
// the warehouse and empties it through the bottom flaps.
class WarehouseBox : public engine::Component, public ICitizenWarehouseBox, public ICarrierDroneBox {
public:
    static constexpr const char* kSaveKey = "warehouseBoxSaveData";
    static constexpr float kCoverDuration = 0.25f;

    engine::Ref<engine::Transform> topCover;
    engine::Vector3 topCoverOpenRotation;
    engine::Ref<engine::Transform> bottomCoverLeft;
    engine::Ref<engine::Transform> bottomCoverRight;
    engine::Vector3 bottomCoverRotation;
    engine::Ref<MultiResourceIndicator> multiResourceIndicator;

    static void Describe(engine::Settings<WarehouseBox>& s);

    // A borrowed pointer that the caller does not own.
    ResourceBag* WarehouseBoxResourceBag() const { return _warehouseBoxResourceBag.get(); }
    ::Collector* Collector() const { return _collector.get(); }
    engine::Vector3 DroneAttachPosition() const override;
    // Stays at the place the box was taken from while DroneAttachPosition moves along with the
    // box, so the drone can find its way back.
    engine::Vector3 DroneDropPosition() const override;
    // False while the bag is full and while a drone carries the box. Drop makes it true again if
    // there is room.
    bool IsAvailable() const override;
    engine::Vector3 BoxPosition() const override;
    ResourceBag* BoxResourceBag() const override { return WarehouseBoxResourceBag(); }
    ::Collector* BoxCollector() const override { return Collector(); }
    bool IsTopCoverOpen() const { return _isTopCoverOpen; }
    bool IsBottomCoversOpen() const { return _isBottomCoversOpen; }
    bool IsCarried() const { return _isCarried; }

    void OpenTopCover() override;
    // Acts as a request: the lid stays open while the player still stands in the collection area,
    // and then shuts when the player leaves.
    void CloseTopCover() override;
    void OpenBottomCovers() override;
    void CloseBottomCovers() override;
    // Citizens standing by it while they empty their bags into it.
    void AddCollector(::Collector* collector) override;
    void RemoveCollector(::Collector* collector) override;
    // The drone has attached the box; it rides along keeping its world pose.
    void Get(engine::Transform* drone) override;
    // Ends what Get began: the box returns to its former parent, which is null for a box that
    // stood at the root.
    void Drop() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // A value of another type under kSaveKey is ignored, and the bag keeps what it holds.
    void OnLoading(std::shared_ptr<ObjectSaveData> data);
    void OnResourceBagCurrentAmountChanged(int current, int change);

private:
    // The record is current as soon as a change to the bag returns, so a copy taken without
    // running a frame already has the new amounts.
    void Save();

    // Changes at once when the lid is told to move, while the lid itself is still turning.
    bool _isTopCoverOpen = false;
    bool _isBottomCoversOpen = false;
    engine::Tween _topCoverOpenTween;
    engine::Sequence _bottomCoversOpenSequence;
    engine::Ref<ResourceBag> _warehouseBoxResourceBag;
    engine::Ref<SavableObject> _savableObject;
    engine::Ref<::Collector> _collector;
    engine::Ref<WarehouseResourceGatherController> _warehouseBoxGatherController;
    engine::Ref<WarehouseBoxCollectController> _warehouseBoxCollectController;
    engine::Ref<engine::Transform> _initialParent;
    engine::Vector3 _initialPosition;
    // Allocated with the box, so it is not null even before anything is loaded.
    std::shared_ptr<WarehouseBoxSaveData> _saveData = std::make_shared<WarehouseBoxSaveData>();
    bool _isCarried = false;
};

// The player takes units out of a box, one each interval.
class WarehouseBoxCollectController : public engine::Component, public IQuestWarehouseBoxCollectSource {
public:
    engine::Ref<InteractionArea> playerInteractionArea;
    // May stay unset, as may the indicator: taking units out works without either.
    engine::Ref<InteractionArea> indicatorTriggerArea;
    // An interval in seconds rather than a rate: at 0.05, one unit has left after 0.06 s, and a
    // larger value slows the taking.
    float resourceCollectFrequency = 0.05f;
    engine::Ref<MultiResourceIndicator> multiResourceIndicator;
    engine::Ref<ResourceGatherMovement> resourceCollectionMovement;

    static void Describe(engine::Settings<WarehouseBoxCollectController>& s);

    // ResourceCollected (after every unit taken) comes with the quest side.

    bool IsCollectorInsideCollectionArea() const { return static_cast<bool>(_collector); }
    int CollectablesWaitingForCollectionCount() const { return _collectablesWaitingForCollectionCount; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void OnCollectionAreaEntered(engine::GameObject* user);
    void OnCollectionAreaExited(engine::GameObject* user);
    void OnIndicatorAreaEntered(engine::GameObject* user);
    void OnIndicatorAreaExited(engine::GameObject* user);

    // Doubles as the presence flag behind IsCollectorInsideCollectionArea, so it must be cleared
    // when the player leaves.
    engine::Ref<::Collector> _collector;
    engine::Ref<::Collector> _cachedCollector;
    engine::Ref<WarehouseBox> _warehouseBox;
    float _gatherTimer = 0.0f;
    int _collectablesWaitingForCollectionCount = 0;
};
