#pragma once

#include <string>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/enum_names.h"
#include "engine/core/settings.h"
#include "engine/render/sprite.h"
#include "progression/upgrades/upgrade_type.h"

enum class UpgradeCategory : int { Player = 0, LaserGun = 1, PumpMachine = 2, Dome = 3 };
ENGINE_ENUM_NAMES(UpgradeCategory, {UpgradeCategory::Player, "Player"}, {UpgradeCategory::LaserGun, "LaserGun"},
                  {UpgradeCategory::PumpMachine, "PumpMachine"}, {UpgradeCategory::Dome, "Dome"});

// One category the upgrade panel shows on a planet: whose upgrades, which kinds, in display order.
struct UpgradeCategoryUpgradeCategoryInfoEntry {
    // Members in camelCase (a member may not share its type's name); settings keep the row's names.
    UpgradeCategory upgradeCategory = UpgradeCategory::Player;
    std::string categoryHeaderName;
    UpgradeTargetId upgradeTargetId = UpgradeTargetId::Player;
    std::vector<UpgradeType> upgradeTypes;
    engine::AssetRef<engine::Sprite> backgroundSprite;
    engine::AssetRef<engine::Sprite> upgradeHolderBackgroundSprite;

    static void Describe(engine::Settings<UpgradeCategoryUpgradeCategoryInfoEntry>& s) {
        using E = UpgradeCategoryUpgradeCategoryInfoEntry;
        s.Field("UpgradeCategory", &E::upgradeCategory);
        s.Field("CategoryHeaderName", &E::categoryHeaderName);
        s.Field("UpgradeTargetId", &E::upgradeTargetId);
        s.Field("UpgradeTypes", &E::upgradeTypes);
        s.Field("BackgroundSprite", &E::backgroundSprite);
        s.Field("UpgradeHolderBackgroundSprite", &E::upgradeHolderBackgroundSprite);
    }
};
