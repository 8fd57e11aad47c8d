#pragma once

#include "economy/areas/interaction_area.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"

class Collector;
class IMovementController;
class ResourceConverterMachine;
class ResourceConverterMachineIndicator;
class ResourceGatherMovement;

// The converter's input side: a collector standing still in the gather area pays a chunk of input
// every tick, and the chunks grow the longer it stands.
class ResourceConversionController : public engine::Component {
public:
    engine::Ref<InteractionArea> interactionAreaForResourceGather;
    engine::Ref<InteractionArea> interactionAreaForConverterIndicator;
    engine::Ref<engine::Transform> resourceSendPoint;
    engine::Ref<ResourceGatherMovement> resourceGatherMovement;
    float gatherFrequency = 0.1f;
    float gatherDelay = 0.25f;
    engine::Ref<ResourceConverterMachineIndicator> converterIndicator;

    static void Describe(engine::Settings<ResourceConversionController>& s);

    // About to take input while none waits in the machine.
    engine::Event<> ProductionStarted;

    // Chunk size after standing still for `secondsStanding`.
    static int ChunkSize(int min, float secondsStanding);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void GatherResource();
    void OnGatherAreaEntered(engine::GameObject* user);
    void OnGatherAreaExited(engine::GameObject* user);
    void OnIndicatorAreaEntered(engine::GameObject* user);
    void OnIndicatorAreaExited(engine::GameObject* user);

    engine::Ref<ResourceConverterMachine> _resourceConverterMachine;
    engine::Ref<Collector> _collector;
    IMovementController* _collectorMovementController = nullptr;
    float _gatherFrequencyTimer = 0.0f;
    float _gatherDelayTimer = 0.0f;
    float _timeSpentInAreaTimer = 0.0f;
    int _totalConversionAmountBeforeExitInteractionArea = 0;
};
