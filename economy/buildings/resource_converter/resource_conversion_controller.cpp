/*
 * Turns a collector's standing still into input for the machine. The gather area's listeners
 * record who stands there, and Update runs three timers on that collector: a delay after it stops,
 * a repeating gather interval, and the standing time that sets the chunk size. Each full interval
 * calls GatherResource, which pays from the shared store, starts the flight and credits the
 * machine in the same call. The visit's total is kept until the collector leaves and is then
 * reported to analytics. A second area just shows and hides the indicator.
 */
#include "economy/buildings/resource_converter/resource_conversion_controller.h"

#include "economy/bags/resource_bag.h"
#include "economy/buildings/resource_converter/resource_converter_machine.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "economy/transfer/resource_gather_movement.h"
#include "economy/transfer/resource_visuals.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/events/shared_interfaces.h"
#include "interface/indicators/resource_converter_machine_indicator.h"
#include "services/analytics/game_event_manager.h"
#include "services/haptics/game_vibration_manager.h"
#include "world/flow/level_manager.h"

ENGINE_REGISTER_COMPONENT(ResourceConversionController);

void ResourceConversionController::Describe(engine::Settings<ResourceConversionController>& s) {
    s.Field("interactionAreaForResourceGather", &ResourceConversionController::interactionAreaForResourceGather);
    s.Field("interactionAreaForConverterIndicator",
            &ResourceConversionController::interactionAreaForConverterIndicator);
    s.Field("resourceSendPoint", &ResourceConversionController::resourceSendPoint);
    s.Field("resourceGatherMovement", &ResourceConversionController::resourceGatherMovement);
    s.Field("gatherFrequency", &ResourceConversionController::gatherFrequency);
    s.Field("gatherDelay", &ResourceConversionController::gatherDelay);
    s.Field("converterIndicator", &ResourceConversionController::converterIndicator);
}

// Both limits belong to the lower step: with min 5, standing for 2.0 seconds gives 5, 2.1 gives 10
// and 5.1 gives 15. Multiples of min keep each chunk worth a whole number of product units,
// because the machine uses min units per conversion.
int ResourceConversionController::ChunkSize(int min, float secondsStanding) {
    if (secondsStanding <= 2.0f) return min;
    if (secondsStanding <= 5.0f) return 2 * min;
    return 3 * min;
}

void ResourceConversionController::Awake() {
    _resourceConverterMachine = GetComponent<ResourceConverterMachine>();
    if (auto* sign = converterIndicator.get()) {
        // The sign gets its machine before it is hidden, so it is already set up when the
        // indicator area first shows it.
        sign->InitializeIndicator(_resourceConverterMachine.get());
        sign->gameObject()->SetActive(false);
    }
}

void ResourceConversionController::OnEnable() {
    if (auto* area = interactionAreaForResourceGather.get()) {
        area->AddListeners(this, &ResourceConversionController::OnGatherAreaEntered, &ResourceConversionController::OnGatherAreaExited);
    }
    if (auto* area = interactionAreaForConverterIndicator.get()) {
        area->AddListeners(this, &ResourceConversionController::OnIndicatorAreaEntered, &ResourceConversionController::OnIndicatorAreaExited);
    }
}

// Mirrors OnEnable pair for pair, so that switching the component off and on again does not leave
// listeners registered twice.
void ResourceConversionController::OnDisable() {
    if (auto* area = interactionAreaForResourceGather.get()) {
        area->RemoveListeners(this, &ResourceConversionController::OnGatherAreaEntered, &ResourceConversionController::OnGatherAreaExited);
    }
    if (auto* area = interactionAreaForConverterIndicator.get()) {
        area->RemoveListeners(this, &ResourceConversionController::OnIndicatorAreaEntered, &ResourceConversionController::OnIndicatorAreaExited);
    }
}

void ResourceConversionController::Update() {
    // A collector that stands in the area without a way to tell whether it moves counts as standing.
    const bool moving = _collectorMovementController && _collectorMovementController->IsMoving();
    // Moving or leaving throws all progress away: the collector must wait out the delay again, and
    // its chunks start from the smallest size.
    if (!_collector || moving) {
        _timeSpentInAreaTimer = 0.0f;
        _gatherFrequencyTimer = 0.0f;
        _gatherDelayTimer = 0.0f;
        return;
    }
    const float dt = engine::Time::deltaTime();
    // The delay runs before the other two timers, so the standing time excludes it. With the
    // default 0.25 and 0.1 seconds, the first attempt to gather comes about 0.35 seconds after
    // stopping, when the standing timer reads about 0.1.
    if (_gatherDelayTimer < gatherDelay) {
        _gatherDelayTimer += dt;
        return;
    }
    _gatherFrequencyTimer += dt;
    _timeSpentInAreaTimer += dt;
    if (_gatherFrequencyTimer < gatherFrequency) return;
    // Starting again from zero drops any overshoot, so one long frame gives one chunk and not
    // several.
    _gatherFrequencyTimer = 0.0f;
    GatherResource();
}

void ResourceConversionController::GatherResource() {
    ResourceConverterMachine* machine = _resourceConverterMachine.get();
    ResourceController* store = ResourceController::Instance();
    Collector* collector = _collector.get();
    if (!machine || !store || !collector) return;
    const ResourceType type = machine->fromResourceType;
    const int min = machine->minAmountNeededForConversion;
    const int have = store->GetResourceAmount(type);
    if (have <= min) return;
    // This has to be asked before the machine is credited below, since afterwards its count is
    // above zero.
    if (machine->ResourceAmountToBeConverting() <= 0) ProductionStarted.Raise();
    const int n = ChunkSize(min, _timeSpentInAreaTimer);
    if (have < n) return;
    _totalConversionAmountBeforeExitInteractionArea += n;

    store->Pay(type, n, collector->resourceBag.get());

    // The flight is for show: the machine is credited below without waiting for it to land.
    if (store->GetResourceInfo(type)) {
        const engine::Transform* from =
            collector->collectionPoint ? collector->collectionPoint.get() : collector->transform();
        engine::Transform* to = resourceSendPoint ? resourceSendPoint.get() : transform();
        ResourceVisuals::Fly(type, from->position(), to, resourceGatherMovement.get());
    }
    Brindle::EventManager::Get<ConverterProduceButtonClicked>().Execute(type, machine->toResourceType, n);
    machine->IncreaseResourceAmountToBeConverting(n);
    if (auto* haptics = GameVibrationManager::Instance()) haptics->Vibrate(VibrationType::MediumImpact);
}

void ResourceConversionController::OnGatherAreaEntered(engine::GameObject* user) {
    Collector* c = user ? user->GetComponent<Collector>() : nullptr;
    if (!c) return;
    _collector = c;
    _collectorMovementController = user->GetComponent<IMovementController>();
    // A new visit starts its own total. The timers need no reset here, because Update holds them
    // at zero while nobody stands in the area.
    _totalConversionAmountBeforeExitInteractionArea = 0;
}

void ResourceConversionController::OnGatherAreaExited(engine::GameObject* user) {
    if (!user || !user->GetComponent<Collector>()) return;
    _collector = nullptr;
    _collectorMovementController = nullptr;
    // Sends one sum per visit instead of one event per chunk: three chunks of 5 go out as 15. A
    // visit that paid nothing is not reported.
    if (_totalConversionAmountBeforeExitInteractionArea > 0) {
        if (auto* machine = _resourceConverterMachine.get())
            GameEventManager::Instance()->ConverterStartsProduction(LevelManager::RevealedLevelId(), machine->AnalyticsId(),
                                                                    _totalConversionAmountBeforeExitInteractionArea);
    }
}

void ResourceConversionController::OnIndicatorAreaEntered(engine::GameObject*) {
    engine::Log::Info("A");
    if (auto* sign = converterIndicator.get()) sign->gameObject()->SetActive(true);
}

void ResourceConversionController::OnIndicatorAreaExited(engine::GameObject*) {
    engine::Log::Info("B");
    if (auto* sign = converterIndicator.get()) sign->gameObject()->SetActive(false);
}
