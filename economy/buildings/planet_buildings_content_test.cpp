// Planet 1's buildings behind their pads, played as the game scene opens them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/citizens/citizen.h"
#include "actors/player/player.h"
#include "economy/bags/resource_bag.h"
#include "economy/buildings/dna/dna_building.h"
#include "economy/buildings/dna/dna_building_resource_gather_controller.h"
#include "economy/buildings/resource_converter/resource_conversion_controller.h"
#include "economy/buildings/resource_converter/resource_converter_machine.h"
#include "economy/buildings/upgrade/upgrade_building.h"
#include "economy/buildings/upgrade/upgrade_building_panel.h"
#include "economy/buildings/warehouse/warehouse.h"
#include "economy/buildings/warehouse/warehouse_box.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "economy/transfer/single_resource_transfers.h"
#include "engine/content/content_library.h"
#include "engine/content/scene_manager.h"
#include "engine/testing/pointer_script.h"
#include "engine/testing/source_content.h"
#include "engine/ui/button.h"
#include "framework/save/save_manager.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "world/flow/game_manager.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/testing/world_fixture.h"
#include "world/unlock/unlock_area.h"
#include "world/unlock/unlock_areas_controller.h"

namespace {

// Plays the real scene from the source content, so these tests cover how the content is wired as
// well as the code. Helpers open the planet, pay pads and tap panels.
class PlanetBuildingsContentTest : public world::testing::WorldTest {
protected:
    PlanetBuildingsContentTest() {
        engine::ContentLibrary::Current().SetRoot(engine::testing::SourceContentRoot());
        // Registered before a planet is opened, because a restored building spawns its citizens
        // while the scene starts up.
        Brindle::EventManager::Get<CitizenSpawned>().AddListener(this, &PlanetBuildingsContentTest::OnCitizenSpawned);
    }
    ~PlanetBuildingsContentTest() override {
        // The listener is bound to this fixture, so it must be gone before the fixture is.
        Brindle::EventManager::Get<CitizenSpawned>().RemoveListener(this, &PlanetBuildingsContentTest::OnCitizenSpawned);
    }

public:
    void OnCitizenSpawned(engine::Ref<DnaBuilding>, engine::Ref<Citizen> citizen) { spawned.push_back(citizen.get()); }

protected:
    // Loads the scene, waits up to 6 seconds for the level transition to complete, and gives the
    // scene one more second to settle. Failures are recorded with EXPECT, since ASSERT cannot be
    // used in a function that returns a value; callers therefore check the result for null.
    Planet* OpenPlanetOne() {
        EXPECT_TRUE(engine::SceneManager::LoadScene(2));
        world::testing::TransitionJournal journal;
        EXPECT_TRUE(StepUntil([&] { return journal.Count("LevelTransitionCompleted") == 1; }, 6.0f));
        RunSeconds(1.0f);
        return LevelManager::Instance()->CurrentPlanet();
    }
    // Finds a pad by its object's name, inactive pads included, because pads may still be hidden
    // when a test asks for them. Returns null when no name matches.
    static UnlockArea* Pad(Planet* planet, const std::string& name) {
        for (UnlockArea* pad : planet->GetComponentsInChildren<UnlockArea>(true))
            if (pad->gameObject()->name() == name) return pad;
        return nullptr;
    }
    // Looked up at each call and not kept, because the restart test destroys everything and opens
    // the planet again.
    static engine::GameObject* Player() { return GameManager::Instance()->GetPlayer()->gameObject(); }
    // Into the store, and into the bag for what the bag carries.
    static void Give(ResourceType type, int amount) {
        ResourceController* store = ResourceController::Instance();
        store->IncreaseResourceAmount(type, amount);
        const ResourceInfo* info = store->GetResourceInfo(type);
        // A type without an info entry, or one not kept in the bag, goes to the store alone.
        if (info && info->storedInResourceBag)
            Player()->GetComponent<Collector>()->resourceBag->ChangeCurrentAmount(type, amount);
    }
    // Pays a pad as a player standing on it would, once the orientation has shown the pads.
    bool Open(UnlockArea* pad) {
        // Hidden pads are shown first. The lookup includes inactive objects and skips this step if
        // the planet has no such controller.
        if (auto* pads = LevelManager::Instance()->CurrentPlanet()->GetComponentInChildren<UnlockAreasController>(true))
            pads->ActivateAllUnlockAreas(true);
        // Gives exactly the price of each requirement, on top of whatever the player already
        // holds.
        for (const auto& r : pad->areaRequirements) Give(r.resourceType, r.price);
        pad->interactionArea->InteractionAreaUserEnteredArea.Raise(Player());
        // Payment runs over several steps, so the pad gets up to 15 seconds. On a timeout the
        // result is false and the caller's ASSERT ends the test.
        const bool done = StepUntil([&] { return pad->IsUnlocked(); }, 15.0f);
        // Lets the opened building finish growing, since its scale is checked afterwards.
        RunSeconds(1.0f);
        return done;
    }
    // What a tap on a panel's buy button does.
    static void Tap(UpgradeBuildingPanel* panel) {
        // A failed ASSERT leaves only this helper, not the test that called it, so callers check
        // the outcome of the tap themselves.
        ASSERT_TRUE(panel->upgradeButton);
        ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
        panel->upgradeButton->onClick.Raise();
    }

    std::vector<Citizen*> spawned;
};

TEST_F(PlanetBuildingsContentTest, EveryPadOpensItsBuilding) {
    Planet* planet = OpenPlanetOne();
    ASSERT_NE(planet, nullptr);
    struct Case {
        const char* pad;
        std::function<engine::Component*(Planet*)> building;
    };
    // Takes a typed null pointer merely to name the component type; the pointer is never read. The
    // function it returns gives the first component of that type under the planet, inactive ones
    // included, or null.
    auto find = [](auto* t) {
        return [](Planet* p) -> engine::Component* {
            for (auto* c : p->GetComponentsInChildren<std::remove_pointer_t<decltype(t)>>(true)) return c;
            return nullptr;
        };
    };
    // The warehouse pad appears twice because it opens two things, the warehouse and its box. By
    // the second row it has been paid, so the loop skips the payment and checks the box alone.
    const std::vector<Case> cases = {{"Upgrade Building Pad", find(static_cast<GearUpgradeBuilding*>(nullptr))},
                                     {"DNA Building Pad", find(static_cast<DnaBuilding*>(nullptr))},
                                     {"Converter Pad", find(static_cast<ResourceConverterMachine*>(nullptr))},
                                     {"Warehouse Pad", find(static_cast<Warehouse*>(nullptr))},
                                     {"Warehouse Pad", find(static_cast<WarehouseBox*>(nullptr))},
                                     {"Warehouse Upgrade Pad", find(static_cast<WarehouseUpgradeBuilding*>(nullptr))}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pad);
        engine::Component* building = c.building(planet);
        ASSERT_NE(building, nullptr);
        UnlockArea* pad = Pad(planet, c.pad);
        ASSERT_NE(pad, nullptr);
        // Compared with the pad's state and not with false, so that the check also holds for a pad
        // that is already open.
        EXPECT_EQ(building->gameObject()->activeInHierarchy(), pad->IsUnlocked()) << "shut until its pad is paid";
        if (!pad->IsUnlocked()) {
            ASSERT_TRUE(Open(pad));
        }
        EXPECT_TRUE(building->gameObject()->activeInHierarchy());
        EXPECT_NEAR(building->transform()->localScale().x, 1.0f, 1e-4f) << "grown to its size";
    }
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Messages(engine::LogLevel::Error).front();
}

TEST_F(PlanetBuildingsContentTest, TheGearBuildingSellsThePickaxeLevelTheCrystalsNeed) {
    Planet* planet = OpenPlanetOne();
    ASSERT_NE(planet, nullptr);
    ASSERT_TRUE(Open(Pad(planet, "Upgrade Building Pad")));
    auto* gear = planet->GetComponentInChildren<GearUpgradeBuilding>(true);
    ASSERT_NE(gear, nullptr);
    // Remembered before the purchase, so the test asks for one level more and does not depend on
    // the starting level.
    const int level = gear->upgrade->GetCurrentLevel();
    // Given before the player walks in, so that the panel is drawn with these amounts already in
    // the store.
    Give(ResourceType::Money, 25);
    Give(ResourceType::Wood, 10);
    // Walk into its area and tap the panel's button on the screen, as a player does.
    const engine::Vector3 spot = gear->interactionArea->transform()->position();
    // Takes only x and z from the area and keeps the player at height zero. Entry is detected by
    // the game itself here, not raised by the test.
    Player()->transform()->SetPosition({spot.x, 0.0f, spot.z});
    ASSERT_TRUE(StepUntil([&] { return gear->upgradeBuildingPanel->gameObject()->activeInHierarchy(); }, 2.0f));
    RunSeconds(2.0f);  // the camera catches up
    // A pointer click on the screen, unlike Tap, which raises the button's event directly. The
    // wait above matters because the button's place on the screen moves with the camera.
    ASSERT_TRUE(engine::testing::PointerScript().Click(gear->upgradeBuildingPanel->upgradeButton->gameObject()));
    EXPECT_EQ(gear->upgrade->GetCurrentLevel(), level + 1);
    EXPECT_EQ(gear->upgrade->upgradeType, UpgradeType::WeaponDamage);
    EXPECT_EQ(gear->upgrade->targetId, UpgradeTargetId::Pickaxe);
}

TEST_F(PlanetBuildingsContentTest, TheDnaBuildingBreedsAHelperAndKeepsItAcrossARestart) {
    Planet* planet = OpenPlanetOne();
    ASSERT_NE(planet, nullptr);
    // The orientation keeps saving off until the sell pad's first payment.
    Brindle::SaveManager::SaveManager::Instance()->SetCanSave(true);
    ASSERT_TRUE(Open(Pad(planet, "DNA Building Pad")));
    auto* dna = planet->GetComponentInChildren<DnaBuilding>(true);
    ASSERT_NE(dna, nullptr);
    auto* pay = dna->GetComponent<DnaBuildingResourceGatherController>();
    ASSERT_NE(pay, nullptr);
    // The test pays for two helpers, so it reads the costs at index 0 and 1.
    ASSERT_GE(pay->CountOfNeededResources(), 2);
    for (const auto& e : pay->resourcesNeeded[0].resourceTypeResourceAmountEntries) Give(e.resourceType, e.amount);
    pay->interactionArea->InteractionAreaUserEnteredArea.Raise(Player());
    ASSERT_TRUE(pay->IsPanelShown());
    Tap(pay->dnaBuildingPanel.get());
    ASSERT_TRUE(dna->IsCreatingCitizen());

    // The countdown, then the tank's own animation opens it, lets the helper out and closes again.
    ASSERT_TRUE(StepUntil([&] { return !dna->IsCreationActive(); }, dna->requiredTimeToCreateCitizen + 1.0f));
    EXPECT_TRUE(spawned.empty());
    // No event is sent by hand: the creation can end only if the real clip carries its events and
    // they reach the building.
    ASSERT_TRUE(StepUntil([&] { return !dna->IsCreatingCitizen(); }, 10.0f));
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_LT(engine::Vector3::Distance(spawned[0]->transform()->position(),
                                        dna->citizenDestinationTransform->position()),
              0.05f)
        << "the helper stands where it walked out to";
    EXPECT_TRUE(pay->IsPanelShown()) << "the player still inside is offered the next helper";

    // Pay the second and quit while it grows.
    for (const auto& e : pay->resourcesNeeded[1].resourceTypeResourceAmountEntries) Give(e.resourceType, e.amount);
    // The panel was drawn when the tank closed, before the second price was given, so it is drawn
    // again with the new amounts before the tap.
    pay->dnaBuildingPanel->UpdatePanel(&pay->resourcesNeeded[1], nullptr);
    Tap(pay->dnaBuildingPanel.get());
    ASSERT_TRUE(dna->IsCreatingCitizen());
    RunSeconds(1.0f);
    // Focus is lost before everything is destroyed, as when a player leaves the game, and is given
    // back before the planet is opened again.
    engine().SetApplicationFocus(false);
    Step();
    // Quit: everything goes but what was stored.
    engine().DestroyAll();
    Step();
    engine().SetApplicationFocus(true);

    // The old citizens are destroyed, so their pointers are dropped; from here the list holds only
    // what the restart spawns.
    spawned.clear();
    planet = OpenPlanetOne();
    ASSERT_NE(planet, nullptr);
    // Shows the pads as Open does, but pays nothing, so the building can be active only because
    // its unlocking was stored.
    planet->GetComponentInChildren<UnlockAreasController>(true)->ActivateAllUnlockAreas(true);
    RunSeconds(1.0f);
    dna = planet->GetComponentInChildren<DnaBuilding>(true);
    ASSERT_NE(dna, nullptr);
    EXPECT_TRUE(dna->gameObject()->activeInHierarchy()) << "its pad stays paid";
    EXPECT_EQ(spawned.size(), 2u) << "both paid helpers stand around the building at once";
    // One helper had walked out and one was still growing; both payments count, so the index is 2.
    EXPECT_EQ(dna->GetComponent<DnaBuildingResourceGatherController>()->CurrentIndex(), 2);
    EXPECT_FALSE(dna->IsCreatingCitizen());
}

TEST_F(PlanetBuildingsContentTest, TheConverterTurnsTheWoodItIsFedIntoPlanksOnItsPile) {
    Planet* planet = OpenPlanetOne();
    ASSERT_NE(planet, nullptr);
    ASSERT_TRUE(Open(Pad(planet, "Converter Pad")));
    auto* machine = planet->GetComponentInChildren<ResourceConverterMachine>(true);
    ASSERT_NE(machine, nullptr);
    // The types are checked first because the rest of the test feeds wood and looks for planks.
    ASSERT_EQ(machine->fromResourceType, ResourceType::Wood);
    ASSERT_EQ(machine->toResourceType, ResourceType::WoodPlank);
    auto* feed = machine->GetComponent<ResourceConversionController>();
    auto* pile = machine->GetComponent<SingleResourceCollectionController>();
    ASSERT_NE(feed, nullptr);
    ASSERT_NE(pile, nullptr);
    Give(ResourceType::Wood, 12);
    feed->interactionAreaForResourceGather->InteractionAreaUserEnteredArea.Raise(Player());
    ASSERT_TRUE(StepUntil([&] { return machine->ResourceAmountToBeConverting() > 0; }, 10.0f)) << "the wood goes in";
    // The player stays inside three seconds longer so that more wood is fed, then leaves, which
    // ends the feeding.
    RunSeconds(3.0f);
    feed->interactionAreaForResourceGather->InteractionAreaUserExitedArea.Raise(Player());
    // Allows two conversion periods and two seconds more, taken from the machine's own setting and
    // not from a fixed time.
    ASSERT_TRUE(StepUntil([&] { return pile->CurrentAmount() > 0; }, 2.0f * machine->conversionFrequency + 2.0f))
        << "a period later a plank lies on the pile";
    // Counted before the player steps up to the pile. More planks may be finished while it is
    // being emptied, which is why the checks below ask for at least this many.
    const int planks = pile->CurrentAmount();
    pile->collectionArea->InteractionAreaUserEnteredArea.Raise(Player());
    ASSERT_TRUE(StepUntil([&] { return ResourceController::Instance()->GetResourceAmount(ResourceType::WoodPlank) >= planks; },
                          5.0f));
    EXPECT_GE(Player()->GetComponent<Collector>()->resourceBag->GetResourceAmount(ResourceType::WoodPlank), planks)
        << "the planks ride in the bag to the sell building";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Messages(engine::LogLevel::Error).front();
}

TEST_F(PlanetBuildingsContentTest, ThePlayerTakesWhatTheWarehouseHoldsAndABoxStandsReady) {
    Planet* planet = OpenPlanetOne();
    ASSERT_NE(planet, nullptr);
    ASSERT_TRUE(Open(Pad(planet, "Warehouse Pad")));
    auto* warehouse = planet->GetComponentInChildren<Warehouse>(true);
    ASSERT_NE(warehouse, nullptr);
    auto* box = planet->GetComponentInChildren<WarehouseBox>(true);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsAvailable()) << "an empty box on the ground takes citizens' loads";
    // What a drone brought in.
    warehouse->ResourceBag()->ChangeCurrentAmount(ResourceType::Iron, 4);
    ResourceBag* playerBag = Player()->GetComponent<Collector>()->resourceBag.get();
    // The player may already hold iron, so both amounts are noted first and the checks look at the
    // gain of 4.
    const int heldBefore = ResourceController::Instance()->GetResourceAmount(ResourceType::Iron);
    const int bagBefore = playerBag->GetResourceAmount(ResourceType::Iron);
    auto* takeOut = warehouse->GetComponent<WarehouseResourceCollectController>();
    ASSERT_NE(takeOut, nullptr);
    const engine::Vector3 spot = takeOut->playerInteractionArea->transform()->position();
    // The player is moved into the area, so this also covers the game's own detection of the
    // entry.
    Player()->transform()->SetPosition({spot.x, 0.0f, spot.z});
    ASSERT_TRUE(StepUntil([&] { return warehouse->ResourceBag()->CurrentAmount() == 0; }, 5.0f));
    // The warehouse bag may be empty before the last units have reached the player, so the store
    // and the player's bag are read a second later.
    RunSeconds(1.0f);
    EXPECT_GE(ResourceController::Instance()->GetResourceAmount(ResourceType::Iron), heldBefore + 4);
    EXPECT_GE(playerBag->GetResourceAmount(ResourceType::Iron), bagBefore + 4);
}

}  // namespace
