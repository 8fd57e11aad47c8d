#pragma once

#include <utility>
#include <vector>

#include "economy/resources/resource_records.h"
#include "economy/areas/interaction_area.h"
#include "economy/transfer/resource_gather_movement.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "interface/indicators/multi_resource_indicator.h"

class Collector;

// The sink through which a building asks for resources stage by stage: while a collector stands
// still in its area it takes from the store (and the collector's bag for bag-stored types) at a fixed
// tick, more per tick the longer the collector stands.
class ResourceGatherController : public engine::Component {
public:
    using NeededAmounts = std::vector<std::pair<ResourceType, int>>;

    std::vector<ResourceTypesAndAmounts> resourcesNeeded;
    engine::Ref<ResourceGatherMovement> resourceGatherMovement;
    engine::Ref<engine::Transform> resourceCollectionPoint;
    engine::Ref<InteractionArea> gatheringArea;
    engine::Ref<InteractionArea> multiResourceIndicatorArea;
    engine::Ref<MultiResourceIndicator> multiResourceIndicator;
    float gatherFrequency = 0.1f;
    float gatherDelay = 0.25f;
    bool canGatherResources = true;
    bool increaseGatheredResourceAmountByTime = true;

    static void Describe(engine::Settings<ResourceGatherController>& s) {
        s.Field("resourcesNeeded", &ResourceGatherController::resourcesNeeded);
        s.Field("resourceGatherMovement", &ResourceGatherController::resourceGatherMovement);
        s.Field("resourceCollectionPoint", &ResourceGatherController::resourceCollectionPoint);
        s.Field("gatheringArea", &ResourceGatherController::gatheringArea);
        s.Field("multiResourceIndicatorArea", &ResourceGatherController::multiResourceIndicatorArea);
        s.Field("multiResourceIndicator", &ResourceGatherController::multiResourceIndicator);
        s.Field("gatherFrequency", &ResourceGatherController::gatherFrequency);
        s.Field("gatherDelay", &ResourceGatherController::gatherDelay);
        s.Field("canGatherResources", &ResourceGatherController::canGatherResources);
        s.Field("increaseGatheredResourceAmountByTime", &ResourceGatherController::increaseGatheredResourceAmountByTime);
    }

    engine::Event<Collector*> CollectorEnteredInteractionArea;
    engine::Event<Collector*> CollectorExitedInteractionArea;
    // The index of the stage just paid; CurrentIndex still reads it during the call.
    engine::Event<int> AllCurrentNeededResourcesGathered;
    engine::Event<> AllNeededResourcesGathered;
    // After each payment (type, amount), with the remaining amounts already lowered: a building saves
    // its progress here so that a payment the store has already booked is never lost.
    engine::Event<ResourceType, int> ResourceGathered;

    int CurrentIndex() const { return _currentIndex; }
    // What remains of the current stage, in the stage's entry order. Buildings copy it into their records.
    const NeededAmounts& CurrentNeededResourcesAndAmounts() const { return _currentNeededResourcesAndAmounts; }
    bool IsResourceGathered() const { return _isResourceGathered; }
    bool AreAllResourceNeedsGathered() const { return _currentIndex >= ResourceNeedCount(); }
    Collector* GetCollector() const { return _collector.get(); }
    int ResourceNeedCount() const { return static_cast<int>(resourcesNeeded.size()); }

    // Selects a stage (clamped into the list) and its remaining amounts; the saved amounts, when given,
    // count for the stage's own types only.
    void ReOrganize(int lastIndex, const NeededAmounts* lastNeededResourcesAndAmounts);
    void ReOrganize(int lastIndex, const std::map<ResourceType, int>& lastNeededResourcesAndAmounts);
    void SetCanGatherResources(bool value);
    void ShowResourceIndicator(bool show);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnGatheringAreaEntered(engine::GameObject* user);
    void OnGatheringAreaExited(engine::GameObject* user);
    void OnIndicatorAreaEntered(engine::GameObject* user);
    void OnIndicatorAreaExited(engine::GameObject* user);
    bool IsCollectorMoving() const;
    void ResetTimers();
    void GatherResource();
    void GatherResourceMathematically(ResourceType type, int amount);
    void GatherResourceVisually(ResourceType type);
    int RampAmount() const;
    void CheckRequirements();
    void UpdateIndicator();

    int _currentIndex = 0;
    NeededAmounts _currentNeededResourcesAndAmounts;
    engine::Ref<Collector> _collector;
    float _gatherDelayTimer = 0.0f;
    float _gatherFrequencyTimer = 0.0f;
    float _timeSpentInAreaTimer = 0.0f;
    bool _isResourceGathered = false;
};
