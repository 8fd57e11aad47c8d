#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"

// The scrolling backdrop plane that follows the player while playing.
class SkyboxPlane : public engine::Component {
public:
    static void Describe(engine::Settings<SkyboxPlane>&) {}
};
