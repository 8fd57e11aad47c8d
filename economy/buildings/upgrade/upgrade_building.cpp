/*
 * Runs the sale of an upgrade's levels, from the player stepping in to the purchase and its
 * announcement. Entering the area remembers the visitor's Collector and shows either the sale
 * panel or the last-level panel; the panel's clicks come back here as events, are checked against
 * the store, paid, applied and announced, and the panel is then redrawn. The subclasses decide
 * what the panels say, through the two Update hooks. Accepted resource offers are kept in
 * _saveData, which is loaded through the SavableObject and written back by Save.
 */
#include "economy/buildings/upgrade/upgrade_building.h"

#include <fmt/format.h>

#include "economy/areas/interaction_area.h"
#include "economy/bags/resource_bag.h"
#include "interface/panels/upgrade_building/upgrade_building_panel.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "economy/transfer/single_resource_transfers.h"
#include "engine/core/enum_names.h"
#include "engine/core/field_json.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "services/ads/game_advertisement_manager.h"
#include "services/analytics/game_event_manager.h"
#include "world/flow/game_manager.h"
#include "world/flow/level_manager.h"

ENGINE_REGISTER_COMPONENT(GearUpgradeBuilding);
ENGINE_REGISTER_COMPONENT(WarehouseUpgradeBuilding);
ENGINE_REGISTER_RECORD(UpgradeBuildingSaveData, "UpgradeBuildingSaveData");

void UpgradeBuilding::Describe(engine::Settings<UpgradeBuilding>& s) {
    s.Field("buildingId", &UpgradeBuilding::buildingId);
    s.Field("interactionArea", &UpgradeBuilding::interactionArea);
    s.Field("upgradeBuildingPanel", &UpgradeBuilding::upgradeBuildingPanel);
    s.Field("upgradeBuildingMaxLevelPanel", &UpgradeBuilding::upgradeBuildingMaxLevelPanel);
    s.Field("upgrade", &UpgradeBuilding::upgrade);
    s.Field("maxLevel", &UpgradeBuilding::maxLevel);
}

void UpgradeBuilding::Awake() {
    _savableObject = GetComponent<SavableObject>();
    _resourceGiver = GetComponent<ResourceGiver>();
    // Starts with an empty record, so Record() and Save() have something to read even if no load
    // ever arrives.
    _saveData = std::make_shared<UpgradeBuildingSaveData>();
}

void UpgradeBuilding::OnEnable() {
    if (auto* s = _savableObject.get()) s->Loading.Add(this, &UpgradeBuilding::OnLoading);
    if (auto* p = upgradeBuildingPanel.get()) {
        p->UpgradeButtonClicked.Add(this, &UpgradeBuilding::OnUpgradeButtonClicked);
        p->RewardedResourceOfferButtonClicked.Add(this, &UpgradeBuilding::OnRewardedResourceOfferButtonClicked);
    }
    if (auto* a = interactionArea.get()) {
        a->AddListeners(this, &UpgradeBuilding::OnUserEntered, &UpgradeBuilding::OnUserExited);
    }
    // Both panels start hidden each time the building is enabled, whatever state they were left
    // in.
    HidePanels();
}

void UpgradeBuilding::OnDisable() {
    if (auto* s = _savableObject.get()) s->Loading.Remove(this, &UpgradeBuilding::OnLoading);
    if (auto* p = upgradeBuildingPanel.get()) {
        p->UpgradeButtonClicked.Remove(this, &UpgradeBuilding::OnUpgradeButtonClicked);
        p->RewardedResourceOfferButtonClicked.Remove(this, &UpgradeBuilding::OnRewardedResourceOfferButtonClicked);
    }
    if (auto* a = interactionArea.get()) {
        a->RemoveListeners(this, &UpgradeBuilding::OnUserEntered, &UpgradeBuilding::OnUserExited);
    }
}

void UpgradeBuilding::Start() {
    if (_savableObject) StartRoutine(SavableObjectsControllersHolder::LoadWhenReady(_savableObject));
}

// Replaces the record on each load. A missing key, a null value or a value of another type all end
// in an empty record, so nothing of the previous state stays behind.
void UpgradeBuilding::OnLoading(std::shared_ptr<ObjectSaveData> data) {
    std::shared_ptr<UpgradeBuildingSaveData> loaded;
    if (data && data->IsKeyExists(kSaveKey)) {
        auto value = data->GetValueByKey<std::shared_ptr<UpgradeBuildingSaveData>>(kSaveKey);
        if (value && *value) loaded = *value;
    }
    // Copies what was loaded, so offers accepted later change this building's record and not the
    // object held by the save data.
    _saveData = loaded ? std::make_shared<UpgradeBuildingSaveData>(*loaded) : std::make_shared<UpgradeBuildingSaveData>();
}

void UpgradeBuilding::Save() {
    SavableObject* s = _savableObject.get();
    if (!s) return;
    // Stores the record by value: offers accepted after this need another Save to reach the save
    // data.
    s->GetObjectSaveData()->SetGenericValue(kSaveKey, *_saveData);
    if (auto* holder = SavableObjectsControllersHolder::Instance()) holder->ChangeSaveData(s);
}

// The lower of the two limits ends the sale: with maxLevel 5 here and an upgrade that ends at 2,
// the building stops at 2. Without an upgrade there is nothing to sell, which counts as the last
// level.
bool UpgradeBuilding::IsLastLevelReached() const {
    if (!upgrade) return true;
    return upgrade->GetCurrentLevel() >= maxLevel || upgrade->IsMaxLevelReached();
}

void UpgradeBuilding::HidePanels() {
    if (auto* p = upgradeBuildingPanel.get()) p->gameObject()->SetActive(false);
    if (auto* m = upgradeBuildingMaxLevelPanel.get()) m->SetActive(false);
}

void UpgradeBuilding::ShowMaxLevelPanel() {
    if (auto* p = upgradeBuildingPanel.get()) p->gameObject()->SetActive(false);
    if (auto* m = upgradeBuildingMaxLevelPanel.get()) m->SetActive(true);
    // Called after the panel is switched on, so a subclass can switch it off again, as the
    // warehouse kind does.
    UpdateUpgradeBuildingMaxLevelPanel();
}

// Shows the sale panel without asking whether a level is left; OnUserEntered makes that choice
// before calling.
void UpgradeBuilding::ShowUpgradeBuildingPanel(bool show) {
    if (!show) {
        HidePanels();
        return;
    }
    if (auto* m = upgradeBuildingMaxLevelPanel.get()) m->SetActive(false);
    if (auto* p = upgradeBuildingPanel.get()) p->gameObject()->SetActive(true);
    UpdateUpgradeBuildingPanel();
}

void UpgradeBuilding::OnUserEntered(engine::GameObject* user) {
    // A visitor without a Collector leaves this null; a purchase then passes no bag to Pay.
    _collector = user ? user->GetComponent<Collector>() : nullptr;
    if (IsLastLevelReached()) {
        ShowMaxLevelPanel();
        return;
    }
    ShowUpgradeBuildingPanel(true);
    if (auto* ads = GameAdvertisementManager::Instance()) ads->HasRewarded();
}

void UpgradeBuilding::OnUserExited(engine::GameObject*) { HidePanels(); }

// Takes the cost by value because redrawing the panel during this call overwrites the panel's own
// copy. The checks come first, so a refused click changes neither the store nor the level.
void UpgradeBuilding::OnUpgradeButtonClicked(ResourceTypesAndAmounts cost) {
    if (!upgrade) return;
    if (IsLastLevelReached()) {
        engine::Log::Warning("Upgrade building {}: its last level is bought; nothing more is sold",
                             gameObject()->name());
        ShowMaxLevelPanel();
        return;
    }
    ResourceController* store = ResourceController::Instance();
    if (!store) return;
    // The store may have changed since the panel was drawn: pay only what is still held.
    if (!store->HoldsAll(cost)) {
        UpdateUpgradeBuildingPanel();
        return;
    }
    Collector* collector = _collector.get();
    store->Pay(cost, collector ? collector->resourceBag.get() : nullptr);
    upgrade->Apply(1);
    // Read after Apply, so everyone told below hears the level just bought: 2 for the first sale
    // from level 1.
    const int level = upgrade->GetCurrentLevel();
    // The global bus is told before this building's own listeners; the tests hold the two to that
    // order.
    Brindle::EventManager::Get<::UpgradeApplied>().Execute(upgrade->targetId, upgrade.shared());
    UpgradeApplied.Raise(level, engine::Ref<Collector>(collector));
    const float playtime = GameManager::Instance() ? GameManager::Instance()->GetTotalPlaytime() : 0.0f;
    GameEventManager::Instance()->UpgradeApplied(upgrade->upgradeType, std::string(engine::EnumName(upgrade->targetId)),
                                                 level, false, playtime);
    if (level >= maxLevel || upgrade->IsMaxLevelReached()) {
        ShowMaxLevelPanel();
    } else {
        UpdateUpgradeBuildingPanel();
    }
}

void UpgradeBuilding::OnRewardedResourceOfferButtonClicked(ResourceTypeResourceAmountEntry offer) {
    if (auto* p = upgradeBuildingPanel.get()) p->CloseResourceRewardedOfferButton();
    // Records the level at which the offer was taken, before the resources are handed over. Two
    // offers accepted at level 1 give {1, 1}; repeats are kept.
    _saveData->acceptedResourceOfferLevels.push_back(upgrade ? upgrade->GetCurrentLevel() : 0);
    Save();
    if (auto* giver = _resourceGiver.get()) giver->GiveResourceToCollector(_collector.get(), offer.resourceType, offer.amount);
    GameEventManager::Instance()->OfferAccepted(
        OfferType::UpgradeResourceOffer,
        fmt::format("Planet{}_{}_{}", LevelManager::RevealedLevelId(), engine::EnumName(buildingId), engine::EnumName(offer.resourceType)),
        true);
    // Redraws with the new amounts, which may make the price affordable. If an offer still
    // applies, this also brings back the button closed above, so it can be accepted again.
    UpdateUpgradeBuildingPanel();
}

// Compares amount minus holding for each entry. With prices of 20 iron and 5 wood and 19 and 0
// held, 1 and 5 are missing, so wood wins. When all is held the numbers are negative and the
// smallest surplus wins: 50 and 6 held give -30 and -1, wood again.
const ResourceTypeResourceAmountEntry* GearUpgradeBuilding::MostMissing(const ResourceTypesAndAmounts& cost) {
    const auto& entries = cost.resourceTypeResourceAmountEntries;
    if (entries.empty()) return nullptr;
    ResourceController* store = ResourceController::Instance();
    auto missing = [store](const ResourceTypeResourceAmountEntry& e) {
        // Without a store nothing counts as held, so the whole price is missing.
        return e.amount - (store ? store->GetResourceAmount(e.resourceType) : 0);
    };
    const ResourceTypeResourceAmountEntry* best = &entries.front();
    int bestMissing = missing(*best);
    for (const auto& e : entries) {
        const int m = missing(e);
        // The >= lets a later entry replace an equal earlier one. The first entry meets itself
        // here, which changes nothing.
        if (m >= bestMissing) {
            bestMissing = m;
            best = &e;
        }
    }
    return best;
}

void GearUpgradeBuilding::UpdateUpgradeBuildingPanel() {
    auto* panel = dynamic_cast<UpgradeBuildingPanelWithImageAndLevelText*>(upgradeBuildingPanel.get());
    if (!upgrade || !upgradeBuildingPanel) return;
    const int level = upgrade->GetCurrentLevel();
    // Shows the level for sale, one above the current: at level 1 it reads "Lvl 2". A panel of
    // another kind skips this heading but still gets its price and offer below.
    if (panel) panel->Initialize(fmt::format("Lvl {}", level + 1), upgrade->GetNextLevelUpgradeSprite());
    const ResourceTypesAndAmounts* cost = upgrade->CalculateUpgradeCost();
    const ResourceTypeResourceAmountEntry* offer = nullptr;
    // The offer follows the scarcest resource alone: with 2 of 10 iron held, the upgrade is asked
    // for its iron offer. A null result leaves the panel without an offer.
    if (cost)
        if (const auto* most = MostMissing(*cost))
            offer = upgrade->GetCurrentLevelResourceOfferByResourceType(most->resourceType);
    upgradeBuildingPanel->UpdatePanel(cost, offer);
}

void WarehouseUpgradeBuilding::UpdateUpgradeBuildingPanel() {
    if (!upgrade || !upgradeBuildingPanel) return;
    if (auto* panel = dynamic_cast<UpgradeBuildingPanelWithDescriptionText*>(upgradeBuildingPanel.get()))
        panel->Initialize(kDescription);
    upgradeBuildingPanel->UpdatePanel(upgrade->CalculateUpgradeCost(), nullptr);
}

// Undoes the activation ShowMaxLevelPanel has just made, so nothing is shown once the last level
// is sold.
void WarehouseUpgradeBuilding::UpdateUpgradeBuildingMaxLevelPanel() {
    if (auto* m = upgradeBuildingMaxLevelPanel.get()) m->SetActive(false);
}
