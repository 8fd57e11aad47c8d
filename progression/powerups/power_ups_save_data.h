#pragma once

#include <memory>
#include <vector>

#include "engine/core/settings.h"
#include "progression/powerups/power_up_id.h"

// One running power-up as saved: its id, its full running time and the time it has run.
struct PowerUpSaveData {
    PowerUpID powerUpID = PowerUpID::UnlimitedBagCapacity;
    float duration = 0.0f;
    float timerValue = 0.0f;

    static void Describe(engine::Settings<PowerUpSaveData>& s) {
        s.Field("powerUpID", &PowerUpSaveData::powerUpID);
        s.Field("duration", &PowerUpSaveData::duration);
        s.Field("timerValue", &PowerUpSaveData::timerValue);
    }
};

// The record saved under "PowerUpsSaveData": the running power-ups in the order they became active, and
// every id ever granted, once each, in the order of first grant.
struct PowerUpsSaveData {
    std::vector<std::shared_ptr<::PowerUpSaveData>> PowerUpSaveData;
    std::vector<PowerUpID> ActivatedPowerUpIds;

    static void Describe(engine::Settings<PowerUpsSaveData>& s) {
        s.Field("PowerUpSaveData", &PowerUpsSaveData::PowerUpSaveData);
        s.Field("ActivatedPowerUpIds", &PowerUpsSaveData::ActivatedPowerUpIds);
    }
};
