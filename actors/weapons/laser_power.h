#pragma once

#include "engine/core/object.h"
#include "progression/powerups/power_up.h"

// The laser-power power-up as the laser weapons see it.
namespace LaserPower {
// Whether the power-up runs now (false without a power-up controller).
bool IsActiveNow();
// Whether the power-up event is about laser power.
bool IsLaserPower(const engine::Ref<PowerUp>& powerUp);
}  // namespace LaserPower
