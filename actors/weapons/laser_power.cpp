/*
 * Tells whether laser power is running now and whether an event concerns it; a null controller or
 * power-up reference gives false.
 */
#include "actors/weapons/laser_power.h"

#include "progression/powerups/power_ups_controller.h"

namespace LaserPower {

bool IsActiveNow() {
    PowerUpsController* controller = PowerUpsController::Instance();
    return controller && controller->IsPowerUpActive(PowerUpID::LaserPower);
}

bool IsLaserPower(const engine::Ref<PowerUp>& powerUp) {
    return powerUp && powerUp->GetPowerUpID() == PowerUpID::LaserPower;
}

}  // namespace LaserPower
