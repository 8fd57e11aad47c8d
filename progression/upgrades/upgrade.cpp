/*
 * Turns the level GameUpgradesManager holds for a (target, kind) pair into values, costs, offers,
 * texts and sprites. Most queries read the level and index a table through LevelEntry, with one
 * added for what comes next. Apply is the only method here that changes anything, and the change
 * is made in the manager, so an answer may differ after each raise.
 */
#include "progression/upgrades/upgrade.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "progression/upgrades/game_upgrades_manager.h"

ENGINE_REGISTER_RECORD(Upgrade, "Upgrade");
ENGINE_REGISTER_RECORD(UpgradeValidityChecker, "UpgradeValidityChecker");
ENGINE_REGISTER_RECORD(CreateCitizenUpgradeValidityChecker, "CreateCitizenUpgradeValidityChecker",
                       UpgradeValidityChecker);

namespace {

// Entry `index` of a per-level table, or its last entry past the end; null when empty.
template <class T>
const T* LevelEntry(const std::vector<T>& table, int index) {
    // Must come first: with an empty table, size() - 1 below would wrap round to a huge index.
    if (table.empty()) return nullptr;
    if (index < 0) index = 0;
    // For {0, 6, 7}, index 2 gives 7 and index 3 is held at 2, giving 7 again.
    return &table[std::min(static_cast<size_t>(index), table.size() - 1)];
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so a replacement that contained the placeholder
    // would not be replaced again without end. `what` must not be empty, as an empty string is
    // found at every position.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

bool CreateCitizenUpgradeValidityChecker::IsValid(const Upgrade&) const { return true; }

void Upgrade::Describe(engine::Settings<Upgrade>& s) {
    s.Field("upgradeType", &Upgrade::upgradeType);
    s.Field("targetId", &Upgrade::targetId);
    s.Field("upgradeName", &Upgrade::upgradeName);
    s.Field("upgradeDescription", &Upgrade::upgradeDescription);
    s.Field("upgradeDescriptionMax", &Upgrade::upgradeDescriptionMax);
    s.Field("upgradeDescriptionNotValid", &Upgrade::upgradeDescriptionNotValid);
    s.Field("upgradeIcon", &Upgrade::upgradeIcon);
    s.Field("maxLevel", &Upgrade::maxLevel);
    s.Field("upgradeResourceRequirements", &Upgrade::upgradeResourceRequirements);
    s.Field("upgradeRewardedResourceOffers", &Upgrade::upgradeRewardedResourceOffers);
    s.Field("upgradeSprites", &Upgrade::upgradeSprites);
    s.Field("upgradeValues", &Upgrade::upgradeValues);
    s.Field("onlyRewardedLevels", &Upgrade::onlyRewardedLevels);
    s.Field("validityChecker", &Upgrade::validityChecker);
}

int Upgrade::GetCurrentLevel() const {
    const GameUpgradesManager* manager = GameUpgradesManager::Instance();
    return manager ? manager->GetUpgradeLevel(targetId, upgradeType) : 1;
}

void Upgrade::Apply(int /*amount*/) const {
    GameUpgradesManager* manager = GameUpgradesManager::Instance();
    if (!manager) {
        engine::Log::Error("Upgrade => no GameUpgradesManager to raise {} of {}", engine::EnumName(upgradeType),
                           engine::EnumName(targetId));
        return;
    }
    manager->IncreaseUpgradeLevel(targetId, upgradeType);
}

// Tests for a positive maximum first, so an upgrade without one never counts as finished. The
// comparison is >= because a level can pass the maximum.
bool Upgrade::IsMaxLevelReached() const { return maxLevel > 0 && GetCurrentLevel() >= maxLevel; }

float Upgrade::GetUpgradeValue() const {
    const float* v = LevelEntry(upgradeValues, GetCurrentLevel());
    return v ? *v : 0.0f;
}

float Upgrade::GetNextUpgradeValue() const {
    // At the last entry this returns the same value as GetUpgradeValue, since the index is
    // clamped: with {0, 6, 7} at level 2 both give 7.
    const float* v = LevelEntry(upgradeValues, GetCurrentLevel() + 1);
    return v ? *v : 0.0f;
}

const ResourceTypesAndAmounts* Upgrade::CalculateUpgradeCost() const {
    // At level 1 this is entry 2. Past the end the last cost repeats, so a non-null result does
    // not mean that the maximum is still ahead.
    return LevelEntry(upgradeResourceRequirements, GetCurrentLevel() + 1);
}

const ResourceTypeResourceAmountEntry* Upgrade::GetCurrentLevelResourceOfferByResourceType(ResourceType type) const {
    const ResourceTypesAndAmounts* offer = LevelEntry(upgradeRewardedResourceOffers, GetCurrentLevel() + 1);
    if (!offer) return nullptr;
    // The first entry of the type wins if the offer lists it twice.
    for (const ResourceTypeResourceAmountEntry& e : offer->resourceTypeResourceAmountEntries)
        if (e.resourceType == type) return &e;
    return nullptr;
}

std::string Upgrade::GetUpgradeDescription() const {
    // Without values there is nothing to fill in, so the text is returned as written, even at the
    // maximum level.
    if (upgradeValues.empty()) return upgradeDescription;
    if (IsMaxLevelReached()) return upgradeDescriptionMax;
    std::string text = upgradeDescription;
    // Works on a copy, so the asset keeps its placeholders for the next call. With {0, 6, 7} at
    // level 1, "{x} to {y}" becomes "6 to 7".
    ReplaceAll(text, "{x}", UpgradeValueText(GetUpgradeValue()));
    ReplaceAll(text, "{y}", UpgradeValueText(GetNextUpgradeValue()));
    return text;
}

bool Upgrade::CanUpgradeWithMoney() const {
    const int level = GetCurrentLevel();
    // The list is matched against the level held now, not the one being bought: an entry of 3
    // blocks money for the step from 3 to 4.
    return std::find(onlyRewardedLevels.begin(), onlyRewardedLevels.end(), level) == onlyRewardedLevels.end();
}

engine::AssetRef<engine::Sprite> Upgrade::GetNextLevelUpgradeSprite() const {
    // Past the end the last sprite repeats; the icon stands in only when there are no sprites at
    // all.
    const auto* sprite = LevelEntry(upgradeSprites, GetCurrentLevel() + 1);
    return sprite ? *sprite : upgradeIcon;
}

engine::AssetRef<engine::Sprite> Upgrade::GetCurrentLevelUpgradeSprite() const {
    const int level = GetCurrentLevel();
    // Unlike the next-level sprite, a level past the table falls back to the icon and not to the
    // last sprite.
    if (level >= 0 && static_cast<size_t>(level) < upgradeSprites.size()) return upgradeSprites[level];
    return upgradeIcon;
}

engine::AssetRef<engine::Sprite> Upgrade::GetSpriteByLevel(int level) const {
    if (upgradeSprites.empty()) return upgradeIcon;
    // Only levels before the last entry are indexed; the last one, anything above it and negative
    // levels all get the last sprite.
    if (level >= 0 && static_cast<size_t>(level) + 1 < upgradeSprites.size()) return upgradeSprites[level];
    return upgradeSprites.back();
}

// An upgrade without a checker counts as valid.
bool Upgrade::IsValid() const { return !validityChecker || validityChecker->IsValid(*this); }

// fmt's plain "{}" ignores the locale, so the decimal sign stays a point.
std::string UpgradeValueText(float value) { return fmt::format("{}", value); }
