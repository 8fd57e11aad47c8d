#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"

// A resource deposit the player (or a citizen) breaks for pickups.
class BreakableResourceProvider : public engine::Component {
public:
    static void Describe(engine::Settings<BreakableResourceProvider>&) {}
};
