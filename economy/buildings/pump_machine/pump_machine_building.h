#pragma once

#include <vector>

#include "economy/buildings/building.h"
#include "engine/core/settings.h"

class Dome;

// The building that grows its area's dome stage by stage.
class PumpMachineBuilding : public Building {
public:
    // The dome this pump grows, and its uniform scale after each paid stage.
    engine::Ref<Dome> dome;
    std::vector<float> domeSizes;

    static void Describe(engine::Settings<PumpMachineBuilding>& s);

    // Hides the top part before the area opens with its animation.
    virtual void CloseTopPart();
    // At start: the dome takes its size at once. Otherwise the dome shows again and grows from zero
    // over `duration`.
    virtual void Initialize(bool atStart, float duration);
};
