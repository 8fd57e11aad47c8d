#include "world/dome/dome_area.h"

#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween.h"
#include "world/dome/dome.h"

ENGINE_REGISTER_COMPONENT(DomeArea);

void DomeArea::FindParts() const {
    if (_partsFound && _dome && _pumpMachine) return;
    // Closed areas are inactive in the template, so the search takes inactive children too.
    _dome = GetComponentInChildren<Dome>(true);
    _pumpMachine = GetComponentInChildren<PumpMachineBuilding>(true);
    _partsFound = true;
}

Dome* DomeArea::GetDome() const {
    FindParts();
    return _dome.get();
}

PumpMachineBuilding* DomeArea::GetPumpMachine() const {
    FindParts();
    return _pumpMachine.get();
}

void DomeArea::Awake() {
    FindParts();
    if (activeAtStart) Initialize(true);
}

void DomeArea::Initialize(bool atStart, std::function<void()> initializationCompleted) {
    FindParts();
    PumpMachineBuilding* pump = _pumpMachine.get();
    if (!atStart) {
        if (pump) pump->CloseTopPart();
        if (_dome) _dome->SetRenderersActive(false);
    }
    gameObject()->SetActive(true);
    if (pump) {
        if (atStart)
            pump->Initialize(true, 0.0f);
        else
            pump->Initialize(false, initializationDuration);
    }
    if (initializationCompleted) {
        engine::Tween::DelayedCall(initializationDuration, std::move(initializationCompleted), this)
            .SetIgnoreTimeScale(true);
    }
}
