#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "economy/buildings/buildings_controller.h"
#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "engine/content/content_library.h"
#include "engine/content/content_root.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "world/camera/camera_controller.h"
#include "world/dome/dome.h"
#include "world/dome/dome_area.h"
#include "actors/player/player.h"
#include "world/flow/game_manager.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/planet/skybox_plane.h"
#include "world/testing/world_fixture.h"
#include "engine/testing/source_content.h"

namespace {

namespace fs = std::filesystem;

std::string SourceContent() { return engine::testing::SourceContentRoot(); }

class PlanetContentTest : public world::testing::WorldTest {
protected:
    PlanetContentTest() { engine::ContentLibrary::Current().SetRoot(SourceContent()); }

    // What every planet needs to be played: areas with a dome and a pump of three or more growing
    // stages, the first open and the others closed until their rocket lands.
    static void ExpectPlayable(Planet& planet) {
        SCOPED_TRACE(planet.gameObject()->name());
        ASSERT_NE(planet.GetPlanetDataEntry(), nullptr);
        ASSERT_NE(planet.MasterDome(), nullptr);
        ASSERT_NE(planet.PlanetSkybox(), nullptr);
        ASSERT_TRUE(planet.planetBigSkybox);
        const auto areas = planet.GetComponentsInChildren<DomeArea>(true);
        ASSERT_GE(areas.size(), 2u);
        EXPECT_TRUE(areas[0]->activeAtStart);
        EXPECT_EQ(areas[0]->GetDome(), planet.MasterDome());
        for (size_t i = 0; i < areas.size(); ++i) {
            DomeArea* area = areas[i];
            ASSERT_NE(area->GetDome(), nullptr);
            ASSERT_NE(area->GetPumpMachine(), nullptr);
            EXPECT_EQ(area->GetPumpMachine()->dome.get(), area->GetDome());
            const auto& sizes = area->GetPumpMachine()->domeSizes;
            ASSERT_GE(sizes.size(), 3u);
            float previous = area->GetDome()->transform()->localScale().x;
            for (float size : sizes) {
                EXPECT_GT(size, previous) << "stages grow the dome";
                previous = size;
            }
            if (i > 0) {
                EXPECT_FALSE(area->activeAtStart);
                EXPECT_FALSE(area->gameObject()->activeSelf()) << "closed areas wait, hidden";
            }
        }
    }
};

TEST_F(PlanetContentTest, BothPlanetTemplatesArePlayable) {
    for (const char* path : {"templates/world/planet_1.json", "templates/world/planet_2.json"}) {
        engine::GameObject* root = engine::ContentLibrary::Current().LoadTemplate(path);
        ASSERT_NE(root, nullptr) << path;
        Planet* planet = root->GetComponent<Planet>();
        ASSERT_NE(planet, nullptr) << path;
        ExpectPlayable(*planet);
    }
}

TEST_F(PlanetContentTest, TheGameSceneOpensPlanetOneAndFollowsThePlayer) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(2));
    world::testing::TransitionJournal journal;
    ASSERT_TRUE(StepUntil([&] { return journal.Count("LevelTransitionCompleted") == 1; }, 6.0f));
    EXPECT_EQ(journal.CompletedPlanets(), std::vector<int>{1});
    Planet* planet = LevelManager::Instance()->CurrentPlanet();
    ASSERT_NE(planet, nullptr);
    ExpectPlayable(*planet);
    EXPECT_TRUE(planet->MasterDome()->IsInitialized());
    ASSERT_NE(planet->GetBuildingsController(), nullptr);
    EXPECT_EQ(BuildingsController::Instance(), planet->GetBuildingsController());
    auto* pump = planet->GetBuildingsController()->GetBuildingById<PumpMachineBuilding>(BuildingId::PumpMachine);
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(pump->dome.get(), planet->MasterDome());
    EXPECT_GT(planet->MasterDome()->DomeRadius(), 0.0f);
    EXPECT_TRUE(LevelManager::Instance()->IsLevelOrderFinal());
    EXPECT_FALSE(LevelManager::Instance()->IsCurrentPlanetLastPlanet());

    RunSeconds(2.5f);
    CameraController* camera = CameraController::Instance();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->CanFollow());
    ASSERT_TRUE(camera->followTarget);
    ASSERT_NE(GameManager::Instance(), nullptr);
    ASSERT_NE(GameManager::Instance()->GetPlayer(), nullptr);
    EXPECT_EQ(camera->followTarget->gameObject(), GameManager::Instance()->GetPlayer()->gameObject());
    const engine::Vector3 follow = camera->followTarget->position() + camera->offset;
    EXPECT_LT(engine::Vector3::Distance(camera->transform()->position(), follow), 0.1f);
    EXPECT_TRUE(planet->PlanetSkybox()->gameObject()->activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Messages(engine::LogLevel::Error).front();
}

}  // namespace
