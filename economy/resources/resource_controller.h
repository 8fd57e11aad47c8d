#pragma once

#include <string>
#include <vector>

#include "economy/resources/resource_records.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"

class ResourceBag;

// The one owner of how much the player has of each resource. Every change refreshes the type's HUD
// slot and writes the whole "ResourceData" record at the end of the frame (at once between frames).
class ResourceController : public engine::Component {
public:
    static constexpr const char* kSaveId = "ResourceData";

    // Settings: the types the store holds with their starting amounts, and the info table.
    std::vector<ResourceTypeResourceAmountEntry> resources;
    std::vector<ResourceTypeResourceInfoEntry> resourceInfos;

    static void Describe(engine::Settings<ResourceController>& s) {
        s.Field("resources", &ResourceController::resources);
        s.Field("resourceInfos", &ResourceController::resourceInfos);
    }

    // The live store, or null.
    static ResourceController* Instance() { return _instance.get(); }

    // Raised on every change with the type and the amount asked for.
    engine::Event<ResourceType, int> ResourceAmountIncreased;
    engine::Event<ResourceType, int> ResourceAmountDecreased;

    // The new amount; 0 and no change for a type the store does not hold.
    int IncreaseResourceAmount(ResourceType resourceType, int amount);
    // Clamps at 0; the new amount; 0 and no change for a type not held.
    int DecreaseResourceAmount(ResourceType resourceType, int amount);
    int GetResourceAmount(ResourceType resourceType) const;
    // The type's settings, null without a row.
    ResourceInfo* GetResourceInfo(ResourceType resourceType) const;
    // (type, amount) for each given type held above 0, in the order given.
    std::vector<ResourceTypeResourceAmountEntry> GetResourceTypeAmountEntryByTypes(
        const std::vector<ResourceType>& types) const;
    // The revive penalty: takes each held type's loss out of the store and lists it (zero losses too).
    std::vector<ResourceTypeResourceAmountEntry> LosePercentageOfAllResource();

    // True when the store holds the type.
    bool IsHeld(ResourceType resourceType) const;
    bool IsDiscovered(ResourceType resourceType) const;
    // Held types in the store's order.
    const std::vector<ResourceType>& HeldTypes() const { return _order; }
    // True when the info row says the type takes bag space.
    bool IsStoredInResourceBag(ResourceType resourceType) const;
    // True when every entry of the cost is held in full.
    bool HoldsAll(const ResourceTypesAndAmounts& cost) const;
    // Takes the cost out of the store, and the bag-space types out of the payer's bag as well (when given).
    void Pay(const ResourceTypesAndAmounts& cost, ResourceBag* payerBag);
    void Pay(ResourceType resourceType, int amount, ResourceBag* payerBag);

    void Awake() override;
    void OnDestroy() override;

private:
    void LoadResourceData();
    void CreateResourcePoolTypesDictionary();
    void CreateResourcesDictionary();
    void UpdateUI(ResourceType resourceType);
    void SortUIHolders(ResourceType resourceType);
    void SaveResourceData();
    ResourceSaveData* Find(ResourceType resourceType);
    const ResourceSaveData* Find(ResourceType resourceType) const;

    static engine::Ref<ResourceController> _instance;
    ResourceControllerSaveData _saveData;
    // Dictionary order of the held types (the HUD and the penalty list follow it).
    std::vector<ResourceType> _order;
    std::vector<std::pair<ResourceType, std::shared_ptr<ResourceInfo>>> _resourceTypeResourceInfoDictionary;
    bool _configurationBroken = false;
};
