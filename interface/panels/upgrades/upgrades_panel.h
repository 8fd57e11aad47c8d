#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/resources/resource_records.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "interface/panels/panel.h"
#include "progression/upgrades/upgrade_type.h"
#include "world/planet/upgrade_category_info.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class MoneyButton;
class RewardedButton;
class Upgrade;

// One upgrade of the panel: icon, name, level, description, and two ways to the next level. The money
// button shows the next level's cost, is greyed while the store holds less, and takes the cost
// through the store when pressed, checked again then; the rewarded button gives the level for an ad.
class UpgradeHolder : public engine::Component {
public:
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> upgradeIconImage;
    engine::Ref<engine::Text> upgradeNameText;
    engine::Ref<engine::Text> upgradeDescriptionText;
    engine::Ref<engine::Text> upgradeLevelText;
    engine::Ref<MoneyButton> upgradeWithMoneyButton;
    engine::Ref<RewardedButton> upgradeWithRwButton;
    engine::Ref<engine::GameObject> maxLevelIndicator;

    static void Describe(engine::Settings<UpgradeHolder>& s);

    engine::Image* BackgroundImage() const { return backgroundImage.get(); }
    const std::shared_ptr<Upgrade>& GetUpgrade() const { return _upgrade; }

    void Initialize(std::shared_ptr<Upgrade> upgrade);
    void UpdateHolderState();
    void ApplyUpgrade(bool isRewarded);
    void OnUpgradeButtonWithMoneyClicked();
    void OnUpgradeButtonRewardedClicked(bool isButtonActive);

    // Whether the store holds every amount of the next level's cost (no cost: nothing to pay).
    bool CanAffordUpgrade() const;
    // The cost as the money button shows it: "1.5K" for Money alone, else "10 Iron + 5 Wood".
    static std::string CostText(const ResourceTypesAndAmounts* cost);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMoneyButtonClicked() { OnUpgradeButtonWithMoneyClicked(); }
    void OnRewardedAdWatched();
    bool CanBeBought() const;

    std::shared_ptr<Upgrade> _upgrade;
};

// One category of the panel: a header and a row per upgrade kind of its target that has an asset.
class UpgradeCategoryHolder : public engine::Component {
public:
    engine::Ref<engine::Text> categoryHeaderText;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Transform> upgradeHoldersContainer;
    engine::Ref<UpgradeHolder> upgradeHolderPrefab;

    static void Describe(engine::Settings<UpgradeCategoryHolder>& s);

    void Initialize(const UpgradeCategoryUpgradeCategoryInfoEntry& categoryInfoEntry);
    void UpdateHolders();

    const std::vector<engine::Ref<UpgradeHolder>>& UpgradeHolders() const { return _upgradeHolders; }
    float InitialHeight() const { return _initialHeight; }
    float HolderHeight() const { return _holderHeight; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUpgradeApplied(UpgradeTargetId id, std::shared_ptr<Upgrade> upgrade);

    float _initialHeight = 0.0f;
    float _holderHeight = 0.0f;
    std::vector<engine::Ref<UpgradeHolder>> _upgradeHolders;
};

// The current planet's upgrades, by category. Rebuilt each time it opens.
class UpgradesPanel : public Brindle::UIManager::Panel {
public:
    engine::Ref<engine::Button> closeButton;
    engine::Ref<UpgradeCategoryHolder> upgradeCategoryHolderPrefab;
    engine::Ref<engine::Transform> upgradeCategoryHoldersContainer;

    static void Describe(engine::Settings<UpgradesPanel>& s);

    void Initialize();
    void OnCloseButtonClicked();

    const std::vector<engine::Ref<UpgradeCategoryHolder>>& CategoryHolders() const { return _allCategoryHolders; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Ref<UpgradeCategoryHolder>> _allCategoryHolders;
};
