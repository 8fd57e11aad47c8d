/*
 * Plays the sale of a citizen from the panel's buy button through payment, countdown, tank
 * animation and walk-out to the saved record and its restoring. The fixture assembles the building
 * by hand and plays the part of the tank's animation clip by sending its events through the relay.
 * A test makes the population and the building, loads a record, then makes the player and raises
 * the area's entry event, which brings up the offer. Two bus events feed a journal and a list of
 * spawned citizens, from which the results are read.
 */
#include "economy/buildings/dna/dna_building.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/citizens/citizen.h"
#include "actors/citizens/citizen_movement_controller.h"
#include "actors/combat/animator_event_transmitter.h"
#include "economy/buildings/dna/dna_building_resource_gather_controller.h"
#include "economy/buildings/dna/sleeping_citizen.h"
#include "economy/buildings/upgrade/upgrade_building_panel.h"
#include "economy/testing/economy_fixture.h"
#include "engine/animation/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "interface/indicators/timer_indicator.h"
#include "services/testing/tessera_recorder.h"

namespace {

using economytest::CollectorParts;
using economytest::Cost;

class DnaBuildingTest : public economytest::EconomyTest {
protected:
    DnaBuildingTest() {
        MakeSaveStore();
        MakeResourceStore();
        MakePools();
        // Listening starts before any building exists, so citizens spawned inside Load are caught
        // as well.
        Brindle::EventManager::Get<CitizenProduced>().AddListener(this, &DnaBuildingTest::OnCitizenProduced);
        Brindle::EventManager::Get<CitizenSpawned>().AddListener(this, &DnaBuildingTest::OnCitizenSpawned);
    }
    // Both listeners are bound to this fixture, so they are removed before it goes; an event
    // raised later would otherwise call into a destroyed object.
    ~DnaBuildingTest() override {
        Brindle::EventManager::Get<CitizenProduced>().RemoveListener(this, &DnaBuildingTest::OnCitizenProduced);
        Brindle::EventManager::Get<CitizenSpawned>().RemoveListener(this, &DnaBuildingTest::OnCitizenSpawned);
    }

public:
    void OnCitizenProduced() { journal.push_back("bus produced"); }
    // Journals each spawn on the bus, but keeps in `spawned` only the citizens of the building
    // made last, so the counts are not mixed with another building's.
    void OnCitizenSpawned(engine::Ref<DnaBuilding> from, engine::Ref<Citizen> citizen) {
        journal.push_back("spawned " + (citizen ? citizen->gameObject()->name() : std::string("none")));
        if (from.get() == building) spawned.push_back(citizen.get());
    }

protected:
    // An inactive citizen template named `name`, as the planet keeps them.
    static engine::GameObject* CitizenTemplate(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name, nullptr, false);
        go->AddComponent<Citizen>();
        return go;
    }

    // The planet's registry of citizen templates, one per name.
    void MakePopulation(std::vector<std::string> names) {
        // Stays inactive until its list of templates is filled, so that its start-up already finds
        // them.
        engine::GameObject* go = engine::GameObject::Create("Population", nullptr, false);
        auto* population = go->AddComponent<PlanetPopulationController2>();
        for (const auto& n : names) population->citizenPrefabs.emplace_back(CitizenTemplate(n));
        go->SetActive(true);
    }

    // A tank model with one sleeping model per template.
    static engine::GameObject* SleepingTemplate(int models) {
        engine::GameObject* go = engine::GameObject::Create("Sleeping", nullptr, false);
        auto* sleeping = go->AddComponent<SleepingCitizen>();
        for (int i = 0; i < models; ++i) {
            engine::GameObject* model = engine::GameObject::Create("Model " + std::to_string(i), go->transform());
            // Each model has its own animator, because SleepingCitizen::Initialize takes the
            // animator from whichever model is chosen.
            model->AddComponent<engine::Animator>();
            sleeping->citizens.emplace_back(model);
        }
        return go;
    }

    // Builds the whole building and sets the pointers the tests use. The default of 75 seconds
    // reads as 01:15 on the sign, and the two default models match the two templates of the
    // countdown test.
    void MakeBuilding(std::vector<ResourceTypesAndAmounts> costs, float productionTime = 75.0f, int models = 2) {
        area = engine::GameObject::Create("DnaArea")->AddComponent<InteractionArea>();
        // Inactive until all parts are wired up at the end; activating it earlier would run the
        // start-up of the building and the payment controller with empty references.
        engine::GameObject* go = engine::GameObject::Create("Dna Building", nullptr, false);
        go->transform()->SetPosition({10, 0, 0});
        savable = go->AddComponent<SavableObject>();
        building = go->AddComponent<DnaBuilding>();
        building->requiredTimeToCreateCitizen = productionTime;
        building->sleepingCitizenPrefab = SleepingTemplate(models);
        engine::GameObject* tank = engine::GameObject::Create("Tank", go->transform());
        tank->transform()->SetLocalPosition({0, 1, 0});
        building->creationTankTransform = tank->transform();
        tankAnimator = tank->AddComponent<engine::Animator>();
        // The controller has the `extract` flag and a bare Idle state, enough for tests to read
        // the flag. No clip plays here, so the events a clip would send come from PlayTank or
        // straight from the relay.
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->parameters.push_back({"extract", engine::AnimatorParameterType::Bool});
        controller->layers.push_back({"Base", 1.0f, "", {{"Idle"}}, {}});
        tankAnimator->SetController(engine::AssetRef<engine::AnimatorController>(controller));
        building->tankAnimator = tankAnimator;
        relay = tank->AddComponent<AnimatorEventTransmitter>();
        engine::GameObject* door = engine::GameObject::Create("Door", go->transform());
        // With the building at {10, 0, 0} this puts the door at {10, 0, 3} in the world, the spot
        // where the tests expect a citizen to end its walk.
        door->transform()->SetLocalPosition({0, 0, 3});
        building->citizenDestinationTransform = door->transform();
        engine::GameObject* signObject = engine::GameObject::Create("Sign", go->transform());
        signObject->AddComponent<engine::CanvasGroup>();
        sign = signObject->AddComponent<TimerIndicator>();
        signText = engine::GameObject::Create("Time", signObject->transform())->AddComponent<engine::Text>();
        sign->timerText = signText;
        building->creationTimerIndicator = sign;
        panel = engine::GameObject::Create("Panel", go->transform())->AddComponent<UpgradeBuildingPanelWithDescriptionText>();
        pay = go->AddComponent<DnaBuildingResourceGatherController>();
        pay->resourcesNeeded = std::move(costs);
        pay->dnaBuildingPanel = panel;
        pay->interactionArea = area;
        go->SetActive(true);
    }

    // The wait is set to zero frames so that tests can check the result right after the call. The
    // default argument is evaluated anew at each call, so every plain Load() gets its own empty
    // record, as on a first start.
    void Load(std::shared_ptr<ObjectSaveData> record = std::make_shared<ObjectSaveData>()) {
        record->numOfFramesWaitingBeforeLoad = 0;
        savable->Load(record);
    }

    // Entry and exit are raised by hand, so the player's position does not matter here; `player`
    // must have been made first.
    void Enter() { area->InteractionAreaUserEnteredArea.Raise(player.object); }
    void Exit() { area->InteractionAreaUserExitedArea.Raise(player.object); }
    // The store counts what the bag carries too, so a gift of anything but money raises both.
    // Money is kept in the store alone.
    void Give(ResourceType type, int amount) {
        resources->IncreaseResourceAmount(type, amount);
        if (type != ResourceType::Money) player.bag->ChangeCurrentAmount(type, amount);
    }
    // What the tank's clip would send: "extract" once it opens, "closed" after the walk.
    void PlayTank() {
        relay->AnimationEvent("extract");
        // Runs a little past the walk, so that the citizen has been spawned before the tank
        // reports that it has closed.
        RunSeconds(DnaBuilding::kWalkOutDuration + 0.1f);
        relay->AnimationEvent("closed");
    }
    int Money() const { return resources->GetResourceAmount(ResourceType::Money); }
    // Reads the live record of the savable object, not a copy passed to Load; the result is empty
    // when the building has stored nothing under its key.
    std::optional<DnaBuildingSaveData> Stored() const {
        return savable->GetObjectSaveData()->GetValueByKey<DnaBuildingSaveData>(DnaBuilding::kSaveKey);
    }

    // The pointers from here to `relay` are set by MakeBuilding, anew at each call, so after a
    // rebuild they refer to the new building.
    InteractionArea* area = nullptr;
    SavableObject* savable = nullptr;
    DnaBuilding* building = nullptr;
    DnaBuildingResourceGatherController* pay = nullptr;
    UpgradeBuildingPanelWithDescriptionText* panel = nullptr;
    TimerIndicator* sign = nullptr;
    engine::Text* signText = nullptr;
    engine::Animator* tankAnimator = nullptr;
    AnimatorEventTransmitter* relay = nullptr;
    CollectorParts player;
    std::vector<std::string> journal;
    std::vector<Citizen*> spawned;
};

TEST_F(DnaBuildingTest, APaymentGrowsACitizenThatWalksOutAfterTheCountdown) {
    services::testing::TesseraRecorder analytics;
    MakePopulation({"Worker A", "Worker B"});
    MakeBuilding({Cost({{ResourceType::Money, 10}}), Cost({{ResourceType::Money, 20}, {ResourceType::Iron, 5}})});
    Load();
    player = MakeCollector("Player", {10, 0, 0});
    EXPECT_EQ(panel->Description(), "+1 Helper");
    EXPECT_FALSE(pay->IsPanelShown()) << "nothing is offered before the player comes";

    Enter();
    ASSERT_TRUE(pay->IsPanelShown());
    // The cost line reads held/asked: 50 money in the store against a price of 10.
    EXPECT_EQ(panel->CostLine(), "Money 50/10");
    panel->ClickUpgradeButton();
    EXPECT_EQ(Money(), 40);
    EXPECT_FALSE(pay->IsPanelShown());
    EXPECT_EQ(journal, std::vector<std::string>({"bus produced"})) << "the payment is heard at once, the citizen later";
    EXPECT_TRUE(building->IsCreatingCitizen());
    ASSERT_TRUE(Stored());
    // The index is stored at the payment, not at the spawn, and this is what lets a restart during
    // the countdown give back the paid citizen.
    EXPECT_EQ(Stored()->CurrentIndexOfNeededResources, 1) << "the payment is kept before anything grows";
    EXPECT_EQ(signText->text(), "01:15");
    SleepingCitizen* sleeping = building->CurrentSleepingCitizen();
    ASSERT_NE(sleeping, nullptr);
    EXPECT_EQ(sleeping->transform()->parent(), building->creationTankTransform.get());
    // Which model is drawn is not fixed, so the test counts the visible ones instead of naming
    // one.
    int shown = 0;
    for (const auto& model : sleeping->citizens) shown += model->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1) << "only the drawn model sleeps in the tank";

    Exit();
    Enter();
    EXPECT_FALSE(pay->IsPanelShown()) << "nothing is offered while a citizen grows";

    // 45 of the 75 seconds leave about 30, so just the minutes are compared and the exact second
    // is left open.
    RunSeconds(45.0f);
    EXPECT_EQ(signText->text().substr(0, 3), "00:");
    EXPECT_FALSE(tankAnimator->GetBool("extract"));
    // This brings the total to 76 seconds, just past the end of the countdown.
    RunSeconds(31.0f);
    EXPECT_EQ(signText->text(), "00:00");
    EXPECT_FALSE(building->IsCreationActive());
    EXPECT_TRUE(tankAnimator->GetBool("extract")) << "the tank opens when the countdown ends";
    // The end of the countdown merely sets the tank's flag; the citizen comes out after the tank's
    // own `extract` event, sent below.
    EXPECT_TRUE(spawned.empty());

    // Taken now because the sleeping citizen is gone once the real one has been spawned, and the
    // index is needed to tell which template was due.
    const int idx = sleeping->ActiveIdx();
    relay->AnimationEvent("extract");
    RunSeconds(1.0f);
    EXPECT_TRUE(spawned.empty()) << "the citizen is still walking out";
    // 1.0 s was short of the walk; 2.1 s in all is past it.
    RunSeconds(1.1f);
    ASSERT_EQ(spawned.size(), 1u);
    // rfind with position 0 matches only at the start of the name, so anything that follows the
    // template's name in the spawned copy's name is ignored.
    EXPECT_EQ(spawned[0]->gameObject()->name().rfind(idx == 0 ? "Worker A" : "Worker B", 0), 0u)
        << "the citizen is of the sleeping model's kind";
    EXPECT_LT(engine::Vector3::Distance(spawned[0]->transform()->position(), {10, 0, 3}), 0.01f)
        << "it stands where it walked to";
    EXPECT_TRUE(spawned[0]->gameObject()->activeInHierarchy());
    EXPECT_EQ(building->CurrentSleepingCitizen(), nullptr);
    EXPECT_FALSE(tankAnimator->GetBool("extract"));
    EXPECT_TRUE(building->IsCreatingCitizen()) << "until the tank has closed";
    const auto keys = analytics.DesignKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "CitizenSpawned:0:0"), keys.end());

    relay->AnimationEvent("closed");
    EXPECT_FALSE(building->IsCreatingCitizen());
    ASSERT_TRUE(pay->IsPanelShown()) << "the player still inside is offered the next citizen at once";
    // The first payment took the money from 50 to 40. The index now stands at the second cost, of
    // which the player holds no iron yet.
    EXPECT_EQ(panel->CostLine(), "Money 40/20, Iron 0/5");
}

TEST_F(DnaBuildingTest, AfterTheLastCostNothingMoreIsOffered) {
    MakePopulation({"Worker"});
    MakeBuilding({Cost({{ResourceType::Money, 10}})}, 2.0f);
    Load();
    player = MakeCollector("Player", {10, 0, 0});
    Enter();
    panel->ClickUpgradeButton();
    RunSeconds(2.1f);
    PlayTank();
    EXPECT_EQ(spawned.size(), 1u);
    // The player has not left the area, so the missing panel is due to the costs being used up and
    // not to an exit.
    EXPECT_FALSE(pay->IsPanelShown());
    EXPECT_TRUE(pay->IsMaxReached());
    Exit();
    Enter();
    EXPECT_FALSE(pay->IsPanelShown());
    // A stale tap on a panel drawn before sells nothing more.
    pay->OnUpgradeButtonClicked(Cost({{ResourceType::Money, 10}}));
    // Still 50 - 10 from the one real sale: the extra click passed a valid, affordable cost and
    // yet took nothing.
    EXPECT_EQ(Money(), 40);
    EXPECT_FALSE(building->IsCreatingCitizen());
}

TEST_F(DnaBuildingTest, PaymentTakesBagStoredUnitsFromTheBagAndIsCheckedAgainAtTheClick) {
    MakePopulation({"Worker"});
    MakeBuilding({Cost({{ResourceType::Money, 20}, {ResourceType::Iron, 5}})});
    Load();
    player = MakeCollector("Player", {10, 0, 0});
    // One unit more than the price of five, so the panel is first drawn with its button enabled.
    Give(ResourceType::Iron, 6);
    Enter();
    ASSERT_TRUE(panel->IsUpgradeButtonEnabled());
    // Takes the store to 4 iron without redrawing the panel, so the button still looks affordable
    // while the price of 5 is no longer covered.
    resources->DecreaseResourceAmount(ResourceType::Iron, 2);
    panel->ClickUpgradeButton();
    EXPECT_FALSE(building->IsCreatingCitizen()) << "the store no longer holds the price";
    EXPECT_EQ(Money(), 50);
    EXPECT_EQ(pay->CurrentIndex(), 0);
    EXPECT_FALSE(panel->IsUpgradeButtonEnabled()) << "the panel is drawn again";

    // The store goes from 4 to 7 iron and the bag from 6 to 9, because the earlier decrease
    // touched the store alone.
    Give(ResourceType::Iron, 3);
    // Leaving and entering again draws the panel with the new amounts, which enables the button
    // once more.
    Exit();
    Enter();
    panel->ClickUpgradeButton();
    EXPECT_TRUE(building->IsCreatingCitizen());
    EXPECT_EQ(Money(), 30);
    // The same five units leave both places: 7 - 5 = 2 in the store and 9 - 5 = 4 in the bag.
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 2);
    EXPECT_EQ(player.bag->GetResourceAmount(ResourceType::Iron), 4) << "bag-stored units leave the bag too";
    EXPECT_EQ(player.bag->GetResourceAmount(ResourceType::Money), 0);
}

TEST_F(DnaBuildingTest, ARestartRestoresThePaidCitizensAroundTheBuilding) {
    struct Case {
        const char* name;
        // The number of costs already paid, which is also the index of the next cost to offer.
        int savedIndex;
        size_t citizens;
        bool panelOffered;
        const char* costLine;
    };
    const std::vector<ResourceTypesAndAmounts> costs = {Cost({{ResourceType::Money, 10}}),
                                                        Cost({{ResourceType::Money, 20}}),
                                                        Cost({{ResourceType::Money, 30}})};
    // The last two rows lie outside the range of the three costs: a saved 7 has to act as 3, with
    // nothing left to offer, and a saved -2 as 0, with the first cost offered.
    for (const Case& c : std::vector<Case>{{"two of three paid", 2, 2, true, "Money 50/30"},
                                           {"none paid", 0, 0, true, "Money 50/10"},
                                           {"all paid", 3, 3, false, ""},
                                           {"more than the costs saved", 7, 3, false, ""},
                                           {"a negative count", -2, 0, true, "Money 50/10"}}) {
        SCOPED_TRACE(c.name);
        // A new recorder for each row, so that keys reported in one row cannot be seen in the
        // next.
        services::testing::TesseraRecorder analytics;
        MakePopulation({"Worker"});
        MakeBuilding(costs);
        auto record = std::make_shared<ObjectSaveData>();
        record->SetGenericValue(DnaBuilding::kSaveKey, DnaBuildingSaveData{c.savedIndex});
        // Cleared before Load, because restoring raises the spawn events during that call.
        spawned.clear();
        Load(record);
        EXPECT_EQ(spawned.size(), c.citizens);
        for (Citizen* citizen : spawned) {
            // The height is left out on purpose: the distance is measured on the ground from the
            // building's position, and has to fall in a ring of 2 to 3 units. The small tolerance
            // allows for float rounding at the edges.
            const engine::Vector3 p = citizen->transform()->position();
            const float d = engine::Vector3::Distance({p.x, 0, p.z}, {10, 0, 0});
            EXPECT_GE(d, 2.0f - 1e-4f);
            EXPECT_LE(d, 3.0f + 1e-4f);
        }
        EXPECT_TRUE(analytics.DesignKeys().empty()) << "restored citizens are not reported as new";
        EXPECT_FALSE(building->IsCreatingCitizen());
        player = MakeCollector("Player", {10, 0, 0});
        Enter();
        EXPECT_EQ(pay->IsPanelShown(), c.panelOffered);
        if (c.panelOffered) {
            EXPECT_EQ(panel->CostLine(), c.costLine);
        }
        // Each row builds its own population and building, so the old ones and their citizens are
        // removed first. The step gives the engine a frame to carry this out before the next row
        // looks up the population's instance.
        engine::Destroy(building->gameObject());
        engine::Destroy(PlanetPopulationController2::Instance()->gameObject());
        for (Citizen* citizen : spawned) engine::Destroy(citizen->gameObject());
        Step();
    }
}

TEST_F(DnaBuildingTest, QuittingDuringTheCountdownBringsTheCitizenBackAtOnce) {
    MakePopulation({"Worker"});
    // Three costs, so that after two payments there is still one left whose offer can be checked.
    const std::vector<ResourceTypesAndAmounts> costs = {Cost({{ResourceType::Money, 10}}),
                                                        Cost({{ResourceType::Money, 10}}),
                                                        Cost({{ResourceType::Money, 10}})};
    MakeBuilding(costs, 5.0f);
    Load();
    player = MakeCollector("Player", {10, 0, 0});
    Enter();
    panel->ClickUpgradeButton();
    RunSeconds(5.1f);
    PlayTank();
    ASSERT_TRUE(pay->IsPanelShown());
    panel->ClickUpgradeButton();
    // Two of the five seconds have run, so the second citizen is paid for but not yet spawned.
    RunSeconds(2.0f);  // quit while the second grows
    // The record is copied before the building is destroyed, so that what follows cannot change
    // what was saved at this moment.
    auto saved = std::make_shared<ObjectSaveData>(*savable->GetObjectSaveData());
    engine::Destroy(building->gameObject());
    for (Citizen* citizen : spawned) engine::Destroy(citizen->gameObject());
    Step();
    // Drops the pointers to the destroyed citizens, and lets the count below cover the restored
    // ones alone.
    spawned.clear();

    // The population was not destroyed, so the rebuilt building finds the same templates when it
    // restores.
    MakeBuilding(costs, 5.0f);
    Load(saved);
    EXPECT_EQ(spawned.size(), 2u) << "the one that walked out and the one that was growing";
    EXPECT_FALSE(building->IsCreatingCitizen());
    Enter();
    ASSERT_TRUE(pay->IsPanelShown());
    // The index counts from zero, so 2 stands for the third cost.
    EXPECT_EQ(pay->CurrentIndex(), 2) << "the third cost is offered";
}

TEST_F(DnaBuildingTest, WithoutCitizenTemplatesTheBuildingFallsBackOrSellsNothing) {
    struct Case {
        const char* name;
        // `population` and `testTemplate` say which sources of templates exist in the row; `sold`
        // says whether a payment should go through, and the checks on money, index, errors and
        // citizens all follow from it.
        bool population;
        bool testTemplate;
        bool sold;
        const char* citizenName;
    };
    for (const Case& c : std::vector<Case>{{"the planet's templates", true, false, true, "Worker"},
                                           {"the test template without the planet's", false, true, true, "Test Worker"},
                                           {"neither", false, false, false, ""}}) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // Brings the money back to 50 for each row: after a sale it stands at 40, so 10 is added.
        resources->IncreaseResourceAmount(ResourceType::Money, 50 - Money());
        if (c.population) MakePopulation({"Worker"});
        MakeBuilding({Cost({{ResourceType::Money, 10}})}, 1.0f);
        if (c.testTemplate) building->citizenTestPrefab = CitizenTemplate("Test Worker");
        Load();
        player = MakeCollector("Player", {10, 0, 0});
        spawned.clear();
        Enter();
        panel->ClickUpgradeButton();
        EXPECT_EQ(building->IsCreatingCitizen(), c.sold);
        EXPECT_EQ(Money(), c.sold ? 40 : 50) << "nothing is taken for a citizen that cannot be made";
        EXPECT_EQ(pay->CurrentIndex(), c.sold ? 1 : 0);
        // A refused sale has to log exactly one error. The log is cleared at the top of the row so
        // that earlier rows do not count.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.sold ? 0u : 1u);
        // The refused row goes through the same wait and the same tank events, which shows that
        // they bring out no citizen when nothing was paid for.
        RunSeconds(1.1f);
        PlayTank();
        ASSERT_EQ(spawned.size(), c.sold ? 1u : 0u);
        if (c.sold) {
            EXPECT_EQ(spawned[0]->gameObject()->name().rfind(c.citizenName, 0), 0u);
        }
        EXPECT_FALSE(building->IsCreatingCitizen());

        // The same holds when restoring.
        auto record = std::make_shared<ObjectSaveData>();
        record->SetGenericValue(DnaBuilding::kSaveKey, DnaBuildingSaveData{1});
        // Forgets the citizen that walked out, so that the count below covers only those Load
        // restores. A saved index of 1 means one paid citizen.
        spawned.clear();
        Load(record);
        EXPECT_EQ(spawned.size(), c.sold ? 1u : 0u);

        engine::Destroy(building->gameObject());
        // In the rows without a population there is no instance, so the pointer is tested first.
        if (auto* p = PlanetPopulationController2::Instance()) engine::Destroy(p->gameObject());
        for (Citizen* citizen : spawned) engine::Destroy(citizen->gameObject());
        Step();
    }
}

TEST_F(DnaBuildingTest, ARecordOfAnotherKindIsNotLoaded) {
    MakePopulation({"Worker"});
    MakeBuilding({Cost({{ResourceType::Money, 10}}), Cost({{ResourceType::Money, 10}})});
    auto record = std::make_shared<ObjectSaveData>();
    // A string stands under the key where the building expects its own save structure. Loading has
    // to log this and go on as if nothing were paid, not read the value as something else.
    record->SetGenericValue(DnaBuilding::kSaveKey, std::string("two"));
    Load(record);
    EXPECT_TRUE(spawned.empty());
    EXPECT_EQ(pay->CurrentIndex(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "another kind"));
}

TEST_F(DnaBuildingTest, WithoutASleepingModelThePaidCitizenStillComesOut) {
    MakePopulation({"Worker"});
    MakeBuilding({Cost({{ResourceType::Money, 10}}), Cost({{ResourceType::Money, 10}})}, 2.0f);
    // Removed after the building is made but before Load and the payment, so the building meets
    // the missing template only when it needs one.
    building->sleepingCitizenPrefab = nullptr;
    Load();
    player = MakeCollector("Player", {10, 0, 0});
    Enter();
    panel->ClickUpgradeButton();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no sleeping citizen template"));
    // No tank events are sent after this wait. With no sleeping model the end of the countdown
    // alone has to spawn the citizen, straight at the door, and end the creation.
    RunSeconds(2.1f);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_LT(engine::Vector3::Distance(spawned[0]->transform()->position(), {10, 0, 3}), 0.01f);
    EXPECT_FALSE(building->IsCreatingCitizen()) << "the building does not hang waiting for a tank that never opens";
    EXPECT_TRUE(pay->IsPanelShown()) << "the next citizen is offered";
}

}  // namespace
