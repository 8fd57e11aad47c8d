#pragma once

#include <map>
#include <memory>

#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "framework/savable/object_save_data.h"

class Collector;
class MonolithOpenController;
class ResourceGatherController;
class SavableObject;
class UpgradeIncreaser;

// What a closed monolith has been paid so far: the stage being paid and what remains of it.
struct MonolithSaveData {
    std::map<ResourceType, int> LastNeededResourceTypesAndAmounts;
    int CurrentIndexOfNeededResources = 0;

    static void Describe(engine::Settings<MonolithSaveData>& s) {
        s.Field("LastNeededResourceTypesAndAmounts", &MonolithSaveData::LastNeededResourceTypesAndAmounts);
        s.Field("CurrentIndexOfNeededResources", &MonolithSaveData::CurrentIndexOfNeededResources);
    }
};

// A sealed stone the player opens once by delivering resources; it then releases an upgrade pickup.
// The open state, the payments into a closed stone and whether the pickup was taken all persist.
class Monolith : public engine::Component {
public:
    static constexpr const char* kIsOpenedKey = "isOpened";
    static constexpr const char* kIsUpgradeCollectedKey = "isUpgradeCollected";
    static constexpr const char* kSaveDataKey = "monolithSaveData";
    // Seconds between two saves while a collector pays.
    static constexpr float kSaveInterval = 2.0f;

    engine::Ref<UpgradeIncreaser> upgradeIncreaser;
    engine::Ref<engine::GameObject> upgradeIncreaserParticle;

    static void Describe(engine::Settings<Monolith>& s) {
        s.Field("upgradeIncreaser", &Monolith::upgradeIncreaser);
        s.Field("upgradeIncreaserParticle", &Monolith::upgradeIncreaserParticle);
    }

    bool IsOpened() const { return _isOpened; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void OnLoading(std::shared_ptr<ObjectSaveData> data);

private:
    void OnAllCurrentNeededResourcesGathered(int index);
    void OnMonolithOpened();
    void OnUpgradeIncreaserCollected();
    void OnCollectorEntered(Collector* collector);
    void OnCollectorExited(Collector* collector);
    void OnResourceGathered(ResourceType type, int amount);
    // Writes the payments so far and hands the record in (closed monoliths only).
    void SaveProgress();
    void HandIn();

    engine::Ref<MonolithOpenController> _openController;
    engine::Ref<ResourceGatherController> _gatherController;
    engine::Ref<SavableObject> _savable;
    bool _isOpened = false;
    bool _isUpgradeCollected = false;
    bool _collectorInArea = false;
    bool _paidSinceEntering = false;
    float _saveTimer = 0.0f;
};
