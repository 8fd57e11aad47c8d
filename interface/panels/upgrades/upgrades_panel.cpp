/*
 * Builds the current planet's upgrade list and handles buying from it. Enabling UpgradesPanel
 * makes one category holder per entry of the planet's data, and each category makes one row per
 * upgrade it can find. A tap on a row checks the Upgrade and the resource store again, takes the
 * price or shows an ad, applies the level and raises UpgradeApplied. Enabled categories listen to
 * that event and redraw their rows, so a purchase in one place updates prices and greying
 * elsewhere. Rows keep no level or price of their own; they read both from the shared Upgrade at
 * every redraw.
 */
#include "interface/panels/upgrades/upgrades_panel.h"

#include <fmt/format.h>

#include "economy/resources/resource_controller.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/utility/utility.h"
#include "interface/panels/ui_manager.h"
#include "interface/widgets/money_button.h"
#include "interface/widgets/rewarded_ad_flow.h"
#include "interface/widgets/rewarded_button.h"
#include "interface/widgets/template_copy.h"
#include "progression/upgrades/game_upgrades_manager.h"
#include "progression/upgrades/upgrade.h"
#include "services/ads/game_advertisement_manager.h"
#include "services/game_state.h"
#include "services/haptics/game_vibration_manager.h"
#include "world/planet/planet_data_entry.h"
#include "world/planet/planet_data_manager.h"

ENGINE_REGISTER_COMPONENT(UpgradeHolder);
ENGINE_REGISTER_COMPONENT(UpgradeCategoryHolder);
ENGINE_REGISTER_COMPONENT(UpgradesPanel);

using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;

namespace {
// Accepts null, so callers can pass optional widgets without testing them first.
void ShowObject(engine::Component* c, bool show) {
    if (c) c->gameObject()->SetActive(show);
}

// Gives null both for a missing component and for one whose transform is not a RectTransform;
// callers then leave sizes alone.
engine::RectTransform* RectOf(engine::Component* c) {
    return c ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
}
}  // namespace

// ---- UpgradeHolder ----

void UpgradeHolder::Describe(engine::Settings<UpgradeHolder>& s) {
    // The string names the setting and the pointer names the member it fills. They are
    // independent, so renaming a member here does not rename its setting.
    s.Field("backgroundImage", &UpgradeHolder::backgroundImage);
    s.Field("upgradeIconImage", &UpgradeHolder::upgradeIconImage);
    s.Field("upgradeNameText", &UpgradeHolder::upgradeNameText);
    s.Field("upgradeDescriptionText", &UpgradeHolder::upgradeDescriptionText);
    s.Field("upgradeLevelText", &UpgradeHolder::upgradeLevelText);
    s.Field("upgradeWithMoneyButton", &UpgradeHolder::upgradeWithMoneyButton);
    s.Field("upgradeWithRwButton", &UpgradeHolder::upgradeWithRwButton);
    s.Field("maxLevelIndicator", &UpgradeHolder::maxLevelIndicator);
}

// Each handler added here is removed in OnDisable, so hiding and showing a row does not stack up
// handlers and make one tap buy twice. A row with only one of the two buttons still works.
void UpgradeHolder::OnEnable() {
    if (MoneyButton* m = upgradeWithMoneyButton.get())
        if (engine::Button* b = m->Button()) b->onClick.Add(this, &UpgradeHolder::OnMoneyButtonClicked);
    if (RewardedButton* r = upgradeWithRwButton.get())
        r->ButtonClicked.Add(this, &UpgradeHolder::OnUpgradeButtonRewardedClicked);
}

void UpgradeHolder::OnDisable() {
    if (MoneyButton* m = upgradeWithMoneyButton.get())
        if (engine::Button* b = m->Button()) b->onClick.Remove(this, &UpgradeHolder::OnMoneyButtonClicked);
    if (RewardedButton* r = upgradeWithRwButton.get())
        r->ButtonClicked.Remove(this, &UpgradeHolder::OnUpgradeButtonRewardedClicked);
}

// A null upgrade is stored but leaves the widgets as they were; the methods that use it test for
// null first. Icon and name are set only here, while level and description are refreshed by
// UpdateHolderState.
void UpgradeHolder::Initialize(std::shared_ptr<Upgrade> upgrade) {
    _upgrade = std::move(upgrade);
    if (!_upgrade) return;
    if (auto* i = upgradeIconImage.get()) i->SetSprite(_upgrade->upgradeIcon);
    if (auto* t = upgradeNameText.get()) t->SetText(_upgrade->upgradeName);
    if (auto* t = upgradeDescriptionText.get()) t->SetText(_upgrade->GetUpgradeDescription());
    if (auto* t = upgradeLevelText.get()) t->SetText(fmt::format("LVL {}", _upgrade->GetCurrentLevel()));
    UpdateHolderState();
}

// A missing or empty cost reads "0". The resource name is left out only when Money is the sole
// entry: 1500 Money gives "1.5K", but a single Iron entry still reads "10 Iron", and Money in a
// mixed cost carries its name too.
std::string UpgradeHolder::CostText(const ResourceTypesAndAmounts* cost) {
    if (!cost || cost->resourceTypeResourceAmountEntries.empty()) return "0";
    const auto& entries = cost->resourceTypeResourceAmountEntries;
    if (entries.size() == 1 && entries[0].resourceType == ResourceType::Money) return Utility::ToKMB(entries[0].amount);
    std::string text;
    for (const auto& e : entries) {
        if (!text.empty()) text += " + ";
        text += fmt::format("{} {}", Utility::ToKMB(e.amount), engine::EnumName(e.resourceType));
    }
    return text;
}

// Holding exactly the amount is enough. For 10 Iron and 5 Wood with 10 and 4 in the store, Iron
// passes and Wood fails, so the answer is false. Without a store, any cost that has entries counts
// as unaffordable.
bool UpgradeHolder::CanAffordUpgrade() const {
    if (!_upgrade) return false;
    const ResourceTypesAndAmounts* cost = _upgrade->CalculateUpgradeCost();
    if (!cost) return true;
    ResourceController* store = ResourceController::Instance();
    for (const auto& e : cost->resourceTypeResourceAmountEntries)
        if (!store || store->GetResourceAmount(e.resourceType) < e.amount) return false;
    return true;
}

bool UpgradeHolder::CanBeBought() const {
    return _upgrade && _upgrade->IsValid() && !_upgrade->IsMaxLevelReached();
}

// Safe to call repeatedly: it sets visibility afresh from the upgrade each time, so nothing
// depends on what the last call left hidden.
void UpgradeHolder::UpdateHolderState() {
    if (!_upgrade) return;
    MoneyButton* money = upgradeWithMoneyButton.get();
    RewardedButton* rewarded = upgradeWithRwButton.get();
    if (auto* t = upgradeLevelText.get()) t->SetText(fmt::format("LVL {}", _upgrade->GetCurrentLevel()));
    // An upgrade that is not valid keeps its row but swaps the description for its own explanation
    // and offers no way to buy. Returning here keeps the normal description from overwriting that
    // text.
    if (!_upgrade->IsValid()) {
        if (auto* t = upgradeDescriptionText.get()) t->SetText(_upgrade->upgradeDescriptionNotValid);
        ShowObject(money, false);
        ShowObject(rewarded, false);
        if (auto* m = maxLevelIndicator.get()) m->SetActive(false);
        return;
    }
    if (auto* t = upgradeDescriptionText.get()) t->SetText(_upgrade->GetUpgradeDescription());
    // Both buttons are shown first and then hidden by case, because an earlier call may have
    // hidden them. At the top level both go and the indicator appears; when money is not accepted
    // only the money button goes, and the rewarded one stays.
    ShowObject(money, true);
    ShowObject(rewarded, true);
    if (auto* m = maxLevelIndicator.get()) m->SetActive(false);
    if (rewarded) rewarded->UpdateButtonState();
    if (_upgrade->IsMaxLevelReached()) {
        ShowObject(money, false);
        ShowObject(rewarded, false);
        if (auto* m = maxLevelIndicator.get()) m->SetActive(true);
    } else if (!_upgrade->CanUpgradeWithMoney()) {
        ShowObject(money, false);
    } else if (money) {
        money->SetButtonText(0, CostText(_upgrade->CalculateUpgradeCost()));
        // Too little in the store greys the button but leaves it visible with its price.
        money->SetInteractable(CanAffordUpgrade());
    }
}

void UpgradeHolder::OnUpgradeButtonWithMoneyClicked() {
    // The store may have changed since the row was drawn: check the price again at the tap.
    if (!CanBeBought() || !_upgrade->CanUpgradeWithMoney() || !CanAffordUpgrade()) {
        UpdateHolderState();
        return;
    }
    // Reached only once all checks have passed, so a refused tap gives no vibration.
    GameVibrationManager::Instance()->Vibrate(VibrationType::Success);
    if (const ResourceTypesAndAmounts* cost = _upgrade->CalculateUpgradeCost())
        if (ResourceController* store = ResourceController::Instance()) {
            // Takes a copy before paying, so the loop does not depend on the upgrade's own cost
            // object while the store changes. Payment also comes before ApplyUpgrade, while the
            // cost is still that of the level being bought.
            const ResourceTypesAndAmounts price = *cost;
            for (const auto& e : price.resourceTypeResourceAmountEntries)
                store->DecreaseResourceAmount(e.resourceType, e.amount);
        }
    ApplyUpgrade(false);
}

// An inactive button only causes a redraw. Otherwise the ad flow receives two methods:
// OnRewardedAdWatched, which grants the level, and UpdateHolderState, which merely redraws the
// row.
void UpgradeHolder::OnUpgradeButtonRewardedClicked(bool isButtonActive) {
    if (!isButtonActive) {
        UpdateHolderState();
        return;
    }
    ShowRewardedFor(this, &UpgradeHolder::OnRewardedAdWatched, &UpgradeHolder::UpdateHolderState);
}

void UpgradeHolder::OnRewardedAdWatched() {
    // Time passes between the tap and the end of the ad, so the upgrade is tested again before a
    // level is given. No resource is checked or taken on this path.
    if (!CanBeBought()) {
        UpdateHolderState();
        return;
    }
    ApplyUpgrade(true);
}

void UpgradeHolder::ApplyUpgrade(bool) {
    if (!CanBeBought()) return;
    // The local pointer keeps the upgrade alive through the event, even if a listener gives this
    // row another one.
    const std::shared_ptr<Upgrade> upgrade = _upgrade;
    upgrade->Apply();
    // The row does not redraw itself after a purchase. The redraw comes back through this event,
    // by way of the category holder's OnUpgradeApplied.
    Brindle::EventManager::Get<UpgradeApplied>().Execute(upgrade->targetId, upgrade);
}

// ---- UpgradeCategoryHolder ----

void UpgradeCategoryHolder::Describe(engine::Settings<UpgradeCategoryHolder>& s) {
    s.Field("categoryHeaderText", &UpgradeCategoryHolder::categoryHeaderText);
    s.Field("backgroundImage", &UpgradeCategoryHolder::backgroundImage);
    s.Field("upgradeHoldersContainer", &UpgradeCategoryHolder::upgradeHoldersContainer);
    s.Field("upgradeHolderPrefab", &UpgradeCategoryHolder::upgradeHolderPrefab);
}

void UpgradeCategoryHolder::OnEnable() {
    Brindle::EventManager::Get<UpgradeApplied>().AddListener(this, &UpgradeCategoryHolder::OnUpgradeApplied);
}

void UpgradeCategoryHolder::OnDisable() {
    Brindle::EventManager::Get<UpgradeApplied>().RemoveListener(this, &UpgradeCategoryHolder::OnUpgradeApplied);
}

// Adds rows without removing earlier ones and measures the height before growing it, so it is
// meant to run once on a fresh copy, as UpgradesPanel::Initialize does.
void UpgradeCategoryHolder::Initialize(const UpgradeCategoryUpgradeCategoryInfoEntry& entry) {
    engine::RectTransform* rect = RectOf(this);
    _initialHeight = rect ? rect->rect().height : 0.0f;
    if (auto* t = categoryHeaderText.get()) t->SetText(entry.categoryHeaderName);
    if (auto* i = backgroundImage.get()) i->SetSprite(entry.backgroundSprite);
    GameUpgradesManager* upgrades = GameUpgradesManager::Instance();
    engine::Transform* parent = upgradeHoldersContainer ? upgradeHoldersContainer.get() : transform();
    for (UpgradeType kind : entry.upgradeTypes) {
        std::shared_ptr<Upgrade> asset = upgrades ? upgrades->GetUpgradeByUpgradeType(kind, entry.upgradeTargetId) : nullptr;
        // A kind without an upgrade for this target is skipped and takes no space, since the
        // height below counts only the rows made.
        if (!asset) continue;
        UpgradeHolder* row = ActiveCopyOf(upgradeHolderPrefab.get(), parent);
        if (!row) continue;
        if (engine::Image* bg = row->BackgroundImage()) bg->SetSprite(entry.upgradeHolderBackgroundSprite);
        row->Initialize(asset);
        // The first row with a positive height sets the height used for all rows.
        if (_holderHeight <= 0.0f)
            if (engine::RectTransform* r = RectOf(row)) _holderHeight = r->rect().height;
        _upgradeHolders.emplace_back(row);
    }
    // The height before any rows serves as the base for the header. With a base of 100, rows of 80
    // and two of three kinds found, the result is 100 + 80 * 2 = 260.
    if (rect)
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical,
                                        _initialHeight + _holderHeight * static_cast<float>(_upgradeHolders.size()));
}

void UpgradeCategoryHolder::UpdateHolders() {
    for (auto& row : _upgradeHolders)
        if (UpgradeHolder* r = row.get()) r->UpdateHolderState();
}

// Ignores which upgrade was applied and redraws every row, because a payment lowers the store and
// may make other rows unaffordable.
void UpgradeCategoryHolder::OnUpgradeApplied(UpgradeTargetId, std::shared_ptr<Upgrade>) { UpdateHolders(); }

// ---- UpgradesPanel ----

void UpgradesPanel::Describe(engine::Settings<UpgradesPanel>& s) {
    s.Inherit<Brindle::UIManager::Panel>();
    s.Field("closeButton", &UpgradesPanel::closeButton);
    s.Field("upgradeCategoryHolderPrefab", &UpgradesPanel::upgradeCategoryHolderPrefab);
    s.Field("upgradeCategoryHoldersContainer", &UpgradesPanel::upgradeCategoryHoldersContainer);
}

void UpgradesPanel::OnEnable() {
    // Rows are rebuilt before the close button is connected, so each opening reflects the planet
    // the player is on now.
    Initialize();
    if (auto* b = closeButton.get()) b->onClick.Add(this, &UpgradesPanel::OnCloseButtonClicked);
}

void UpgradesPanel::OnDisable() {
    if (auto* b = closeButton.get()) b->onClick.Remove(this, &UpgradesPanel::OnCloseButtonClicked);
}

void UpgradesPanel::Initialize() {
    // Old categories are destroyed and forgotten before the planet is looked up. If there is no
    // data for it, the panel stays empty and does not show another planet's upgrades.
    for (auto& row : _allCategoryHolders)
        if (UpgradeCategoryHolder* r = row.get()) engine::Destroy(r->gameObject());
    _allCategoryHolders.clear();
    PlanetDataManager* planets = PlanetDataManager::Instance();
    const PlanetDataEntry* data = planets ? planets->GetPlanetDataEntryByPlanetId(game_state::CurrentLevelId()) : nullptr;
    if (!data) return;
    engine::Transform* parent = upgradeCategoryHoldersContainer ? upgradeCategoryHoldersContainer.get() : transform();
    for (const auto& entry : data->planetUpgradeInfo) {
        UpgradeCategoryHolder* row = ActiveCopyOf(upgradeCategoryHolderPrefab.get(), parent);
        if (!row) continue;
        row->Initialize(entry);
        _allCategoryHolders.emplace_back(row);
    }
}

// Closes through the manager by panel type, leaving it to the manager to take the panel down.
void UpgradesPanel::OnCloseButtonClicked() { UIManager::Close(PanelType::Upgrade); }
