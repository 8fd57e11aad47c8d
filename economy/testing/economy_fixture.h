#pragma once

#include <string>
#include <utility>
#include <vector>

#include "economy/areas/interaction_area.h"
#include "economy/bags/resource_bag.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "economy/resources/resource_interface.h"
#include "engine/testing/engine_fixture.h"
#include "framework/events/shared_interfaces.h"
#include "framework/pool/pools.h"
#include "framework/save/save_manager.h"

namespace economytest {

// A price (or a stage's requirement) from its entries.
inline ResourceTypesAndAmounts Cost(std::vector<ResourceTypeResourceAmountEntry> entries) { return {std::move(entries)}; }

// Someone who walks into areas, of a kind the test picks.
class TestAreaUser : public engine::Component, public IInteractionAreaUser, public IMovementController {
public:
    InteractionAreaUserType userType = InteractionAreaUserType::Player;
    bool moving = false;
    static void Describe(engine::Settings<TestAreaUser>& s) { s.Field("userType", &TestAreaUser::userType); }
    InteractionAreaUserType GetInteractionAreaUserType() const override { return userType; }
    bool IsMoving() const override { return moving; }
};

// The HUD's currency row as a journal of calls: "Hide", "Show(Iron,first)", "Text(Iron,3)", "Sort",
// "SortIfChanged(Iron)".
class RecordingCurrencyRow : public engine::Component, public IResourceInterfaceManager, public IResourceCurrencyRow {
public:
    bool hasPanel = true;
    std::vector<std::string> calls;
    static void Describe(engine::Settings<RecordingCurrencyRow>&) {}

    IResourceCurrencyRow* GetCurrencyRow() override { return hasPanel ? this : nullptr; }
    void HideAllResources() override { calls.push_back("Hide"); }
    void ShowDiscoveredResource(ResourceType type, bool firstTime) override;
    void SetCurrencyAmountText(ResourceType type, int amount) override;
    void SortCurrencyAmountHolders() override { calls.push_back("Sort"); }
    void SortCurrencyAmountHoldersIfOrderChanged(ResourceType type) override;
    void OnDestroy() override { ResourceInterface::Unregister(this); }
};

struct CollectorParts {
    engine::GameObject* object = nullptr;
    Collector* collector = nullptr;
    ResourceBag* bag = nullptr;
    TestAreaUser* user = nullptr;
};

// A headless game scene with the save store, the resource store with a small catalogue, and pools of
// pickups for the catalogue's kinds.
class EconomyTest : public engine::testing::EngineTest {
protected:
    ~EconomyTest() override;

    Brindle::SaveManager::SaveManager* MakeSaveStore();
    // Money 50 (not bag-stored), Oxygen, Iron and Wood 0 (bag-stored), all losing 0.25 on revive.
    static std::vector<ResourceTypeResourceAmountEntry> DefaultResources();
    static std::vector<ResourceTypeResourceInfoEntry> DefaultInfos();
    ResourceController* MakeResourceStore(std::vector<ResourceTypeResourceAmountEntry> resources = DefaultResources(),
                                          std::vector<ResourceTypeResourceInfoEntry> infos = DefaultInfos());
    RecordingCurrencyRow* MakeInterface(bool hasPanel = true);
    // A pool of `count` pickups for each kind of the default catalogue (and the visual mover).
    void MakePools(int count = 8);
    // A plain pickup template of a kind: a trigger sphere, a kinematic body, a collection action
    // adding one unit, and the straight-line movement.
    engine::GameObject* MakePickupTemplate(ResourceType type, Brindle::PoolManager::Pools::Types kind, bool bagged);
    // A collector with a bag (capacity 0 or below: none) and an area user of the kind given.
    CollectorParts MakeCollector(const std::string& name, engine::Vector3 position, int bagCapacity = 20,
                                 InteractionAreaUserType userType = InteractionAreaUserType::Player);
    // Everything spawned from a pool and still out, by kind.
    int ActiveCopies(Brindle::PoolManager::Pools::Types kind) const;

    Brindle::SaveManager::SaveManager* saveStore = nullptr;
    ResourceController* resources = nullptr;
};

}  // namespace economytest
