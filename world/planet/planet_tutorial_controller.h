#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"

// Tells the tutorials which resource providers and buildings of the planet belong to each step.
// The lists arrive with the tutorials; until then every lookup gives none.
class PlanetTutorialController : public engine::Component {
public:
    static void Describe(engine::Settings<PlanetTutorialController>&) {}
};
