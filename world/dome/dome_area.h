#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"

class BreakableResourceProvider;
class Citizen;
class DnaBuilding;
class WarehouseBox;
class Dome;
class PumpMachineBuilding;

// The root of one dome area of a planet: its dome, the pump machine that grows it and what else the
// area holds. Areas marked to open at start open when they wake; the others stay hidden until the
// rocket lands in them and opens them.
class DomeArea : public engine::Component {
public:
    bool activeAtStart = false;
    float initializationDuration = 3.0f;
    bool thereWillBeCitizens = false;
    // The building whose citizens work for this area.
    engine::Ref<DnaBuilding> dnaBuilding;
    // Where its citizens deliver; without one they look for a box among the area's children.
    engine::Ref<WarehouseBox> warehouseBox;

    // The deposits citizens of this area may break, in the order the search goes through them.
    std::vector<engine::Ref<BreakableResourceProvider>> resourceProviders;

    static void Describe(engine::Settings<DomeArea>& s);

    // Raised after every recount of the free deposits.
    engine::Event<> ResourceProviderAvailabilitiesUpdated;

    // The area's dome: the first among its children, found also while the area is hidden.
    Dome* GetDome() const;
    PumpMachineBuilding* GetPumpMachine() const;

    // Opens the area. Not at start, the dome is hidden and grown by the pump machine over
    // initializationDuration; the callback runs that many real-time seconds after the call.
    void Initialize(bool atStart, std::function<void()> initializationCompleted = {});

    // The deposit service of the area's citizens: whether one is free, a random free one, and taking
    // one up and giving it back (a deposit may be taken more than once).
    bool IsThereAnyResourceProviderAvailable() const { return !_availableResourceProviders.empty(); }
    BreakableResourceProvider* GetRandomAvailableResourceProvider() const;
    void AssignCitizenToResourceProvider(BreakableResourceProvider* provider);
    void FreeCitizenFromResourceProvider(BreakableResourceProvider* provider);
    // Free: not broken, inside the dome by more than a unit, not taken, with room to stand beside it.
    void UpdateResourceProviderAvailability();
    const std::vector<engine::Ref<BreakableResourceProvider>>& AvailableResourceProviders() const {
        return _availableResourceProviders;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void FindParts() const;
    engine::Routine CountWhenDomeIsSized();
    void OnDomeSizeIncreased(engine::Ref<Dome> dome);
    void OnProviderChanged(BreakableResourceProvider* provider);
    void OnCitizenSpawned(engine::Ref<DnaBuilding> building, engine::Ref<Citizen> citizen);

    mutable engine::Ref<Dome> _dome;
    mutable engine::Ref<PumpMachineBuilding> _pumpMachine;
    mutable bool _partsFound = false;
    bool _listening = false;
    std::vector<engine::Ref<BreakableResourceProvider>> _availableResourceProviders;
    std::vector<engine::Ref<BreakableResourceProvider>> _currentlyGrindingResourceProviders;
};
