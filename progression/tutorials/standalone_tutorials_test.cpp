/*
 * Checks when the dome and bag steps complete, driving them with bus events, raised pump events
 * and bag changes while Step moves time past the start delays. The dome tests open a real planet
 * from a template and judge the result by the manager's records. The bag test goes without a
 * planet and also counts the end announcements, so a repeated completion shows up.
 */
#include "progression/tutorials/standalone_tutorials.h"

#include <gtest/gtest.h>

#include "actors/player/player.h"
#include "economy/bags/resource_bag.h"
#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "economy/resources/resource_type.h"
#include "world/flow/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "progression/tutorials/tutorial_manager.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/planet/planet_tutorial_controller.h"
#include "world/testing/world_fixture.h"

namespace {

// Opens planet 1 with or without a listed pump and places an idle dome step beside it; the tests
// then supply the event that starts the step.
class IncreaseDomeSizeTutorialTest : public world::testing::WorldTest {
protected:
    // The time scale is global, so it is put back here, where it happens even if a test stops at a
    // failed assertion.
    ~IncreaseDomeSizeTutorialTest() override { engine::Time::SetTimeScale(1.0f); }

    // Planet 1, with its pump listed for the dome step when asked.
    void OpenPlanetOne(bool listPump) {
        // The template has to be complete before the level manager opens the planet, since the
        // open planet is made from it.
        Planet* t = PlanetTemplate(1);
        auto* pump = engine::GameObject::Create("Pump", t->transform())->AddComponent<PumpMachineBuilding>();
        auto* lookup = engine::GameObject::Create("Tutorial Lookup", t->transform())->AddComponent<PlanetTutorialController>();
        if (listPump) {
            TutorialIdBuildingsEntry entry;
            entry.tutorialId = TutorialID::IncreaseDomeSize;
            entry.buildings.emplace_back(pump);
            lookup->buildingsForTutorials.push_back(entry);
        }
        t->planetTutorialController = lookup;
        MakeWorldServices();
        tutorials = engine::GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
        MakePlanetLevelManager({1});
        ASSERT_TRUE(StepUntil([] { return LevelManager::Instance()->CurrentPlanet() != nullptr; }, 5.0f));
        planet = LevelManager::Instance()->CurrentPlanet();
        // Fetched from the open planet because the pump created above belongs to the template, and
        // raising its event would not reach the step.
        livePump = planet->gameObject()->GetComponentInChildren<PumpMachineBuilding>(true);
        step = engine::GameObject::Create("Dome Step")->AddComponent<IncreaseDomeSizeTutorial>();
        // Needed because the base defaults to the deposit id; the step would otherwise check and
        // record the wrong tutorial.
        step->tutorialID = TutorialID::IncreaseDomeSize;
        step->startDelay = 1.0f;
    }
    // The deposit step ends, as the bag step does.
    void DepositStepEnds() {
        auto* bag = engine::GameObject::Create("Bag Step")->AddComponent<BreakResourceProvidersTutorial>();
        bag->tutorialID = TutorialID::BreakResourceProviders;
        // Called directly, without activating the bag step: this records the deposit id and then
        // raises TutorialEnded, which is what the dome step hears.
        bag->CompleteTutorial();
    }

    TutorialManager* tutorials = nullptr;
    Planet* planet = nullptr;
    PumpMachineBuilding* livePump = nullptr;
    IncreaseDomeSizeTutorial* step = nullptr;
};

TEST_F(IncreaseDomeSizeTutorialTest, FollowsTheDepositStepAndCompletesAtTheNextGrowthOnly) {
    OpenPlanetOne(true);
    // The step is not active yet and has no subscription, so this growth must leave no record.
    livePump->DomeSizeIncreaseSequenceCompleted.Raise();
    EXPECT_FALSE(tutorials->IsTutorialCompleted(TutorialID::IncreaseDomeSize));
    DepositStepEnds();
    // Scaled start delay: at half speed one real second is not enough.
    engine::Time::SetTimeScale(0.5f);
    // Taking sixty steps to a second, 70 steps at half speed are about 0.58 scaled seconds, short
    // of the delay of 1. The 60 further steps below bring it to about 1.08.
    Step(70);
    livePump->DomeSizeIncreaseSequenceCompleted.Raise();
    EXPECT_FALSE(tutorials->IsTutorialCompleted(TutorialID::IncreaseDomeSize));
    Step(60);
    livePump->DomeSizeIncreaseSequenceCompleted.Raise();
    // A second growth after completion; comparing the whole list below would expose a duplicate
    // record, which IsTutorialCompleted could not.
    livePump->DomeSizeIncreaseSequenceCompleted.Raise();
    EXPECT_EQ(tutorials->CompletedTutorialIds(),
              (std::vector<TutorialID>{TutorialID::BreakResourceProviders, TutorialID::IncreaseDomeSize}));
}

TEST_F(IncreaseDomeSizeTutorialTest, WithNoListedBuildingItCompletesRightAfterItsDelay) {
    OpenPlanetOne(false);
    // Recorded without raising TutorialEnded, so the transition sent next is the one thing that
    // can start the step.
    tutorials->AddTutorialToCompletedTutorials(TutorialID::BreakResourceProviders);
    Brindle::EventManager::Get<LevelTransitionCompleted>().Execute(engine::Ref<Planet>(planet));
    // 30 steps fall inside the one-second delay; with the 40 that follow, the total of 70 is past
    // it.
    Step(30);
    EXPECT_FALSE(tutorials->IsTutorialCompleted(TutorialID::IncreaseDomeSize));
    Step(40);
    EXPECT_TRUE(tutorials->IsTutorialCompleted(TutorialID::IncreaseDomeSize));
}

TEST_F(IncreaseDomeSizeTutorialTest, WaitsForTheDepositStepOnAReveal) {
    // No pump is listed on purpose: a step started by mistake would complete by itself after its
    // delay, so 120 steps are enough to reveal it.
    OpenPlanetOne(false);
    Brindle::EventManager::Get<LevelTransitionCompleted>().Execute(engine::Ref<Planet>(planet));
    Step(120);
    EXPECT_FALSE(tutorials->IsTutorialCompleted(TutorialID::IncreaseDomeSize));
}

}  // namespace

namespace {

// No planet is opened here, so the pump lookup finds nothing and the test concerns the bag alone.
class BreakResourceProvidersTutorialTest : public world::testing::WorldTest {};

TEST_F(BreakResourceProvidersTutorialTest, TheBagReachingTheAmountCompletesTheStepOnce) {
    // Comes before the manager, which looks for the save store as it loads its records.
    MakeSaveStore();
    auto* tutorials = engine::GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
    GameManager* game = MakeGameManager();
    // Created inactive and switched on once the bag is attached and sized, so the player wakes up
    // complete.
    engine::GameObject* playerObject = engine::GameObject::Create("Player", nullptr, false);
    auto* player = playerObject->AddComponent<Player>();
    auto* bag = engine::GameObject::Create("Bag", playerObject->transform())->AddComponent<ResourceBag>();
    bag->capacity = 50;
    playerObject->SetActive(true);
    game->player = player;
    auto* step = engine::GameObject::Create("Bag Step")->AddComponent<BreakResourceProvidersTutorial>();
    step->tutorialID = TutorialID::BreakResourceProviders;
    int ended = 0;
    struct Counter {
        int* n;
        void On(engine::Ref<Tutorial>) { ++*n; }
    } counter{&ended};
    Brindle::EventManager::Get<TutorialEnded>().AddListener(&counter, &Counter::On);
    step->ActivateTutorial();
    // Outlasts the default delay of one second; before that the step does not watch the bag.
    Step(70);
    bag->ChangeCurrentAmount(ResourceType::Iron, 9);
    EXPECT_EQ(ended, 0);
    // Iron and wood count together: 9 + 1 = 10 meets the default need exactly.
    bag->ChangeCurrentAmount(ResourceType::Wood, 1);
    EXPECT_EQ(ended, 1);
    // The total goes 13, 10, 13, meeting the need at each change, yet no second end may be
    // announced.
    bag->ChangeCurrentAmount(ResourceType::Wood, 3);
    bag->ChangeCurrentAmount(ResourceType::Wood, -3);
    bag->ChangeCurrentAmount(ResourceType::Wood, 3);
    // The counter lives on the stack, so it must leave the bus before the test returns.
    Brindle::EventManager::Get<TutorialEnded>().RemoveListener(&counter, &Counter::On);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(tutorials->CompletedTutorialIds(), std::vector<TutorialID>{TutorialID::BreakResourceProviders});
}

}  // namespace
