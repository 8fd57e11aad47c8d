/*
 * Maps a power-up to its mount; the expiry check reuses that mapping.
 */
#include "progression/powerups/power_up_mounts.h"

MountType MountOfPowerUp(PowerUpID id) {
    switch (id) {
        case PowerUpID::MountDino1:
            return MountType::Dino1;
        case PowerUpID::HoverBoard:
            return MountType::MotorBike;
        default:
            return MountType::None;
    }
}

bool DismountsOnExpiry(PowerUpID expired, MountType current) {
    const MountType mount = MountOfPowerUp(expired);
    // Without the None test, LaserPower expiring with no mount ridden would compare None with None
    // and report a dismount.
    return mount != MountType::None && mount == current;
}
