#pragma once

#include <string>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/settings.h"
#include "economy/resources/resource_records.h"
#include "engine/render/sprite.h"
#include "world/planet/upgrade_category_info.h"

// One planet's data asset: its name and pictures, the world bend and camera height used for it, and
// the tables of its idle civilization.
struct PlanetDataEntry {
    std::string planetName;
    // World bend while playing on the planet.
    float curveAmount = 25.0f;
    // World bend and camera height while the camera looks down on the whole planet.
    float curveAmountForView = 50.0f;
    float cameraYOffsetForView = 110.0f;
    // The upgrade categories the upgrade panel shows on this planet.
    std::vector<UpgradeCategoryUpgradeCategoryInfoEntry> planetUpgradeInfo;
    // The idle civilization: seconds per level, the reward of each level, rewarded ads per level.
    std::vector<float> civilizationLevelDurations;
    std::vector<ResourceTypeResourceAmountEntry> civilizationIncomeList;
    std::vector<int> requiredRewardedListForCivilizationLevelUp;
    engine::AssetRef<engine::Sprite> emptyPlanetSprite;
    engine::AssetRef<engine::Sprite> fullPlanetSprite;

    static void Describe(engine::Settings<PlanetDataEntry>& s) {
        s.Field("planetName", &PlanetDataEntry::planetName);
        s.Field("curveAmount", &PlanetDataEntry::curveAmount);
        s.Field("curveAmountForView", &PlanetDataEntry::curveAmountForView);
        s.Field("cameraYOffsetForView", &PlanetDataEntry::cameraYOffsetForView);
        s.Field("planetUpgradeInfo", &PlanetDataEntry::planetUpgradeInfo);
        s.Field("civilizationLevelDurations", &PlanetDataEntry::civilizationLevelDurations);
        s.Field("civilizationIncomeList", &PlanetDataEntry::civilizationIncomeList);
        s.Field("requiredRewardedListForCivilizationLevelUp",
                &PlanetDataEntry::requiredRewardedListForCivilizationLevelUp);
        s.Field("emptyPlanetSprite", &PlanetDataEntry::emptyPlanetSprite);
        s.Field("fullPlanetSprite", &PlanetDataEntry::fullPlanetSprite);
    }
};
