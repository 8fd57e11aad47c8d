#pragma once

#include "actors/houses/house_upgrade_panel_link.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "interface/panels/panel.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class CitizenHouseUpgradeController;
class MoneyButton;
class RewardedButton;

// One row of the house-upgrade panel: the level, what the next level brings, a money button with the
// price and a rewarded button. The price is checked again when the money button is pressed: Money may
// have fallen since the row was drawn.
class HouseUpgradeHolder : public engine::Component {
public:
    engine::Ref<engine::Text> upgradeDescriptionText;
    engine::Ref<engine::Text> upgradeLevelText;
    engine::Ref<MoneyButton> upgradeWithMoneyButton;
    engine::Ref<RewardedButton> upgradeWithRwButton;
    engine::Ref<engine::GameObject> maxLevelIndicator;
    engine::Ref<CitizenHouseUpgradeController> houseUpgradeController;

    static void Describe(engine::Settings<HouseUpgradeHolder>& s);

    virtual void Initialize(CitizenHouseUpgradeController* controller);
    virtual void OnUpgradeButtonWithMoneyClicked();
    virtual void OnUpgradeButtonRewardedClicked(bool isButtonActive);
    virtual void ApplyUpgrade(bool withRewarded) = 0;
    virtual bool IsMaxLevelReached() const = 0;
    virtual int CalculateUpgradeCost() const = 0;
    virtual void SetDescription(bool maxReached) = 0;

    void UpdateHolderState();
    int GetCurrentMoneyAmount() const;
    int DecreaseMoneyAmount(int amount);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMoneyButtonClicked() { OnUpgradeButtonWithMoneyClicked(); }
    void OnRewardedAdWatched();
};

// The house's capacity: "Increases House Capacity {0} To {1}" until the last level.
class HouseCapacityUpgradeHolder : public HouseUpgradeHolder {
public:
    static constexpr const char* kMaxDescription = "House Reached To Max Capacity!";

    static void Describe(engine::Settings<HouseCapacityUpgradeHolder>& s) { s.Inherit<HouseUpgradeHolder>(); }

    void Initialize(CitizenHouseUpgradeController* controller) override;
    void ApplyUpgrade(bool withRewarded) override;
    bool IsMaxLevelReached() const override;
    int CalculateUpgradeCost() const override;
    void SetDescription(bool maxReached) override;

private:
    void SetLevelText();
};

// Sells the next level of the house that opened it.
class HouseUpgradePanel : public Brindle::UIManager::Panel, public IHouseUpgradePanel {
public:
    engine::Ref<HouseUpgradeHolder> houseCapacityUpgradeHolder;
    engine::Ref<engine::Button> closeButton;

    static void Describe(engine::Settings<HouseUpgradePanel>& s);

    void SetCitizenHouseUpgradeController(CitizenHouseUpgradeController* controller) override;
    CitizenHouseUpgradeController* GetCitizenHouseUpgradeController() const {
        return _citizenHouseUpgradeController.get();
    }
    void OnCloseButtonClicked();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<CitizenHouseUpgradeController> _citizenHouseUpgradeController;
};
