/*
 * Plays the real content of the first planet from start to end in one long test: pay the rocket,
 * restart the game, repair the spaceship and leave for planet 2. The steps build on each other,
 * since the restart relies on the rocket's saved launch and the last part runs on the planet
 * loaded after it. Payments are made by filling the store and the bag and then raising the area's
 * enter event, without walking the player there. Progress is read from two counters that live
 * through the restart, the level transitions and the opened dome areas.
 */
#include <gtest/gtest.h>

#include "actors/player/player.h"
#include "economy/areas/interaction_area.h"
#include "economy/bags/resource_bag.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "economy/transfer/resource_gather_controller.h"
#include "engine/content/content_library.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/testing/source_content.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/save/save_manager.h"
#include "world/dome/dome.h"
#include "world/dome/dome_area.h"
#include "world/flow/game_manager.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/rocket/pump_machine_rocket.h"
#include "world/spaceship/spaceship.h"
#include "world/spaceship/spaceship_launch_controller.h"
#include "world/testing/world_fixture.h"

namespace {

// Planet 1 as the game builds it: its rocket and spaceship are wired to the rest of the planet, and
// paying them takes the player from the first dome to planet 2.
class RocketAndSpaceshipContentTest : public world::testing::WorldTest {
public:
    void OnAreaOpened(int domeId) { opened.push_back(domeId); }

protected:
    // The content root must be set before a scene is loaded. The listener is added here once and
    // stays through the restart, so that a second opening would be noticed.
    RocketAndSpaceshipContentTest() {
        engine::ContentLibrary::Current().SetRoot(engine::testing::SourceContentRoot());
        Brindle::EventManager::Get<DomeAreaOpened>().AddListener(this, &RocketAndSpaceshipContentTest::OnAreaOpened);
    }
    ~RocketAndSpaceshipContentTest() override {
        Brindle::EventManager::Get<DomeAreaOpened>().RemoveListener(this, &RocketAndSpaceshipContentTest::OnAreaOpened);
    }

    // The journal isn't reset by a restart, so the caller says how many transitions it has already
    // seen: OpenGame(0) waits for the first and OpenGame(1) for the second. The result is null
    // without a level manager, so callers check it.
    Planet* OpenGame(int revealsSoFar) {
        EXPECT_TRUE(engine::SceneManager::LoadScene(2));
        EXPECT_TRUE(StepUntil([&] { return journal.Count("LevelTransitionCompleted") == revealsSoFar + 1; }, 8.0f));
        return LevelManager::Instance() ? LevelManager::Instance()->CurrentPlanet() : nullptr;
    }
    // Null while there is no game manager or no player yet.
    engine::GameObject* PlayerObject() const {
        Player* player = GameManager::Instance() ? GameManager::Instance()->GetPlayer() : nullptr;
        return player ? player->gameObject() : nullptr;
    }
    // What the stages of a gather controller ask for, into the store and the player's bag.
    void Afford(const ResourceGatherController& gather) {
        // Adds up the cost of all stages at once, so a single visit can pay the whole list. Types
        // that are kept in the bag go into both places, so that the bag and the store agree. The
        // player must exist, as it is used without a check.
        auto* store = ResourceController::Instance();
        ResourceBag* bag = nullptr;
        if (auto* collector = PlayerObject()->GetComponent<Collector>()) bag = collector->resourceBag.get();
        for (const auto& stage : gather.resourcesNeeded)
            for (const auto& e : stage.resourceTypeResourceAmountEntries) {
                store->IncreaseResourceAmount(e.resourceType, e.amount);
                if (bag && store->IsStoredInResourceBag(e.resourceType)) bag->ChangeCurrentAmount(e.resourceType, e.amount);
            }
    }

    world::testing::TransitionJournal journal;
    std::vector<int> opened;
};

TEST_F(RocketAndSpaceshipContentTest, PlanetOneLeadsThroughTheRocketAndTheSpaceshipToPlanetTwo) {
    Planet* planet = OpenGame(0);
    ASSERT_NE(planet, nullptr);
    ASSERT_EQ(planet->LevelID(), 1);
    // The argument true includes inactive objects. After the restart the flown rocket is inactive,
    // and the same search has to find it.
    auto* rocket = planet->GetComponentInChildren<PumpMachineRocket>(true);
    ASSERT_NE(rocket, nullptr);
    DomeArea* areaB = rocket->ConnectedDomeArea();
    ASSERT_NE(areaB, nullptr);
    EXPECT_EQ(areaB->gameObject()->name(), "Dome Area B");
    EXPECT_FALSE(areaB->gameObject()->activeSelf());
    ASSERT_NE(rocket->ResourceGatherController(), nullptr);
    EXPECT_GE(rocket->ResourceGatherController()->ResourceNeedCount(), 2);
    Spaceship* ship = planet->GetSpaceship();
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->ResourceGatherController(), nullptr);
    // Repairs are picked by stage index, so a stage without a behaviour of its own would be paid
    // for with nothing repaired.
    EXPECT_EQ(static_cast<int>(ship->repairBehaviours.size()), ship->ResourceGatherController()->ResourceNeedCount());
    ASSERT_NE(ship->LaunchController(), nullptr);
    EXPECT_FALSE(ship->LaunchController()->launchArea->gameObject()->activeSelf());
    engine::GameObject* player = PlayerObject();
    ASSERT_NE(player, nullptr);
    // The orientation tutorial holds saving back until the first payment onto the sell pad; this
    // road starts past it.
    Brindle::SaveManager::SaveManager::Instance()->SetCanSave(true);

    // The rocket: paid on its area, it flies to Dome Area B and opens it.
    Afford(*rocket->ResourceGatherController());
    rocket->ResourceGatherController()->gatheringArea->InteractionAreaUserEnteredArea.Raise(player);
    ASSERT_TRUE(StepUntil([&] { return !opened.empty(); }, 30.0f));
    // Exactly one opening, with the id of the connected area's own dome.
    EXPECT_EQ(opened, std::vector<int>{areaB->GetDome()->DomeId()});
    EXPECT_TRUE(areaB->gameObject()->activeSelf());
    EXPECT_FALSE(rocket->gameObject()->activeSelf());
    // The rocket is already inactive; the exit is raised by hand because the player never walked
    // in or out.
    rocket->ResourceGatherController()->gatheringArea->InteractionAreaUserExitedArea.Raise(player);

    // A restart: the flown rocket stays gone and its area open, without a second opening.
    engine::Engine::Current().DestroyAll();
    Step();
    planet = OpenGame(1);
    ASSERT_NE(planet, nullptr);
    // Leaves time for a wrong second opening to show up before the count is checked.
    RunSeconds(1.0f);
    rocket = planet->GetComponentInChildren<PumpMachineRocket>(true);
    ASSERT_NE(rocket, nullptr);
    EXPECT_FALSE(rocket->gameObject()->activeSelf());
    EXPECT_TRUE(rocket->ConnectedDomeArea()->gameObject()->activeSelf());
    EXPECT_EQ(opened.size(), 1u);

    // The spaceship: repaired stage by stage, then the pad takes the player aboard and away.
    ship = planet->GetSpaceship();
    player = PlayerObject();
    Afford(*ship->ResourceGatherController());
    ship->ResourceGatherController()->gatheringArea->InteractionAreaUserEnteredArea.Raise(player);
    InteractionArea* pad = ship->LaunchController()->launchArea.get();
    // The pad appears after the repair delay of the last stage, when the ship turns its launch
    // controller on, so this wait covers all payments and delays.
    ASSERT_TRUE(StepUntil([&] { return pad->gameObject()->activeSelf(); }, 20.0f));
    EXPECT_TRUE(ship->AreAllNeededResourcesGathered());
    ship->ResourceGatherController()->gatheringArea->InteractionAreaUserExitedArea.Raise(player);
    pad->InteractionAreaUserEnteredArea.Raise(player);
    // The third transition: the first start, the restart and now the arrival on planet 2.
    ASSERT_TRUE(StepUntil([&] { return journal.Count("LevelTransitionCompleted") == 3; }, 30.0f));
    ASSERT_TRUE(LevelManager::Instance()->CurrentPlanet());
    EXPECT_EQ(LevelManager::Instance()->CurrentPlanet()->LevelID(), 2);
    ASSERT_NE(PlayerObject(), nullptr);
    // The player must not arrive still attached to another object, such as the ship that carried
    // it.
    EXPECT_EQ(PlayerObject()->transform()->parent(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Messages(engine::LogLevel::Error).front();
}

}  // namespace
