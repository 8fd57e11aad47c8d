#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/settings.h"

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

    static void Describe(engine::Settings<DomeArea>& s) {
        s.Field("activeAtStart", &DomeArea::activeAtStart);
        s.Field("initializationDuration", &DomeArea::initializationDuration);
        s.Field("thereWillBeCitizens", &DomeArea::thereWillBeCitizens);
    }

    // The area's dome: the first among its children, found also while the area is hidden.
    Dome* GetDome() const;
    PumpMachineBuilding* GetPumpMachine() const;

    // Opens the area. Not at start, the dome is hidden and grown by the pump machine over
    // initializationDuration; the callback runs that many real-time seconds after the call.
    void Initialize(bool atStart, std::function<void()> initializationCompleted = {});

    void Awake() override;

private:
    void FindParts() const;

    mutable engine::Ref<Dome> _dome;
    mutable engine::Ref<PumpMachineBuilding> _pumpMachine;
    mutable bool _partsFound = false;
};
