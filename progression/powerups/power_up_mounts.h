#pragma once

#include "actors/player/mounts/mount_type.h"
#include "progression/powerups/power_up_id.h"

// The mount a power-up puts the player on: MountDino1 rides Dino1, HoverBoard rides MotorBike, every
// other power-up none.
MountType MountOfPowerUp(PowerUpID id);

// Whether a power-up's expiry takes the player off the mount now ridden: only when that power-up is a
// mount and the rider is still on its mount. A hover board running out while a dino granted later is
// ridden leaves the dino alone.
bool DismountsOnExpiry(PowerUpID expired, MountType current);
