#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "progression/powerups/power_up_data.h"

// The power-up catalogue of the scene.
class PowerUpsDataManager : public engine::Component {
public:
    std::vector<PowerUpIDPowerUpDataEntry> powerUpIDInfoEntries;

    static void Describe(engine::Settings<PowerUpsDataManager>& s) {
        s.Field("powerUpIDInfoEntries", &PowerUpsDataManager::powerUpIDInfoEntries);
    }

    // The live catalogue; null before one wakes.
    static PowerUpsDataManager* Instance();

    // The first record of the id, or null. The record is shared: a change to it is seen by all.
    std::shared_ptr<PowerUpData> GetPowerUpDataByPowerUpID(PowerUpID id) const;

    void Awake() override;
    void OnDestroy() override;
};
