/*
 * Declares the timed exchange between a building and the collector in its area: one component
 * hands stock out, one takes a needed amount in, and a third pays rewards on demand. Scene
 * settings reach the public fields through Describe, while counts, timers and the current
 * collector stay private and change through calls, area events and ticks. Owners follow progress
 * through the amount events, which fire inside the tick that causes them.
 */
#pragma once

#include "economy/resources/resource_type.h"
#include "economy/areas/interaction_area.h"
#include "economy/transfer/resource_gather_movement.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "interface/indicators/resource_indicator.h"

class Collector;

// A building's stock of one type that it hands to the collector standing in its area.
class SingleResourceCollectionController : public engine::Component {
public:
    engine::Ref<ResourceGatherMovement> resourceCollectionMovement;
    engine::Ref<InteractionArea> collectionArea;
    engine::Ref<ResourceIndicator> resourceIndicator;
    // Where visuals start, on the building.
    engine::Ref<engine::Transform> collectionPoint;
    // Seconds between ticks; at 0 each frame that serves a collector makes one.
    float gatherFrequency = 0.1f;
    // Switching this off clears the standing time on the next Update, so the ramp starts at 1
    // again.
    bool canCollectResources = true;

    static void Describe(engine::Settings<SingleResourceCollectionController>& s) {
        s.Field("resourceCollectionMovement", &SingleResourceCollectionController::resourceCollectionMovement);
        s.Field("collectionArea", &SingleResourceCollectionController::collectionArea);
        s.Field("resourceIndicator", &SingleResourceCollectionController::resourceIndicator);
        s.Field("collectionPoint", &SingleResourceCollectionController::collectionPoint);
        s.Field("gatherFrequency", &SingleResourceCollectionController::gatherFrequency);
        s.Field("canCollectResources", &SingleResourceCollectionController::canCollectResources);
    }

    engine::Event<Collector*> CollectorEnteredInteractionArea;
    engine::Event<Collector*> CollectorExitedInteractionArea;
    // (amount taken, stock left).
    engine::Event<int, int> ResourceCollected;

    int CurrentAmount() const { return _currentAmount; }
    ResourceType GetResourceType() const { return _resourceType; }
    void Initialize(ResourceType resourceType, int currentAmount);
    // Adds to the stock without touching the type or the timers; collection resumes by itself on
    // the next Update with a collector present.
    void IncreaseCurrentAmount(int amount);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnEntered(engine::GameObject* user);
    void OnExited(engine::GameObject* user);
    void Collect();
    void ShowIndicator(bool show);

    ResourceType _resourceType = ResourceType::Money;
    // Stays 0 until Initialize or IncreaseCurrentAmount sets it, and nothing is handed out at 0.
    int _currentAmount = 0;
    // The collector being served; null means there is nobody to serve.
    engine::Ref<Collector> _collector;
    float _gatherFrequencyTimer = 0.0f;
    // Standing time for the ramp. Unlike the tick timer, it runs on from tick to tick.
    float _timeSpentInAreaTimer = 0.0f;
};

// A single-type sink with a needed amount: the count rises to it, or falls from it to 0.
class SingleResourceGatherController : public engine::Component {
public:
    ResourceType resourceType = ResourceType::Money;
    engine::Ref<ResourceGatherMovement> resourceGatherMovement;
    engine::Ref<InteractionArea> collectionArea;
    engine::Ref<ResourceIndicator> resourceIndicator;
    // Where visuals go.
    engine::Ref<engine::Transform> collectionPoint;
    float gatherFrequency = 0.1f;
    bool canGatherResources = true;
    // Sets the direction. With 10 needed, true counts what was paid up to 10, and false counts
    // what is owed down to 0.
    bool increaseCurrentAmount = true;
    // Has an effect only while increaseCurrentAmount is false.
    bool closeIndicator = false;

    static void Describe(engine::Settings<SingleResourceGatherController>& s) {
        s.Field("resourceType", &SingleResourceGatherController::resourceType);
        s.Field("resourceGatherMovement", &SingleResourceGatherController::resourceGatherMovement);
        s.Field("collectionArea", &SingleResourceGatherController::collectionArea);
        s.Field("resourceIndicator", &SingleResourceGatherController::resourceIndicator);
        s.Field("collectionPoint", &SingleResourceGatherController::collectionPoint);
        s.Field("gatherFrequency", &SingleResourceGatherController::gatherFrequency);
        s.Field("canGatherResources", &SingleResourceGatherController::canGatherResources);
        s.Field("increaseCurrentAmount", &SingleResourceGatherController::increaseCurrentAmount);
        s.Field("closeIndicator", &SingleResourceGatherController::closeIndicator);
    }

    engine::Event<Collector*> CollectorEnteredInteractionArea;
    engine::Event<Collector*> CollectorExitedInteractionArea;
    // (amount taken, count).
    engine::Event<int, int> ResourceCollected;
    // Fires after ResourceCollected in the tick that completes the count, when the payment is
    // already booked.
    engine::Event<> NeededResourceCollected;

    int CurrentAmount() const { return _currentAmount; }
    int AmountNeeded() const { return _amountNeeded; }
    void Initialize(ResourceType type, int currentAmount, int amountNeeded);
    // Keeps the type that is already set. The timers are kept too, so when a new round starts, a
    // collector who is still standing there carries on at the pace reached.
    void Initialize(int currentAmount, int amountNeeded);
    void SetCanGather(bool value) { canGatherResources = value; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnEntered(engine::GameObject* user);
    void OnExited(engine::GameObject* user);
    bool IsDone() const;
    void Gather();
    void CloseIndicatorIfDone();
    void UpdateIndicator();

    int _currentAmount = 0;
    // With both counts at 0, IsDone holds in either direction, so the sink takes nothing before
    // Initialize.
    int _amountNeeded = 0;
    engine::Ref<Collector> _collector;
    float _gatherFrequencyTimer = 0.0f;
    float _timeSpentInAreaTimer = 0.0f;
};

// Pays a reward at once, with a burst of visuals flying to the collector.
class ResourceGiver : public engine::Component {
public:
    // Without a movement each visual goes back at once and only the booking remains.
    engine::Ref<ResourceGatherMovement> resourceGatherMovement;
    int visualResourceAmount = 10;

    static void Describe(engine::Settings<ResourceGiver>& s) {
        s.Field("resourceGatherMovement", &ResourceGiver::resourceGatherMovement);
        s.Field("visualResourceAmount", &ResourceGiver::visualResourceAmount);
    }

    // The collector may be null, in which case the reward goes to the store alone. Without a store
    // nothing is given at all.
    void GiveResourceToCollector(Collector* collector, ResourceType resourceType, int resourceAmount);
};

// Data only: a gather point of one type that nothing reads yet.
class SingleResourceGatherer : public engine::Component {
public:
    ResourceType resourceType = ResourceType::Money;
    float gatherFrequency = 0.1f;
    engine::Ref<engine::Transform> gatherPoint;

    static void Describe(engine::Settings<SingleResourceGatherer>& s) {
        s.Field("resourceType", &SingleResourceGatherer::resourceType);
        s.Field("gatherFrequency", &SingleResourceGatherer::gatherFrequency);
        s.Field("gatherPoint", &SingleResourceGatherer::gatherPoint);
    }
};
