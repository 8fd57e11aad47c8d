/*
 * Declares the tank's settings, its events for other code and the private state behind them: the
 * stored amount, the collector being served and the timer between units. The amount changes only
 * through gathering, removal and loading, so outside code can read it or take one unit away but
 * not set it.
 */
#pragma once

#include <memory>

#include "economy/areas/interaction_area.h"
#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"

class Collector;
class ObjectSaveData;
class ResourceIndicator;
class SavableObject;

// The oxygen tank beside a pump: while the player stands in its area it takes one unit every interval
// up to its capacity.
class PumpMachineBuildingTankController : public engine::Component {
public:
    static constexpr const char* kSaveKey = "oxygenAmount";
    static constexpr float kFlightDuration = 0.25f;

    engine::Ref<::InteractionArea> interactionArea;
    ::ResourceType resourceType = ::ResourceType::Oxygen;
    int capacity = 50;
    // Seconds between two units, not units per second: 0.1 gives about ten units a second.
    float gatherFrequency = 0.1f;
    // Where the flying unit lands; when unset it flies to the tank's own position.
    engine::Ref<engine::Transform> gatherPoint;
    engine::Ref<ResourceIndicator> resourceIndicator;

    static void Describe(engine::Settings<PumpMachineBuildingTankController>& s);

    // Carries the new amount and the capacity after a unit goes in or out; loading a save doesn't
    // raise it.
    engine::Event<int, int> OxygenAmountChanged;
    engine::Event<> OxygenGiven;

    int CurrentOxygenAmount() const { return _currentOxygenAmount; }
    ::InteractionArea* InteractionArea() const { return interactionArea.get(); }
    void SetInteractionAreaActive(bool value);
    void RemoveOxygenFromTank();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void OnUserEntered(engine::GameObject* user);
    void OnUserExited(engine::GameObject* user);
    void OnLoading(std::shared_ptr<ObjectSaveData> data);
    void Gather();
    void Save();
    void UpdateIndicator();

    engine::Ref<SavableObject> _savableObject;
    engine::Ref<Collector> _collector;
    int _currentOxygenAmount = 0;
    float _gatherTimer = 0.0f;
};
