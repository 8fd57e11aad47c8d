#pragma once

#include <map>
#include <memory>
#include <vector>

#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"

class Collector;
class ObjectSaveData;
class ResourceGatherController;
class SavableObject;
class SpaceshipLaunchController;
class SpaceshipRepairBehaviour;

// What of a spaceship survives a restart, stored whole under "spaceshipSaveData". Field order is the
// stored order.
struct SpaceshipSaveData {
    std::map<ResourceType, int> LastNeededResourceTypesAndAmounts;
    int CurrentIndexOfNeededResources = 0;
    bool AreAllNeededResourcesGathered = false;

    static void Describe(engine::Settings<SpaceshipSaveData>& s);
    friend bool operator==(const SpaceshipSaveData&, const SpaceshipSaveData&) = default;
};

// The planet's broken spaceship. The player pays its repair stages like a building's; each paid stage
// runs one repair behaviour on the model, and once all are paid the launch pad beside it appears.
class Spaceship : public engine::Component {
public:
    static constexpr const char* kSaveKey = "spaceshipSaveData";
    // Seconds between two saves while a collector pays.
    static constexpr float kSaveInterval = 2.0f;

    // One per stage, in stage order.
    std::vector<engine::Ref<SpaceshipRepairBehaviour>> repairBehaviours;
    float repairProcessDelay = 1.0f;

    static void Describe(engine::Settings<Spaceship>& s);

    // Raised once the last stage's repair is done.
    engine::Event<> AllResourcesGathered;

    // Writes the controller's progress when the collector in the area has paid since it came.
    void Save();

    bool AreAllNeededResourcesGathered() const { return _saveData->AreAllNeededResourcesGathered; }
    const SpaceshipSaveData& Record() const { return *_saveData; }
    ::ResourceGatherController* ResourceGatherController() const { return _resourceGatherController.get(); }
    SpaceshipLaunchController* LaunchController() const { return _launchController.get(); }
    // True between a paid stage and the end of its repair delay.
    bool IsRepairing() const { return _repairsPending > 0; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void OnAllCurrentNeededResourcesGathered(int index);
    void OnCollectorExitedInteractionArea(Collector* collector);
    void OnLoading(std::shared_ptr<ObjectSaveData> data);
    void OnRepairDelayEnded(int index);
    void SetGathering(bool value);
    void RunRepair(int index, bool immediately);
    void WriteRecord();

    engine::Ref<::ResourceGatherController> _resourceGatherController;
    engine::Ref<SpaceshipLaunchController> _launchController;
    engine::Ref<SavableObject> _savableObject;
    std::shared_ptr<SpaceshipSaveData> _saveData = std::make_shared<SpaceshipSaveData>();
    float _saveTimer = 0.0f;
    int _repairsPending = 0;
};
