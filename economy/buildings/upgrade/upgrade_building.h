#pragma once

#include <memory>
#include <vector>

#include "economy/buildings/building.h"
#include "economy/resources/resource_records.h"
#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"
#include "progression/quests/quest_sources.h"
#include "progression/upgrades/upgrade.h"

class Collector;
class InteractionArea;
class ObjectSaveData;
class ResourceGiver;
class SavableObject;
class UpgradeBuildingPanel;

// What of an upgrade building survives a restart, stored whole under "upgradeBuildingSaveData".
struct UpgradeBuildingSaveData {
    // The upgrade's level at each accepted rewarded offer, in order.
    std::vector<int> acceptedResourceOfferLevels;

    static void Describe(engine::Settings<UpgradeBuildingSaveData>& s) {
        s.Field("acceptedResourceOfferLevels", &UpgradeBuildingSaveData::acceptedResourceOfferLevels);
    }
    friend bool operator==(const UpgradeBuildingSaveData&, const UpgradeBuildingSaveData&) = default;
};

// A building that sells the next level of one upgrade for resources, up to its last level.
class UpgradeBuilding : public Building, public IQuestUpgradeBuilding {
public:
    static constexpr const char* kSaveKey = "upgradeBuildingSaveData";

    engine::Ref<InteractionArea> interactionArea;
    engine::Ref<UpgradeBuildingPanel> upgradeBuildingPanel;
    engine::Ref<engine::GameObject> upgradeBuildingMaxLevelPanel;
    engine::AssetRef<Upgrade> upgrade;
    int maxLevel = 0;

    static void Describe(engine::Settings<UpgradeBuilding>& s);

    UpgradeBuilding() { buildingId = ::BuildingId::Upgrade; }

    // UpgradeApplied (after each purchase, with the new level and the buyer) comes with the quest side.

    virtual void UpdateUpgradeBuildingPanel() = 0;
    virtual void UpdateUpgradeBuildingMaxLevelPanel() = 0;

    void ShowUpgradeBuildingPanel(bool show) override;
    // Whether no further level is sold here: this building's last level or the upgrade's own.
    bool IsLastLevelReached() const;
    const UpgradeBuildingSaveData& Record() const { return *_saveData; }
    void Save();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void OnLoading(std::shared_ptr<ObjectSaveData> data);
    void OnUpgradeButtonClicked(ResourceTypesAndAmounts cost);
    void OnRewardedResourceOfferButtonClicked(ResourceTypeResourceAmountEntry offer);

protected:
    void OnUserEntered(engine::GameObject* user);
    void OnUserExited(engine::GameObject* user);
    void ShowMaxLevelPanel();
    void HidePanels();

    engine::Ref<Collector> _collector;
    engine::Ref<SavableObject> _savableObject;
    engine::Ref<ResourceGiver> _resourceGiver;
    std::shared_ptr<UpgradeBuildingSaveData> _saveData = std::make_shared<UpgradeBuildingSaveData>();
};

// Sells gear levels: shows the next level's picture and number and offers the most-missing resource
// for a rewarded ad.
class GearUpgradeBuilding : public UpgradeBuilding {
public:
    static void Describe(engine::Settings<GearUpgradeBuilding>& s) { s.Inherit<UpgradeBuilding>(); }

    // The cost entry whose missing amount is largest; the later one on a tie. Null for an empty cost.
    static const ResourceTypeResourceAmountEntry* MostMissing(const ResourceTypesAndAmounts& cost);

    void UpdateUpgradeBuildingPanel() override;
    void UpdateUpgradeBuildingMaxLevelPanel() override {}
};

// Sells warehouse capacity: a fixed description, no rewarded offer, no panel at the last level.
class WarehouseUpgradeBuilding : public UpgradeBuilding {
public:
    static constexpr const char* kDescription = "+50 Capacity";

    static void Describe(engine::Settings<WarehouseUpgradeBuilding>& s) { s.Inherit<UpgradeBuilding>(); }

    void UpdateUpgradeBuildingPanel() override;
    void UpdateUpgradeBuildingMaxLevelPanel() override;
};
