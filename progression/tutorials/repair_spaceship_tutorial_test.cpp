/*
 * These tests check when the repair step begins, how its camera show unfolds and what completes
 * it. The fixture opens planet 1 with a ship and logs each show announcement with its game time,
 * so delays can be measured as differences between times. Tests first wait for the level
 * transition to complete, then end the dome step or simply let time pass. A parameterized test
 * covers the triggers, and two further tests follow a full show and a ship that was repaired
 * beforehand.
 */
#include "progression/tutorials/repair_spaceship_tutorial.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "progression/tutorials/standalone_tutorials.h"
#include "progression/tutorials/tutorial_manager.h"
#include "world/camera/camera_controller.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/rendering/curved_world_manager.h"
#include "world/spaceship/spaceship.h"
#include "world/testing/world_fixture.h"

namespace {

class RepairSpaceshipTutorialTest : public world::testing::WorldTest {
public:
    // Stores the time along with the flag: true for the start of the show, false for its end.
    void OnShow(bool started) { shows.emplace_back(engine::Time::time(), started); }

protected:
    // Listening starts in the constructor, before any test body runs, and the destructor removes
    // the listener so that the event keeps no pointer to a dead fixture.
    RepairSpaceshipTutorialTest() {
        Brindle::EventManager::Get<RepairSpaceShipTutorialCameraMovementSequenceCallback>().AddListener(
            this, &RepairSpaceshipTutorialTest::OnShow);
    }
    ~RepairSpaceshipTutorialTest() override {
        Brindle::EventManager::Get<RepairSpaceShipTutorialCameraMovementSequenceCallback>().RemoveListener(
            this, &RepairSpaceshipTutorialTest::OnShow);
    }

    void RunUntil(float seconds) {
        while (engine::Time::time() < seconds) Step();
    }

    // Planet 1 with its spaceship (repaired or not), the tutorial records, and the step waiting for
    // its trigger; the reveal ends at about 4 s.
    void OpenPlanetOne(const std::vector<TutorialID>& completed, bool shipRepaired = false) {
        Planet* t = PlanetTemplate(1);
        auto* shipObject = engine::GameObject::Create("Spaceship", t->transform());
        // The savable component is what the repaired case loads its record through, further down.
        shipObject->AddComponent<SavableObject>();
        shipObject->AddComponent<Spaceship>();
        MakeWorldServices();
        tutorials = engine::GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
        // Recorded before the step is enabled and the planet opens, because the step consults
        // these records when the arrival event comes.
        for (TutorialID id : completed) tutorials->AddTutorialToCompletedTutorials(id);
        // Inactive until its arrow and camera point are set, so the step is enabled fully
        // configured.
        auto* go = engine::GameObject::Create("Repair Step", nullptr, false);
        arrow = engine::GameObject::Create("Arrow", go->transform());
        arrow->SetActive(false);
        cameraPoint = engine::GameObject::Create("Camera Point", go->transform())->transform();
        cameraPoint->SetPosition({30, 40, -20});
        step = go->AddComponent<RepairSpaceshipTutorial>();
        step->tutorialArrow = arrow;
        step->cameraMovePoint = cameraPoint;
        go->SetActive(true);
        // Made after the step is enabled; otherwise the step could miss the arrival it listens
        // for.
        MakePlanetLevelManager({1});
        // The planet is already current before the transition has completed, so tests that depend
        // on the arrival wait for that event separately.
        ASSERT_TRUE(StepUntil([] { return LevelManager::Instance()->CurrentPlanet() != nullptr; }, 5.0f));
        ship = LevelManager::Instance()->CurrentPlanet()->GetSpaceship();
        ASSERT_NE(ship, nullptr);
        if (shipRepaired) {
            // Marks the ship as repaired by loading a saved state, so no payment event is raised
            // that the step could hear.
            auto record = std::make_shared<ObjectSaveData>();
            SpaceshipSaveData data;
            data.AreAllNeededResourcesGathered = true;
            record->SetGenericValue(Spaceship::kSaveKey, data);
            ship->GetComponent<SavableObject>()->Load(record);
            Step(2);
        }
    }
    // The dome step ends, as it does when its growth is seen.
    void DomeStepEnds() {
        // Completes a real dome step, so the repair step is triggered by the tutorial's own ending
        // and not by a hand-made event.
        auto* dome = engine::GameObject::Create("Dome Step")->AddComponent<IncreaseDomeSizeTutorial>();
        dome->tutorialID = TutorialID::IncreaseDomeSize;
        dome->CompleteTutorial();
    }

    TutorialManager* tutorials = nullptr;
    RepairSpaceshipTutorial* step = nullptr;
    Spaceship* ship = nullptr;
    // Held weakly: a step already done removes its object, and the arrow with it.
    engine::Ref<engine::GameObject> arrow;
    engine::Transform* cameraPoint = nullptr;
    std::vector<std::pair<float, bool>> shows;
};

// One way of reaching the planet: the tutorials already recorded, whether the dome step ends while
// the player is there, and the delay expected before the show.
struct TriggerCase {
    const char* name;
    std::vector<TutorialID> completed;
    bool domeStepEndsAfterReveal;
    std::optional<float> showAfter;  // seconds from its trigger to the camera show; none: never
};

class RepairSpaceshipTutorialTriggerTest : public RepairSpaceshipTutorialTest,
                                           public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(RepairSpaceshipTutorialTriggerTest, StartsAfterTheDomeStepOrOnArrivalOnceThatStepIsDone) {
    const TriggerCase& c = GetParam();
    // Created before the planet opens, so that it counts the transition from the start.
    world::testing::TransitionJournal journal;
    OpenPlanetOne(c.completed);
    ASSERT_TRUE(StepUntil([&] { return journal.Count("LevelTransitionCompleted") == 1; }, 8.0f));
    float trigger = engine::Time::time();
    if (c.domeStepEndsAfterReveal) {
        RunUntil(trigger + 0.5f);
        // In this case the delay is measured from the end of the dome step, not from the arrival
        // half a second earlier.
        trigger = engine::Time::time();
        DomeStepEnds();
        EXPECT_TRUE(arrow->activeSelf()) << "the arrow shows as the dome step ends";
    }
    // Five seconds outlast the longest expected delay of 3, so an empty list really means that no
    // show comes.
    RunUntil(trigger + 5.0f);
    if (!c.showAfter) {
        EXPECT_TRUE(shows.empty());
        // The arrow goes away with its step's object, so a missing arrow is as good as a hidden
        // one.
        EXPECT_TRUE(!arrow || !arrow->activeSelf());
        return;
    }
    ASSERT_FALSE(shows.empty());
    EXPECT_TRUE(shows.front().second);
    EXPECT_NEAR(shows.front().first - trigger, *c.showAfter, 0.05f);
    EXPECT_TRUE(arrow->activeSelf());
}

// The expected 1 s is the default start delay and 3 s is the resume delay. The other two cases
// stay silent for opposite reasons: in one the dome step is not recorded yet, in the other the
// repair step itself already is.
INSTANTIATE_TEST_SUITE_P(
    Triggers, RepairSpaceshipTutorialTriggerTest,
    ::testing::Values(TriggerCase{"DomeStepEndsNow", {TutorialID::BreakResourceProviders}, true, 1.0f},
                      TriggerCase{"ArrivingWithTheDomeStepDone", {TutorialID::IncreaseDomeSize}, false, 3.0f},
                      TriggerCase{"ArrivingBeforeTheDomeStep", {TutorialID::BreakResourceProviders}, false, std::nullopt},
                      TriggerCase{"ArrivingWhenAlreadyDone",
                                  {TutorialID::IncreaseDomeSize, TutorialID::RepairSpaceship}, false, std::nullopt}),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.name); });

// Traces the show from t0, the end of the dome step: wait until 1 s, fly until 3 s, look until 5
// s, and be back at 7 s.
TEST_F(RepairSpaceshipTutorialTest, ShowsTheShipOnceAndCompletesWhenTheLastRepairIsPaid) {
    world::testing::TransitionJournal journal;
    OpenPlanetOne({TutorialID::BreakResourceProviders});
    ASSERT_TRUE(StepUntil([&] { return journal.Count("LevelTransitionCompleted") == 1; }, 8.0f));
    RunUntil(engine::Time::time() + 2.5f);  // the camera follows the player again after the reveal
    CameraController* camera = CameraController::Instance();
    ASSERT_TRUE(camera->CanFollow());
    DomeStepEnds();
    const float t0 = engine::Time::time();

    // Just after the flight of 2 s that follows the delay of 1 s, so the camera rests on the point
    // and the world bend has reached its target.
    RunUntil(t0 + 1.0f + 2.0f + 0.05f);
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_NEAR(engine::Vector3::Distance(camera->transform()->position(), cameraPoint->position()), 0.0f, 1e-3f)
        << "the camera is over the ship";
    EXPECT_NEAR(CurvedWorldManager::Instance()->CurveAmount(), RepairSpaceshipTutorial::kShowCurveAmount, 1e-3f);
    EXPECT_FALSE(camera->CanFollow());
    // The 6 s are flight, look and return. By now the end is announced, the camera follows again
    // and the bend is the planet's own.
    RunUntil(t0 + 1.0f + 6.0f + 0.1f);
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_FALSE(shows[1].second);
    EXPECT_NEAR(shows[1].first - shows[0].first, 6.0f, 0.1f) << "2 s there, 2 s looking, 2 s back";
    EXPECT_TRUE(camera->CanFollow());
    EXPECT_NEAR(CurvedWorldManager::Instance()->CurveAmount(), PlanetData(1)->curveAmount, 1e-3f);

    // The end of the show does not complete the step; it stays open, with its arrow, until the
    // ship reports the last payment.
    EXPECT_FALSE(tutorials->IsTutorialCompleted(TutorialID::RepairSpaceship));
    EXPECT_TRUE(arrow->activeSelf());
    ship->AllResourcesGathered.Raise();
    EXPECT_TRUE(tutorials->IsTutorialCompleted(TutorialID::RepairSpaceship));
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_EQ(shows.size(), 2u) << "the show plays once";
}

// The arrow comes on as the dome step ends. After the delay of 1 s the step finds the ship
// repaired, hides the arrow and completes, so 1.5 s is long enough to see the result.
TEST_F(RepairSpaceshipTutorialTest, AShipRepairedBeforeTheStepCompletesItWithoutAShow) {
    world::testing::TransitionJournal journal;
    OpenPlanetOne({TutorialID::BreakResourceProviders}, true);
    ASSERT_TRUE(StepUntil([&] { return journal.Count("LevelTransitionCompleted") == 1; }, 8.0f));
    DomeStepEnds();
    RunUntil(engine::Time::time() + 1.5f);
    EXPECT_TRUE(tutorials->IsTutorialCompleted(TutorialID::RepairSpaceship));
    EXPECT_FALSE(arrow->activeSelf());
    // Not even a start was announced, so listeners are not left waiting for an end.
    EXPECT_TRUE(shows.empty());
}

}  // namespace
