/*
 * Picks a level's colour list and paints it onto an object's materials; callers check the entry
 * from ColorsOfLevel for null before they hand it to ApplyLevelColors.
 */
#include "progression/upgrades/level_upgrade_colors_data.h"

#include "engine/core/log.h"

ENGINE_REGISTER_RECORD(LevelUpgradeColors, "LevelUpgradeColors");
ENGINE_REGISTER_RECORD(LevelUpgradeColorsData, "LevelUpgradeColorsData");

const LevelUpgradeColors* LevelUpgradeColorsData::ColorsOfLevel(int level, const std::string& owner) const {
    // The sign is tested before the cast, since a negative level would turn into a huge size_t. A
    // table of 3 entries serves levels 0 to 2.
    if (level < 0 || static_cast<size_t>(level) >= upgradeColorsByLevel.size()) {
        engine::Log::Error("Upgrade colours => {} has no colours for level {} (the table holds {})", owner, level,
                           upgradeColorsByLevel.size());
        return nullptr;
    }
    return &upgradeColorsByLevel[static_cast<size_t>(level)];
}

void ApplyLevelColors(const std::vector<engine::Material*>& materials, const LevelUpgradeColors& colors,
                      const std::string& owner) {
    // Compared before the loop so a short list never leaves the object half painted; surplus
    // colours are ignored.
    if (colors.colors.size() < materials.size()) {
        engine::Log::Error("Upgrade colours => {} has {} materials but {} colours", owner, materials.size(),
                           colors.colors.size());
        return;
    }
    for (size_t i = 0; i < materials.size(); ++i) materials[i]->SetColor(colors.colors[i]);
}
