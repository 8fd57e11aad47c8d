#pragma once

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/material.h"
#include "engine/core/settings.h"

// The colours of one level: one per material of the coloured object, in material order.
struct LevelUpgradeColors {
    std::vector<engine::Color> colors;
    static void Describe(engine::Settings<LevelUpgradeColors>& s) { s.Field("colors", &LevelUpgradeColors::colors); }
};

// Colours by level: entry i for level i; it must reach every level its object can show.
class LevelUpgradeColorsData {
public:
    std::vector<LevelUpgradeColors> upgradeColorsByLevel;

    static void Describe(engine::Settings<LevelUpgradeColorsData>& s) {
        s.Field("upgradeColorsByLevel", &LevelUpgradeColorsData::upgradeColorsByLevel);
    }

    // The colours of `level`, or null (with an error naming `owner`) when the table does not reach it.
    const LevelUpgradeColors* ColorsOfLevel(int level, const std::string& owner) const;
};

// Sets material i to colour i; a list short of colours changes nothing and logs the fault.
void ApplyLevelColors(const std::vector<engine::Material*>& materials, const LevelUpgradeColors& colors,
                      const std::string& owner);
