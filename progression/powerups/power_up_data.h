#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/object.h"
#include "engine/core/settings.h"
#include "engine/render/sprite.h"
#include "progression/powerups/power_up_id.h"

namespace engine {
class GameObject;
}

// One power-up of the catalogue.
struct PowerUpData {
    std::string name;
    // May hold "{duration}" or "{value}".
    std::string description;
    engine::AssetRef<engine::Sprite> icon;
    engine::AssetRef<engine::Sprite> infoHolderIcon;
    // Seconds; 0 or less: a one-shot effect with no running time.
    float duration = 0.0f;
    // Offered without an ad until first granted.
    bool isFreeForFirstUsage = false;
    // Carries one PowerUp with its id.
    engine::Ref<engine::GameObject> powerUpPrefab;
    // Fills "{value}"; the bag offer changes it while playing.
    int value = 0;

    static void Describe(engine::Settings<PowerUpData>& s) {
        s.Field("name", &PowerUpData::name);
        s.Field("description", &PowerUpData::description);
        s.Field("icon", &PowerUpData::icon);
        s.Field("infoHolderIcon", &PowerUpData::infoHolderIcon);
        s.Field("duration", &PowerUpData::duration);
        s.Field("isFreeForFirstUsage", &PowerUpData::isFreeForFirstUsage);
        s.Field("powerUpPrefab", &PowerUpData::powerUpPrefab);
        s.Field("value", &PowerUpData::value);
    }

    // The description with its placeholder filled: "{duration}" as "60 SEC." while the power-up has a
    // running time, else "{value}" while the value is above 0.
    std::string GetDescription() const;
};

struct PowerUpIDPowerUpDataEntry {
    PowerUpID powerUpID = PowerUpID::UnlimitedBagCapacity;
    std::shared_ptr<PowerUpData> powerUpData = std::make_shared<PowerUpData>();

    static void Describe(engine::Settings<PowerUpIDPowerUpDataEntry>& s) {
        s.Field("powerUpID", &PowerUpIDPowerUpDataEntry::powerUpID);
        s.Field("powerUpData", &PowerUpIDPowerUpDataEntry::powerUpData);
    }
};
