/*
 * Plays whole visits to the upgrade buildings against a real store, bag, panel and event bus. The
 * fixture prepares one upgrade at level 1 with a price list; a test then builds a building around
 * it with MakeBuilding, brings in a stocked player with Enter, and clicks through the panel's own
 * methods. MakeBuilding has to come before Enter, which raises its event on the area made there.
 * Both purchase events write to one journal, so their order can be checked as well as their
 * number.
 */
#include "economy/buildings/upgrade/upgrade_building.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/buildings/upgrade/gear_upgrade_visual_item.h"
#include "interface/panels/upgrade_building/upgrade_building_panel.h"
#include "economy/testing/economy_fixture.h"
#include "economy/transfer/single_resource_transfers.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "progression/quests/quest_kinds.h"
#include "progression/upgrades/game_upgrades_manager.h"

namespace {

using economytest::CollectorParts;
using economytest::Cost;

// Holds the parts the tests share: one upgrade for the whole test, and the area, panels and
// building that the latest MakeBuilding call put in place. Calling it again points these members
// at the new building.
class UpgradeBuildingTest : public economytest::EconomyTest {
protected:
    UpgradeBuildingTest() {
        MakeSaveStore();
        MakeResourceStore();
        MakePools();
        upgrade = std::make_shared<Upgrade>();
        upgrade->upgradeType = UpgradeType::WeaponDamage;
        upgrade->targetId = UpgradeTargetId::Player;
        // Entry i is the price of reaching level i; the game starts at level 1.
        upgrade->upgradeResourceRequirements = {Cost({}), Cost({}), Cost({{ResourceType::Iron, 10}}),
                                                Cost({{ResourceType::Iron, 20}, {ResourceType::Wood, 5}}),
                                                Cost({{ResourceType::Iron, 30}})};
        upgrade->upgradeRewardedResourceOffers = {Cost({}), Cost({}), Cost({{ResourceType::Iron, 4}}),
                                                  Cost({{ResourceType::Iron, 6}, {ResourceType::Wood, 2}})};
        // Created inactive so that the upgrade is in the list before the manager wakes.
        engine::GameObject* go = engine::GameObject::Create("Upgrades", nullptr, false);
        go->AddComponent<GameUpgradesManager>()->allUpgrades.emplace_back(upgrade);
        go->SetActive(true);
        Brindle::EventManager::Get<UpgradeApplied>().AddListener(this, &UpgradeBuildingTest::OnBusUpgradeApplied);
    }
    ~UpgradeBuildingTest() override {
        // The bus outlives the fixture, so the listener has to go before this object does.
        Brindle::EventManager::Get<UpgradeApplied>().RemoveListener(this, &UpgradeBuildingTest::OnBusUpgradeApplied);
    }

    // B is the kind of building and P the panel it expects; a mismatch would still run, but B's
    // cast would fail and the heading would stay empty.
    template <class B, class P>
    B* MakeBuilding(int maxLevel) {
        area = engine::GameObject::Create("Area")->AddComponent<InteractionArea>();
        // Kept inactive while it is put together: the building's Awake looks up the SavableObject
        // and ResourceGiver, and its OnEnable subscribes to the panel and area, so all of them
        // must be in place by SetActive(true).
        engine::GameObject* go = engine::GameObject::Create("UpgradeBuilding", nullptr, false);
        savable = go->AddComponent<SavableObject>();
        go->AddComponent<ResourceGiver>();
        panel = engine::GameObject::Create("Panel", go->transform())->AddComponent<P>();
        maxPanel = engine::GameObject::Create("MaxPanel", go->transform());
        B* b = go->AddComponent<B>();
        b->interactionArea = area;
        b->upgradeBuildingPanel = panel;
        b->upgradeBuildingMaxLevelPanel = maxPanel;
        b->upgrade = engine::AssetRef<Upgrade>(upgrade);
        b->maxLevel = maxLevel;
        go->SetActive(true);
        // Notes the building's own event as "own 2" for level 2, beside the "bus 2" written by the
        // bus listener.
        b->UpgradeApplied.Connect([this](int level, engine::Ref<Collector>) { journal.push_back("own " + std::to_string(level)); });
        building = b;
        return b;
    }

    // Puts the same amounts in the store and in the bag, because a purchase takes from both. The
    // event is raised by hand, so the player need not really walk into the area.
    void Enter(int iron, int wood = 0) {
        player = MakeCollector("Player", {0, 0, 0}, 100);
        resources->IncreaseResourceAmount(ResourceType::Iron, iron);
        player.bag->ChangeCurrentAmount(ResourceType::Iron, iron);
        resources->IncreaseResourceAmount(ResourceType::Wood, wood);
        player.bag->ChangeCurrentAmount(ResourceType::Wood, wood);
        area->InteractionAreaUserEnteredArea.Raise(player.object);
    }

public:
    void OnBusUpgradeApplied(UpgradeTargetId, std::shared_ptr<Upgrade> u) {
        // Reads the level from the upgrade itself, which shows that it was already applied when
        // the bus spoke.
        journal.push_back("bus " + std::to_string(u->GetCurrentLevel()));
    }

protected:
    int Iron() const { return resources->GetResourceAmount(ResourceType::Iron); }
    bool PanelShown() const { return panel->gameObject()->activeSelf(); }
    bool MaxShown() const { return maxPanel->activeSelf(); }

    std::shared_ptr<Upgrade> upgrade;
    InteractionArea* area = nullptr;
    SavableObject* savable = nullptr;
    UpgradeBuildingPanel* panel = nullptr;
    engine::GameObject* maxPanel = nullptr;
    UpgradeBuilding* building = nullptr;
    CollectorParts player;
    std::vector<std::string> journal;
};

// Walks from level 1 to the building's limit of 3 with 100 iron and 10 wood, then tries to go
// further.
TEST_F(UpgradeBuildingTest, SellsEachLevelOnceAndRefusesPastTheLast) {
    MakeBuilding<GearUpgradeBuilding, UpgradeBuildingPanelWithImageAndLevelText>(3);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(MaxShown());
    Enter(100, 10);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(MaxShown());
    auto* gearPanel = static_cast<UpgradeBuildingPanelWithImageAndLevelText*>(panel);
    EXPECT_EQ(gearPanel->LevelLine(), "Lvl 2");
    // Held first, then the price of level 2.
    EXPECT_EQ(panel->CostLine(), "Iron 100/10");

    panel->ClickUpgradeButton();
    EXPECT_EQ(upgrade->GetCurrentLevel(), 2);
    EXPECT_EQ(Iron(), 90);
    EXPECT_EQ(player.bag->GetResourceAmount(ResourceType::Iron), 90) << "the bag pays with the store";
    EXPECT_EQ(gearPanel->LevelLine(), "Lvl 3");
    EXPECT_EQ(journal, std::vector<std::string>({"bus 2", "own 2"})) << "the bus hears it before the building";

    panel->ClickUpgradeButton();
    EXPECT_EQ(upgrade->GetCurrentLevel(), 3);
    // The second level costs 20 iron and 5 wood: 90 - 20 = 70, and 10 - 5 = 5 wood below.
    EXPECT_EQ(Iron(), 70);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Wood), 5);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(MaxShown());

    // A stale click (a panel drawn before, a second tap in the same frame) sells nothing more.
    building->OnUpgradeButtonClicked(Cost({{ResourceType::Iron, 30}}));
    // The 70 iron would cover the 30 asked, so it is the level limit and not the price that
    // refuses.
    EXPECT_EQ(upgrade->GetCurrentLevel(), 3);
    EXPECT_EQ(Iron(), 70);
    // Two sales with two entries each; the refused click added none.
    EXPECT_EQ(journal.size(), 4u);

    area->InteractionAreaUserExitedArea.Raise(player.object);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(MaxShown());
    // Coming back chooses the panel afresh from the level, so the last-level panel returns.
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    EXPECT_TRUE(MaxShown());
}

// Here the upgrade ends at 2 while the building would go on to 5, so the upgrade's limit is the
// one that counts.
TEST_F(UpgradeBuildingTest, TheUpgradesOwnLastLevelEndsTheSaleToo) {
    upgrade->maxLevel = 2;
    MakeBuilding<GearUpgradeBuilding, UpgradeBuildingPanelWithImageAndLevelText>(5);
    Enter(100);
    panel->ClickUpgradeButton();
    EXPECT_EQ(upgrade->GetCurrentLevel(), 2);
    EXPECT_TRUE(MaxShown());
    area->InteractionAreaUserExitedArea.Raise(player.object);
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    EXPECT_TRUE(MaxShown()) << "re-entering does not offer a level the upgrade does not have";
    EXPECT_FALSE(PanelShown());
    // Calls the building directly, past the hidden panel, with a price of 20 that the 90 iron left
    // could pay.
    building->OnUpgradeButtonClicked(Cost({{ResourceType::Iron, 20}}));
    EXPECT_EQ(upgrade->GetCurrentLevel(), 2);
    EXPECT_EQ(Iron(), 90);
}

// The panel is drawn with 12 iron against a price of 10, then 5 are taken behind its back, leaving
// 7.
TEST_F(UpgradeBuildingTest, AffordabilityIsCheckedAgainAtTheClick) {
    MakeBuilding<GearUpgradeBuilding, UpgradeBuildingPanelWithImageAndLevelText>(3);
    Enter(12);
    EXPECT_TRUE(panel->IsUpgradeButtonEnabled());
    resources->DecreaseResourceAmount(ResourceType::Iron, 5);
    // The panel still thinks the price is affordable and lets the click through; the building's
    // own check against the store stops it.
    panel->ClickUpgradeButton();
    EXPECT_EQ(upgrade->GetCurrentLevel(), 1) << "the store no longer holds the price";
    EXPECT_EQ(Iron(), 7) << "nothing is taken";
    EXPECT_FALSE(panel->IsUpgradeButtonEnabled()) << "the panel is drawn again";
    EXPECT_TRUE(journal.empty());
}

TEST_F(UpgradeBuildingTest, TheGearBuildingOffersTheMostMissingResource) {
    struct Case {
        const char* name;
        int iron, wood;
        int ironCost, woodCost;
        ResourceType expected;
    };
    // What is missing, iron then wood, in the order of the cases: 20 and 1; 1 and 5; 5 and 5; 10
    // and 10; -30 and -1; -1 and -55. The larger number wins, and the later entry on a tie. The
    // last two cases show that the rule still picks an entry when the whole price is held.
    for (const Case& c : std::vector<Case>{{"iron short most", 0, 4, 20, 5, ResourceType::Iron},
                                           {"wood short most", 19, 0, 20, 5, ResourceType::Wood},
                                           {"a tie goes to the later entry", 5, 0, 10, 5, ResourceType::Wood},
                                           {"a tie the other way round", 0, 5, 10, 15, ResourceType::Wood},
                                           {"all held: the least surplus", 50, 6, 20, 5, ResourceType::Wood},
                                           {"all held: the least surplus first", 21, 60, 20, 5, ResourceType::Iron}}) {
        // The store carries over from case to case, so each amount is set by its difference: going
        // from 19 iron to 5 adds -14.
        resources->IncreaseResourceAmount(ResourceType::Iron, c.iron - Iron());
        resources->IncreaseResourceAmount(ResourceType::Wood, c.wood - resources->GetResourceAmount(ResourceType::Wood));
        const ResourceTypesAndAmounts cost = Cost({{ResourceType::Iron, c.ironCost}, {ResourceType::Wood, c.woodCost}});
        const ResourceTypeResourceAmountEntry* most = GearUpgradeBuilding::MostMissing(cost);
        ASSERT_NE(most, nullptr) << c.name;
        EXPECT_EQ(most->resourceType, c.expected) << c.name;
    }
    EXPECT_EQ(GearUpgradeBuilding::MostMissing(Cost({})), nullptr);
}

TEST_F(UpgradeBuildingTest, AcceptedOffersPayTheBuyerAndAreRecordedEachTime) {
    MakeBuilding<GearUpgradeBuilding, UpgradeBuildingPanelWithImageAndLevelText>(3);
    auto record = std::make_shared<ObjectSaveData>();
    // Asks for no waiting frames before the load, since the test goes on without stepping the
    // engine.
    record->numOfFramesWaitingBeforeLoad = 0;
    savable->Load(record);
    Enter(2);
    ASSERT_TRUE(panel->CurrentOffer().has_value());
    // At level 1 the next level costs 10 iron and 2 are held, so iron is missing and its offer of
    // 4 is shown.
    EXPECT_EQ(panel->CurrentOffer()->amount, 4);
    panel->AcceptRewardedResourceOffer();
    EXPECT_EQ(Iron(), 6);
    EXPECT_EQ(player.bag->GetResourceAmount(ResourceType::Iron), 6);
    // Accepting again works because the redraw after the first offer set the same one up anew: 2 +
    // 4 = 6, then 6 + 4 = 10, exactly the price.
    panel->AcceptRewardedResourceOffer();
    EXPECT_EQ(Iron(), 10);
    EXPECT_TRUE(panel->IsUpgradeButtonEnabled()) << "the offers made the price";
    // Both entries are 1, since no level was bought between the two offers.
    EXPECT_EQ(building->Record().acceptedResourceOfferLevels, std::vector<int>({1, 1}));
    // Reads the save data itself, not the building's copy, to show that each acceptance was saved.
    auto stored = savable->GetObjectSaveData()->GetValueByKey<UpgradeBuildingSaveData>(UpgradeBuilding::kSaveKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->acceptedResourceOfferLevels, std::vector<int>({1, 1}));

    // The record comes back after a restart; a foreign value under the key starts it empty.
    building->OnLoading(savable->GetObjectSaveData());
    EXPECT_EQ(building->Record().acceptedResourceOfferLevels, std::vector<int>({1, 1}));
    auto foreign = std::make_shared<ObjectSaveData>();
    // A plain number under the building's key: the typed lookup finds no record in it, and the two
    // entries loaded before must not linger.
    foreign->SetGenericValue(UpgradeBuilding::kSaveKey, 3);
    building->OnLoading(foreign);
    EXPECT_TRUE(building->Record().acceptedResourceOfferLevels.empty());
}

// With a limit of 2 a single purchase reaches the end, where this kind switches off the panel that
// the base class has just shown.
TEST_F(UpgradeBuildingTest, TheWarehouseKindShowsItsTextNoOfferAndNothingAtTheEnd) {
    MakeBuilding<WarehouseUpgradeBuilding, UpgradeBuildingPanelWithDescriptionText>(2);
    Enter(100);
    EXPECT_EQ(static_cast<UpgradeBuildingPanelWithDescriptionText*>(panel)->Description(), "+50 Capacity");
    EXPECT_FALSE(panel->CurrentOffer().has_value());
    panel->ClickUpgradeButton();
    EXPECT_EQ(upgrade->GetCurrentLevel(), 2);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(MaxShown()) << "no panel at all at the last level";
}

// Follows a gear from the sale to its arrival, with the default jump of one second and speed of 10
// units a second.
TEST_F(UpgradeBuildingTest, AGearFliesIntoTheBuyerAfterAPurchase) {
    auto* b = MakeBuilding<GearUpgradeBuilding, UpgradeBuildingPanelWithImageAndLevelText>(3);
    // The template stays inactive, so it neither moves nor counts as a flying gear; the creator
    // activates the clone.
    engine::GameObject* prefab = engine::GameObject::Create("GearTemplate", nullptr, false);
    auto* renderer = prefab->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterials({engine::AssetRef<engine::Material>(std::make_shared<engine::Material>())});
    auto* look = prefab->AddComponent<GearUpgradeVisualItem>();
    look->meshRenderer = renderer;
    auto colours = std::make_shared<LevelUpgradeColorsData>();
    colours->upgradeColorsByLevel = {LevelUpgradeColors{{engine::Color{1, 0, 0, 1}}}};
    look->levelUpgradeColorsData = engine::AssetRef<LevelUpgradeColorsData>(colours);
    // Switched off while the creator is added, so the creator wakes and subscribes with its prefab
    // already set. Switching on again also hides the panels, which is why Enter comes afterwards.
    b->gameObject()->SetActive(false);
    auto* creator = b->gameObject()->AddComponent<GearUpgradeVisualItemCreator>();
    creator->upgradeVisualItemPrefab = prefab;
    b->gameObject()->SetActive(true);
    Enter(100);
    // Moves the buyer four units away, so that the gear has a way to fly after its jump.
    player.object->transform()->SetPosition({4, 0, 0});
    panel->ClickUpgradeButton();
    // Counts active gears, which leaves out the template carrying the same component.
    auto gears = [] {
        int n = 0;
        for (auto* item : engine::Engine::Current().FindObjectsOfType<GearUpgradeVisualItem>())
            if (item->gameObject()->activeInHierarchy()) ++n;
        return n;
    };
    EXPECT_EQ(gears(), 1);
    for (auto* item : engine::Engine::Current().FindObjectsOfType<GearUpgradeVisualItem>()) {
        if (!item->gameObject()->activeInHierarchy()) continue;
        auto* r = item->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->materials().front()->color(), (engine::Color{1, 0, 0, 1}))
            << "level 2 is past the one-row table: it wears the last row";
    }
    // Halfway through the jump the gear cannot have started its flight yet.
    RunSeconds(0.5f);
    EXPECT_EQ(gears(), 1) << "still jumping";
    // By now 2.5 seconds have passed: one for the jump and about 0.4 for the four units, with time
    // to spare.
    RunSeconds(2.0f);
    EXPECT_EQ(gears(), 0) << "it reached the buyer and went";
}

// Buys levels 2 and 3 in each case and checks the quest after both. A quest for level 2 is met by
// the first purchase and stays at 1 after the second; one for level 3 waits for the second; one
// for level 5 gets nothing from a building that stops at 3.
TEST_F(UpgradeBuildingTest, PurchasesCountForTheQuestOfTheirLevel) {
    struct Case {
        const char* name;
        UpgradeTargetId target;  // a target of its own starts at level 1
        int questLevel;
        std::vector<int> progressAfterEachPurchase;
    };
    for (const Case& c : std::vector<Case>{{"the second level", UpgradeTargetId::Player, 2, {1, 1}},
                                           {"the third level", UpgradeTargetId::Pickaxe, 3, {0, 1}},
                                           {"a level never sold here", UpgradeTargetId::LaserGun, 5, {0, 0}}}) {
        SCOPED_TRACE(c.name);
        upgrade->targetId = c.target;
        // All cases share one Upgrade object, so this makes sure that the change of target really
        // brought it back to level 1.
        ASSERT_EQ(upgrade->GetCurrentLevel(), 1);
        MakeBuilding<WarehouseUpgradeBuilding, UpgradeBuildingPanelWithDescriptionText>(3);
        // Inactive until its building and level are set, so the quest starts with both known.
        engine::GameObject* q = engine::GameObject::Create("Upgrade Quest", nullptr, false);
        auto* quest = q->AddComponent<ApplyUpgradeQuest>();
        quest->upgradeBuilding = building->gameObject();
        quest->level = c.questLevel;
        q->SetActive(true);
        // Enough for both purchases of a case, which take 30 iron and 5 wood together.
        Enter(100, 10);
        for (int expected : c.progressAfterEachPurchase) {
            panel->ClickUpgradeButton();
            EXPECT_EQ(quest->QuestSaveData()->progress, expected);
        }
        area->InteractionAreaUserExitedArea.Raise(player.object);

        // The quest's pan opens the panel over the building and closes it again.
        IQuestUpgradeBuilding* shown = building->gameObject()->GetComponent<IQuestUpgradeBuilding>();
        ASSERT_EQ(shown, static_cast<IQuestUpgradeBuilding*>(building));
        // The last level is already sold here, yet the panel opens: this call shows it whatever
        // the level.
        shown->ShowUpgradeBuildingPanel(true);
        EXPECT_TRUE(PanelShown());
        shown->ShowUpgradeBuildingPanel(false);
        EXPECT_FALSE(PanelShown());
        // Clears the quest and the building away, then runs a step, so that neither takes part in
        // the next case.
        engine::Destroy(q);
        engine::Destroy(building->gameObject());
        Step();
    }
}

}  // namespace
