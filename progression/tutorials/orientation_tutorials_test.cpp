/*
 * These tests drive the orientation steps by raising the events their steps listen to, so nobody
 * has to walk, collect or pay. The chain tests open planet 1 through the world fixture, build the
 * chain from a sell step and an upgrade step, and then compare the raw preference strings with
 * what the save store returns. That shows the span in which writes are dropped, from the chain's
 * start to the first sell payment. The oxygen and pump tests need no planet: they wire one step to
 * a provider or a tank and count how often it reports completion.
 */
#include "progression/tutorials/orientation_tutorials.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/storage/preferences.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/save/save_manager.h"
#include "economy/buildings/buildings_controller.h"
#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "economy/buildings/pump_machine/pump_machine_building_tank_controller.h"
#include "economy/collectables/collectable.h"
#include "economy/providers/continuous_resource_provider.h"
#include "progression/tutorials/tutorial_manager.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/testing/world_fixture.h"
#include "world/unlock/unlock_area.h"
#include "world/unlock/unlock_areas_controller.h"

namespace {

// A record with a single number, written at chosen moments. Whether the number comes back tells if
// saving was on at that moment.
struct Probe {
    int value = 0;
    static void Describe(engine::Settings<Probe>& s) { s.Field("value", &Probe::value); }
};
ENGINE_REGISTER_RECORD(Probe, "OrientationTest.Probe");

constexpr const char* kProbeKey = "OrientationProbe";

// Tests call OpenPlanetOne first and MakeChain second, because the chain's start acts on the
// planet that is already open. Records that should exist beforehand are written between the two
// calls.
class OrientationTutorialChainTest : public world::testing::WorldTest {
protected:
    // Planet 1 with its loose oxygen, deposits, trees and the two pads the orientation uses.
    void OpenPlanetOne(bool sellPadUnlocked = false) {
        // The holders and pads are put on the template before MakePlanetLevelManager opens the
        // planet. From then on the tests work with CurrentPlanet and look the pads up there, not
        // through the objects made here.
        Planet* t = PlanetTemplate(1);
        engine::GameObject* oxygens = engine::GameObject::Create("Oxygens", t->transform());
        engine::GameObject* providers = engine::GameObject::Create("Providers", t->transform());
        engine::GameObject* trees = engine::GameObject::Create("Trees", t->transform());
        t->oxygensHolder = oxygens;
        t->resourceProvidersHolder = providers;
        t->treesHolder = trees;
        engine::GameObject* padsObject = engine::GameObject::Create("Pads", t->transform());
        auto* pads = padsObject->AddComponent<UnlockAreasController>();
        // Each entry object is what the controller files under the id, and the UnlockArea sits one
        // level lower, on the child named Pad. Pad() and PadShown() rely on these two levels.
        for (UnlockAreaId id : {UnlockAreaId::ResourceSellBuildingUnlockArea, UnlockAreaId::UpgradeBuildingUnlockArea}) {
            engine::GameObject* entry = engine::GameObject::Create(std::string(engine::EnumName(id)), padsObject->transform());
            engine::GameObject::Create("Pad", entry->transform())->AddComponent<UnlockArea>()->areaId = id;
            pads->unlockAreaEntries.push_back({id, entry});
        }
        MakeWorldServices();
        store = Brindle::SaveManager::SaveManager::Instance();
        tutorials = engine::GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
        MakePlanetLevelManager({1});
        // ASSERT_TRUE may only stand in a function that returns void, so the helper hands its
        // results over through the fixture's fields.
        ASSERT_TRUE(StepUntil([] { return LevelManager::Instance()->CurrentPlanet() != nullptr; }, 5.0f));
        planet = LevelManager::Instance()->CurrentPlanet();
        sellPad = Pad(UnlockAreaId::ResourceSellBuildingUnlockArea);
        upgradePad = Pad(UnlockAreaId::UpgradeBuildingUnlockArea);
        // This runs before MakeChain, so the chain and its sell step meet a pad that is open from
        // the outset.
        if (sellPadUnlocked) sellPad->CheckUnlocked();
    }
    UnlockArea* Pad(UnlockAreaId id) const {
        auto* pads = planet->gameObject()->GetComponentInChildren<UnlockAreasController>(true);
        return pads->GetUnlockAreaById(id)->GetComponentInChildren<UnlockArea>(true);
    }
    // Reads the entry's own active flag. The entry is what gets shown or hidden, while the pad
    // below it keeps its own flag.
    bool PadShown(UnlockAreaId id) const {
        auto* pads = planet->gameObject()->GetComponentInChildren<UnlockAreasController>(true);
        return pads->GetUnlockAreaById(id)->activeSelf();
    }
    // The orientation as content holds it: the sell step, then the upgrade step.
    void MakeChain() {
        // Created inactive so that the chain id, the steps and their flags are in place before
        // SetActive lets the chain start.
        engine::GameObject* go = engine::GameObject::Create("Orientation", nullptr, false);
        chain = go->AddComponent<OrientationTutorialChain>();
        chain->tutorialChainId = TutorialID::Orientation;
        sell = engine::GameObject::Create("Sell", go->transform())->AddComponent<UnlockResourceSellBuildingTutorial>();
        upgrade = engine::GameObject::Create("Upgrade", go->transform())->AddComponent<UnlockUpgradeBuildingTutorial>();
        // The order of this list is the order of play: index 0 is the sell step and index 1 the
        // upgrade step. Both carry the chain's own id, so a recorded Orientation stands for the
        // whole chain.
        for (Tutorial* t : std::initializer_list<Tutorial*>{sell, upgrade}) {
            t->isTutorialChainTutorial = true;
            t->tutorialID = TutorialID::Orientation;
            chain->tutorials.emplace_back(t);
        }
        go->SetActive(true);
        // Gives the chain's start time to run before a test looks at the planet.
        Step(2);
    }
    void WriteProbe(int value) {
        auto p = std::make_shared<Probe>();
        p->value = value;
        store->SaveData(kProbeKey, p);
    }
    // Reads Preferences directly instead of asking the store, so a comparison covers what is
    // really kept. A missing key yields a marker text, so a key that newly appears also counts as
    // a change.
    std::vector<std::string> Stored() const {
        std::vector<std::string> out;
        for (const char* key : {kProbeKey, TutorialManager::kCompletedTutorialsKey, TutorialManager::kStartedTutorialsKey})
            out.push_back(engine::Preferences::HasKey(key) ? engine::Preferences::GetString(key) : "<none>");
        return out;
    }

    Brindle::SaveManager::SaveManager* store = nullptr;
    TutorialManager* tutorials = nullptr;
    Planet* planet = nullptr;
    UnlockArea* sellPad = nullptr;
    UnlockArea* upgradePad = nullptr;
    OrientationTutorialChain* chain = nullptr;
    UnlockResourceSellBuildingTutorial* sell = nullptr;
    UnlockUpgradeBuildingTutorial* upgrade = nullptr;
};

// Follows one whole run: strip the planet, hold back saving, pay the sell pad, pay the upgrade
// pad, restore the planet.
TEST_F(OrientationTutorialChainTest, FreshPlanetIsStrippedAndNothingIsSavedUntilTheFirstSellPayment) {
    OpenPlanetOne();
    WriteProbe(1);
    // Taken after probe 1 is stored and before the chain exists, so it holds the last state that
    // may survive until the payment.
    const std::vector<std::string> before = Stored();
    MakeChain();
    // The oxygen holder stays active and is only moved up to a height of 1000, whereas the
    // providers and trees are switched off. Restoring therefore means moving the one back to 0 and
    // switching the others on.
    EXPECT_NEAR(planet->OxygensHolder()->transform()->position().y, 1000.0f, 1e-3f);
    EXPECT_FALSE(planet->ResourceProvidersHolder()->activeSelf());
    EXPECT_FALSE(planet->TreesHolder()->activeSelf());
    EXPECT_FALSE(PadShown(UnlockAreaId::UpgradeBuildingUnlockArea));

    sell->ActivateTutorial();
    EXPECT_TRUE(PadShown(UnlockAreaId::ResourceSellBuildingUnlockArea));
    WriteProbe(2);
    tutorials->Save();
    // Neither the probe value 2 nor the manager's own Save may have reached the preferences.
    EXPECT_EQ(Stored(), before);

    sellPad->ResourceGathered.Raise(1, 9);
    // The value is 1, not 2: a write made while saving is off is dropped and does not turn up
    // later when saving comes back. Only the next write, 3, is kept.
    EXPECT_EQ(store->LoadSaveData<Probe>(kProbeKey)->value, 1);
    WriteProbe(3);
    EXPECT_EQ(store->LoadSaveData<Probe>(kProbeKey)->value, 3);
    EXPECT_TRUE(PadShown(UnlockAreaId::UpgradeBuildingUnlockArea)) << "the last step's pad must stand to be paid";

    // The upgrade pad's first payment ends the chain: the planet comes back and the id is stored.
    engine::Ref<OrientationTutorialChain> alive(chain);
    upgradePad->ResourceGathered.Raise(1, 4);
    // The chain's removal is checked one step after the payment, through the weak reference taken
    // beforehand.
    Step();
    EXPECT_FALSE(alive);
    EXPECT_NEAR(planet->OxygensHolder()->transform()->position().y, 0.0f, 1e-3f);
    EXPECT_TRUE(planet->ResourceProvidersHolder()->activeSelf());
    EXPECT_TRUE(planet->TreesHolder()->activeSelf());
    EXPECT_TRUE(PadShown(UnlockAreaId::UpgradeBuildingUnlockArea));
    // Two steps with the same id have completed, yet the stored list must hold that id exactly
    // once.
    auto completed = store->LoadSaveData<TutorialIdList>(TutorialManager::kCompletedTutorialsKey);
    ASSERT_TRUE(completed);
    EXPECT_EQ(completed->ids, std::vector<TutorialID>{TutorialID::Orientation});
}

// Ends the test while saving is still off, with no payment made. A player who quits there must
// find the preferences of the moment before the chain began.
TEST_F(OrientationTutorialChainTest, QuittingInsideTheWindowLeavesThePreferencesAsTheyWere) {
    OpenPlanetOne();
    WriteProbe(7);
    // Saves the manager's lists first, so the snapshot compares real records and not just absent
    // keys.
    tutorials->Save();
    const std::vector<std::string> before = Stored();
    MakeChain();
    sell->ActivateTutorial();
    // A started event, a probe write and a newly completed id are all tried inside the window, and
    // none may alter the three stored strings.
    Brindle::EventManager::Get<TutorialStarted>().Execute(engine::Ref<Tutorial>(sell));
    WriteProbe(8);
    tutorials->AddTutorialToCompletedTutorials(TutorialID::BreakResourceProviders);
    // The game quits here.
    EXPECT_EQ(Stored(), before);
}

// Saving normally returns with the first sell payment. A pad that is already open will not bring
// that payment, so saving has to work both after the chain's start and after the sell step has
// been passed.
TEST_F(OrientationTutorialChainTest, AnOpenSellPadNeverLeavesSavingOff) {
    OpenPlanetOne(true);
    MakeChain();
    WriteProbe(4);
    ASSERT_TRUE(store->LoadSaveData<Probe>(kProbeKey));
    EXPECT_EQ(store->LoadSaveData<Probe>(kProbeKey)->value, 4);
    // The step completes at once and the chain moves on to the upgrade pad.
    sell->ActivateTutorial();
    // Index 1 is the upgrade step, reached without any payment being raised.
    EXPECT_EQ(chain->LastTutorialIndex(), 1);
    WriteProbe(5);
    ASSERT_TRUE(store->LoadSaveData<Probe>(kProbeKey));
    EXPECT_EQ(store->LoadSaveData<Probe>(kProbeKey)->value, 5);
}

TEST_F(OrientationTutorialChainTest, ARecordedOrientationLeavesThePlanetWholeAndSavingOn) {
    OpenPlanetOne();
    // Recorded before the chain is made, so the chain finds its own id completed when it starts.
    tutorials->AddTutorialToCompletedTutorials(TutorialID::Orientation);
    MakeChain();
    // With the two steps in MakeChain this makes four, so a change that came a little late would
    // still be seen.
    Step(2);
    EXPECT_TRUE(planet->ResourceProvidersHolder()->activeSelf());
    EXPECT_TRUE(planet->TreesHolder()->activeSelf());
    EXPECT_NEAR(planet->OxygensHolder()->transform()->position().y, 0.0f, 1e-3f);
    WriteProbe(6);
    ASSERT_TRUE(store->LoadSaveData<Probe>(kProbeKey));
    EXPECT_EQ(store->LoadSaveData<Probe>(kProbeKey)->value, 6);
}

// Only the sell payment is raised. The upgrade step then starts on an open pad, completes without
// a payment of its own, and so ends the chain and records its id.
TEST_F(OrientationTutorialChainTest, UpgradeStepWithAnOpenPadCompletesAtOnce) {
    OpenPlanetOne();
    upgradePad->CheckUnlocked();
    MakeChain();
    engine::Ref<OrientationTutorialChain> alive(chain);
    sell->ActivateTutorial();
    sellPad->ResourceGathered.Raise(2, 0);
    Step();
    EXPECT_FALSE(alive);
    EXPECT_TRUE(tutorials->IsTutorialCompleted(TutorialID::Orientation));
}

// The same event for planet 1 is sent twice. With the id set to 2 the chain ignores it, and with
// the id set to 1 it answers, so the id is compared at each event and may change after the chain
// is enabled.
TEST_F(OrientationTutorialChainTest, SecondChainAnswersOnlyItsOwnPlanet) {
    OpenPlanetOne();
    auto* second = engine::GameObject::Create("Orientation 2")->AddComponent<OrientationTutorialChain2>();
    second->levelIdToActivate = 2;
    Brindle::EventManager::Get<LevelTransitionCompleted>().Execute(engine::Ref<Planet>(planet));
    EXPECT_FALSE(second->WasActivated());
    second->levelIdToActivate = 1;
    Brindle::EventManager::Get<LevelTransitionCompleted>().Execute(engine::Ref<Planet>(planet));
    EXPECT_TRUE(second->WasActivated());
}

}  // namespace

namespace {

class CollectOxygensTutorialTest : public world::testing::WorldTest {};

// Five pickups cover the edges of a goal of three: the first three count, the fourth is announced
// in time but collected too late, and the fifth is both announced and collected after completion.
TEST_F(CollectOxygensTutorialTest, TheThirdPickupCompletesAndLaterOnesAreNotCounted) {
    MakeSaveStore();
    engine::GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
    // Provider and arrow begin inactive, so finding them active later proves that the step
    // switched them on.
    auto* provider = engine::GameObject::Create("Vent", nullptr, false)->AddComponent<ContinuousResourceProvider>();
    engine::GameObject* arrow = engine::GameObject::Create("Arrow", nullptr, false);
    engine::GameObject* go = engine::GameObject::Create("Collect Step", nullptr, false);
    auto* step = go->AddComponent<CollectOxygensTutorial>();
    step->isTutorialChainTutorial = true;
    step->oxygenProvider = provider;
    step->tutorialArrow = arrow;
    step->requestedOxygenAmount = 3;
    int ended = 0;
    step->TutorialCompleted.Connect([&ended](engine::Ref<Tutorial>) { ++ended; });
    // The step activates itself when it starts, so its fields must be filled before its object is
    // switched on.
    go->SetActive(true);
    Step();
    // It starts itself: the arrow and the provider come on.
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_TRUE(provider->gameObject()->activeSelf());
    std::vector<Collectable*> pickups;
    for (int i = 0; i < 5; ++i) {
        pickups.push_back(engine::GameObject::Create("Oxygen")->AddComponent<Collectable>());
        // The fifth pickup is held back here and announced only after the step has completed.
        if (i < 4) provider->ResourceSpawned.Raise(pickups.back());
    }
    pickups[0]->Collected.Raise(pickups[0]);
    pickups[1]->Collected.Raise(pickups[1]);
    EXPECT_EQ(ended, 0);
    pickups[2]->Collected.Raise(pickups[2]);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(arrow->activeSelf());
    pickups[3]->Collected.Raise(pickups[3]);
    provider->ResourceSpawned.Raise(pickups[4]);
    pickups[4]->Collected.Raise(pickups[4]);
    EXPECT_EQ(ended, 1);
    // Stays at 3 although five pickups were collected.
    EXPECT_EQ(step->CollectedOxygenCount(), 3);
}

}  // namespace

namespace {

class GiveOxygensToPumpMachineTutorialTest : public world::testing::WorldTest {};

// The needed amount is left at its default of 5 and each raise stands for one unit. Four raises
// leave the step open, the fifth completes it, and a sixth must not complete it again.
TEST_F(GiveOxygensToPumpMachineTutorialTest, TheFifthUnitCompletesTheStepNotTheFourth) {
    MakeSaveStore();
    engine::GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
    engine::GameObject* pumpObject = engine::GameObject::Create("Pump", nullptr, false);
    auto* pump = pumpObject->AddComponent<PumpMachineBuilding>();
    auto* tank = engine::GameObject::Create("Tank", pumpObject->transform())->AddComponent<PumpMachineBuildingTankController>();
    pumpObject->SetActive(true);
    // Kept inactive until the pump is in the building list, so the controller is enabled with its
    // list complete.
    engine::GameObject* buildingsObject = engine::GameObject::Create("Buildings", nullptr, false);
    buildingsObject->AddComponent<BuildingsController>()->allBuildings.emplace_back(pump);
    buildingsObject->SetActive(true);
    engine::GameObject* arrowTemplate = engine::GameObject::Create("Arrow Template", nullptr, false);
    auto* step = engine::GameObject::Create("Tank Step")->AddComponent<GiveOxygensToPumpMachineTutorial>();
    step->isTutorialChainTutorial = true;
    step->tutorialArrowPrefab = arrowTemplate;
    int ended = 0;
    step->TutorialCompleted.Connect([&ended](engine::Ref<Tutorial>) { ++ended; });
    step->ActivateTutorial();
    ASSERT_NE(step->Arrow(), nullptr);
    // A weak reference: the step's arrow is expected to be gone one step after completion, and
    // this shows it without touching a removed object.
    engine::Ref<engine::GameObject> arrow(step->Arrow());
    for (int i = 0; i < 4; ++i) tank->OxygenGiven.Raise();
    EXPECT_EQ(ended, 0);
    tank->OxygenGiven.Raise();
    EXPECT_EQ(ended, 1);
    Step();
    EXPECT_FALSE(arrow);
    tank->OxygenGiven.Raise();
    EXPECT_EQ(ended, 1);
}

}  // namespace
