#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/resources/resource_records.h"
#include "engine/core/asset_ref.h"
#include "engine/core/settings.h"
#include "engine/render/sprite.h"
#include "progression/upgrades/upgrade_type.h"

class Upgrade;

// Lets an upgrade declare itself unavailable (the upgrades panel then shows its "not valid" text).
class UpgradeValidityChecker {
public:
    virtual ~UpgradeValidityChecker() = default;
    virtual bool IsValid(const Upgrade& upgrade) const = 0;
    static void Describe(engine::Settings<UpgradeValidityChecker>&) {}
};

// Citizens can always be bred; the checker exists so the breeding upgrade can grow a rule later.
class CreateCitizenUpgradeValidityChecker : public UpgradeValidityChecker {
public:
    bool IsValid(const Upgrade& upgrade) const override;
    static void Describe(engine::Settings<CreateCitizenUpgradeValidityChecker>& s) {
        s.Inherit<UpgradeValidityChecker>();
    }
};

// One upgrade of one target: texts and per-level tables. It keeps no state: every answer comes from
// the level GameUpgradesManager holds for its (target, kind) pair. Entry i of every table belongs to
// level i; a table shorter than the level reached answers with its last entry.
class Upgrade {
public:
    UpgradeType upgradeType = UpgradeType::PlayerMovementSpeed;
    UpgradeTargetId targetId = UpgradeTargetId::Player;
    std::string upgradeName;
    // "{x}" is the value now, "{y}" the value at the next level.
    std::string upgradeDescription;
    std::string upgradeDescriptionMax;
    std::string upgradeDescriptionNotValid;
    engine::AssetRef<engine::Sprite> upgradeIcon;
    // 0 or less: no maximum.
    int maxLevel = 0;
    // Entry i: the cost of reaching level i.
    std::vector<ResourceTypesAndAmounts> upgradeResourceRequirements;
    // Entry i: what a rewarded ad gives towards reaching level i.
    std::vector<ResourceTypesAndAmounts> upgradeRewardedResourceOffers;
    std::vector<engine::AssetRef<engine::Sprite>> upgradeSprites;
    // Entry i: the value (a speed, a range, a capacity, a damage) at level i.
    std::vector<float> upgradeValues;
    // Levels at which the next one is sold only for a rewarded ad.
    std::vector<int> onlyRewardedLevels;
    engine::AssetRef<UpgradeValidityChecker> validityChecker;

    static void Describe(engine::Settings<Upgrade>& s);

    // The pair's level; 1 while no GameUpgradesManager exists.
    int GetCurrentLevel() const;
    // Raises the pair one level, whatever `amount` says; raises no event (the applier does).
    void Apply(int amount = 1) const;
    bool IsMaxLevelReached() const;
    float GetUpgradeValue() const;
    float GetNextUpgradeValue() const;
    // The cost of the next level; null when the table is empty. Points into this asset.
    const ResourceTypesAndAmounts* CalculateUpgradeCost() const;
    // The rewarded offer of that type towards the next level; null when there is none.
    const ResourceTypeResourceAmountEntry* GetCurrentLevelResourceOfferByResourceType(ResourceType type) const;
    std::string GetUpgradeDescription() const;
    bool CanUpgradeWithMoney() const;
    engine::AssetRef<engine::Sprite> GetNextLevelUpgradeSprite() const;
    engine::AssetRef<engine::Sprite> GetCurrentLevelUpgradeSprite() const;
    engine::AssetRef<engine::Sprite> GetSpriteByLevel(int level) const;
    bool IsValid() const;
};

// A value as the upgrade texts show it: shortest form, a point for decimals ("10", "1.5").
std::string UpgradeValueText(float value);
