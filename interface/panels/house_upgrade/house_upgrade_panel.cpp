/*
 * Sells house levels through a row that is redrawn from its controller and the Money store. The
 * panel hands its controller to the row in OnEnable, so the controller must be set before the
 * panel is shown. A press on either button checks that the sale is still possible, then
 * ApplyUpgrade raises the level and redraws the row. The base row handles the buttons and the
 * payment, while HouseCapacityUpgradeHolder supplies the price, the limit and the texts.
 */
#include "interface/panels/house_upgrade/house_upgrade_panel.h"

#include <fmt/format.h>

#include "actors/houses/citizen_house.h"
#include "economy/resources/resource_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/utility/utility.h"
#include "interface/panels/ui_manager.h"
#include "interface/widgets/money_button.h"
#include "interface/widgets/rewarded_ad_flow.h"
#include "interface/widgets/rewarded_button.h"
#include "services/ads/game_advertisement_manager.h"
#include "services/haptics/game_vibration_manager.h"

// The base row has pure virtual methods and cannot be created, so the concrete row is the one
// registered.
ENGINE_REGISTER_COMPONENT(HouseCapacityUpgradeHolder);
ENGINE_REGISTER_COMPONENT(HouseUpgradePanel);

namespace {
void ShowObject(engine::Component* c, bool show) {
    if (c) c->gameObject()->SetActive(show);
}
}  // namespace

// ---- HouseUpgradeHolder ----

void HouseUpgradeHolder::Describe(engine::Settings<HouseUpgradeHolder>& s) {
    s.Field("upgradeDescriptionText", &HouseUpgradeHolder::upgradeDescriptionText);
    s.Field("upgradeLevelText", &HouseUpgradeHolder::upgradeLevelText);
    s.Field("upgradeWithMoneyButton", &HouseUpgradeHolder::upgradeWithMoneyButton);
    s.Field("upgradeWithRwButton", &HouseUpgradeHolder::upgradeWithRwButton);
    s.Field("maxLevelIndicator", &HouseUpgradeHolder::maxLevelIndicator);
    s.Field("houseUpgradeController", &HouseUpgradeHolder::houseUpgradeController);
}

// Handlers are added here and removed in OnDisable, so a row that is opened again does not answer
// one press twice.
void HouseUpgradeHolder::OnEnable() {
    if (MoneyButton* m = upgradeWithMoneyButton.get())
        if (engine::Button* b = m->Button()) b->onClick.Add(this, &HouseUpgradeHolder::OnMoneyButtonClicked);
    if (RewardedButton* r = upgradeWithRwButton.get())
        r->ButtonClicked.Add(this, &HouseUpgradeHolder::OnUpgradeButtonRewardedClicked);
}

void HouseUpgradeHolder::OnDisable() {
    if (MoneyButton* m = upgradeWithMoneyButton.get())
        if (engine::Button* b = m->Button()) b->onClick.Remove(this, &HouseUpgradeHolder::OnMoneyButtonClicked);
    if (RewardedButton* r = upgradeWithRwButton.get())
        r->ButtonClicked.Remove(this, &HouseUpgradeHolder::OnUpgradeButtonRewardedClicked);
}

void HouseUpgradeHolder::Initialize(CitizenHouseUpgradeController* controller) {
    houseUpgradeController = controller;
    UpdateHolderState();
}

// Shows both buttons first and then takes away what does not fit, so a row that stood at the
// maximum for one house recovers when it is drawn for another.
void HouseUpgradeHolder::UpdateHolderState() {
    MoneyButton* money = upgradeWithMoneyButton.get();
    RewardedButton* rewarded = upgradeWithRwButton.get();
    ShowObject(money, true);
    ShowObject(rewarded, true);
    if (auto* m = maxLevelIndicator.get()) m->SetActive(false);
    if (rewarded) rewarded->UpdateButtonState();
    if (IsMaxLevelReached()) {
        ShowObject(money, false);
        ShowObject(rewarded, false);
        if (auto* m = maxLevelIndicator.get()) m->SetActive(true);
        return;
    }
    const int cost = CalculateUpgradeCost();
    if (!money) return;
    money->SetButtonText(0, Utility::ToKMB(cost));
    // Money equal to the price is enough: 100 held against a price of 100 turns the button on, 99
    // turns it off.
    if (GetCurrentMoneyAmount() >= cost) {
        money->SetInteractable(true);
    } else {
        money->SetInteractable(false);
        if (rewarded) rewarded->UpdateButtonState();
    }
}

// Without a store this reads 0, so a positive price is refused.
int HouseUpgradeHolder::GetCurrentMoneyAmount() const {
    ResourceController* store = ResourceController::Instance();
    return store ? store->GetResourceAmount(ResourceType::Money) : 0;
}

int HouseUpgradeHolder::DecreaseMoneyAmount(int amount) {
    ResourceController* store = ResourceController::Instance();
    return store ? store->DecreaseResourceAmount(ResourceType::Money, amount) : 0;
}

void HouseUpgradeHolder::OnUpgradeButtonWithMoneyClicked() {
    const int cost = CalculateUpgradeCost();
    // Money may have fallen since the row was drawn (the revive penalty): no level below its price.
    if (!houseUpgradeController || IsMaxLevelReached() || GetCurrentMoneyAmount() < cost) {
        UpdateHolderState();
        return;
    }
    GameVibrationManager::Instance()->Vibrate(VibrationType::Success);
    // The payment comes before ApplyUpgrade because that call redraws the row, which must compare
    // the next price with the Money that is left.
    DecreaseMoneyAmount(cost);
    ApplyUpgrade(false);
}

void HouseUpgradeHolder::OnUpgradeButtonRewardedClicked(bool isButtonActive) {
    if (!isButtonActive) {
        UpdateHolderState();
        return;
    }
    // The level rises in OnRewardedAdWatched alone; the other callback passed here just redraws
    // the row.
    ShowRewardedFor(this, &HouseUpgradeHolder::OnRewardedAdWatched, &HouseUpgradeHolder::UpdateHolderState);
}

// The ad may end well after the press, so the controller and the limit are checked again before a
// level is given.
void HouseUpgradeHolder::OnRewardedAdWatched() {
    if (!houseUpgradeController || IsMaxLevelReached()) {
        UpdateHolderState();
        return;
    }
    ApplyUpgrade(true);
}

// ---- HouseCapacityUpgradeHolder ----

void HouseCapacityUpgradeHolder::Initialize(CitizenHouseUpgradeController* controller) {
    // Must come first: it stores the controller that the description and the level text read.
    HouseUpgradeHolder::Initialize(controller);
    SetDescription(IsMaxLevelReached());
    SetLevelText();
}

void HouseCapacityUpgradeHolder::SetLevelText() {
    CitizenHouseUpgradeController* c = houseUpgradeController.get();
    if (auto* t = upgradeLevelText.get(); t && c) t->SetText(fmt::format("LVL. {}", c->CurrentLevel()));
}

// Both ways of buying end here and give the same level; the caller has already settled the
// payment.
void HouseCapacityUpgradeHolder::ApplyUpgrade(bool) {
    CitizenHouseUpgradeController* c = houseUpgradeController.get();
    if (!c) return;
    c->HouseCapacityUpgraded();
    // Asked again after the upgrade, so the texts follow the new level: with two levels, going
    // from 1 to 2 replaces the capacity text with the maximum text.
    SetDescription(IsMaxLevelReached());
    SetLevelText();
    UpdateHolderState();
}

// Without a controller the row counts as full, so it hides both buttons and sells nothing.
bool HouseCapacityUpgradeHolder::IsMaxLevelReached() const {
    CitizenHouseUpgradeController* c = houseUpgradeController.get();
    return !c || c->IsMaxLevelReached();
}

// The 0 means there is no controller; IsMaxLevelReached() is true then, so the sale stops before
// this price matters.
int HouseCapacityUpgradeHolder::CalculateUpgradeCost() const {
    CitizenHouseUpgradeController* c = houseUpgradeController.get();
    return c ? c->GetUpgradeCost() : 0;
}

void HouseCapacityUpgradeHolder::SetDescription(bool maxReached) {
    engine::Text* t = upgradeDescriptionText.get();
    CitizenHouseUpgradeController* c = houseUpgradeController.get();
    if (!t) return;
    if (maxReached || !c) {
        t->SetText(kMaxDescription);
    } else {
        t->SetText(fmt::format("Increases House Capacity {} To {}", c->GetCurrentCapacity(), c->GetNextCapacity()));
    }
}

// ---- HouseUpgradePanel ----

void HouseUpgradePanel::Describe(engine::Settings<HouseUpgradePanel>& s) {
    s.Inherit<Brindle::UIManager::Panel>();
    s.Field("houseCapacityUpgradeHolder", &HouseUpgradePanel::houseCapacityUpgradeHolder);
    s.Field("closeButton", &HouseUpgradePanel::closeButton);
}

// Just stores the controller: a row already on screen keeps its old house until the panel is
// enabled again.
void HouseUpgradePanel::SetCitizenHouseUpgradeController(CitizenHouseUpgradeController* controller) {
    _citizenHouseUpgradeController = controller;
}

void HouseUpgradePanel::OnEnable() {
    if (HouseUpgradeHolder* row = houseCapacityUpgradeHolder.get()) row->Initialize(_citizenHouseUpgradeController.get());
    if (auto* b = closeButton.get()) b->onClick.Add(this, &HouseUpgradePanel::OnCloseButtonClicked);
}

void HouseUpgradePanel::OnDisable() {
    if (auto* b = closeButton.get()) b->onClick.Remove(this, &HouseUpgradePanel::OnCloseButtonClicked);
}

void HouseUpgradePanel::OnCloseButtonClicked() { Brindle::UIManager::UIManager::Close(panelType); }
