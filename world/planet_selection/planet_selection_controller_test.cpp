/*
 * Checks the map's round trip in a scene with real panels, camera, world bend and level manager.
 * StartOnFirstPlanet builds that scene and waits for the start reveal; OpenMapOver then raises the
 * start event and checks the flight up, after which each test picks a planet. Completion events
 * are counted through a free function, and level changes through the journal, so the two ways of
 * leaving the map can be told apart.
 */
#include "world/planet_selection/planet_selection_controller.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "framework/events/game_events.h"
#include "interface/hud/fade_panel.h"
#include "interface/hud/game_panel.h"
#include "interface/panels/ui_manager.h"
#include "services/testing/fake_vendors.h"
#include "services/testing/tessera_recorder.h"
#include "world/camera/camera_controller.h"
#include "world/civilization/testing/civilization_fixture.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/planet/planet_data_entry.h"
#include "world/rendering/curved_world_manager.h"

namespace {

using Brindle::EventManager::Get;
using Brindle::UIManager::Panel;
using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;

// Lives outside the fixture because the listener is a plain function with no object to hold the
// count. It therefore outlasts a test, and SetUp has to reset it.
int& CompletedCount() {
    static int count = 0;
    return count;
}
void OnCompleted() { ++CompletedCount(); }

class PlanetSelectionControllerTest : public world::testing::CivilizationTest {
protected:
    void SetUp() override {
        CompletedCount() = 0;
        Get<PlanetSelectionTransitionCompleted>().AddListener(&OnCompleted);
    }
    // The event outlives the fixture object, so a listener left in place would be added again by
    // the next SetUp and count each completion twice.
    void TearDown() override { Get<PlanetSelectionTransitionCompleted>().RemoveListener(&OnCompleted); }

    // The interface with the fade, the HUD and an empty planet map panel.
    void MakeInterfaceWithMap() {
        // Created inactive, so the panels can get their types and the fade its image before
        // anything wakes.
        auto* root = engine::GameObject::Create("Interface", nullptr, false);
        auto* ui = root->AddComponent<UIManager>();
        auto* fadeObject = engine::GameObject::Create("Fade", root->transform());
        auto* image = fadeObject->AddComponent<engine::Image>();
        image->SetColor({0, 0, 0, 1});
        auto* fade = fadeObject->AddComponent<FadePanel>();
        fade->panelType = PanelType::Fade;
        fade->fadeImage = image;
        auto* hud = engine::GameObject::Create("HUD", root->transform())->AddComponent<GamePanel>();
        hud->panelType = PanelType::Game;
        auto* map = engine::GameObject::Create("Map", root->transform())->AddComponent<Panel>();
        map->panelType = PanelType::PlanetSelection;
        ui->_allPanels = {fade, hud, map};
        // Comes last, once the list of panels is filled, because activation wakes the whole
        // interface at once.
        root->SetActive(true);
    }
    // Planet 1 of the order revealed and followed, with the map's controller in the scene.
    PlanetSelectionController* StartOnFirstPlanet(const std::vector<int>& order,
                                                  const std::vector<int>& catalogue = {}) {
        MakeSaveStore();
        MakeGameData();
        MakeGameRecords();
        MakeInterfaceWithMap();
        MakeCameraRig();
        MakeCurvedWorld();
        MakeGameManager();
        // An empty catalogue stands for the planets of the order. A separate list lets a test
        // leave one out: order {1, 2} with catalogue {2} plays planet 1 without any data for it.
        MakeCatalogue(catalogue.empty() ? order : catalogue);
        MakePlanetLevelManager(order);
        MakePlanetRecords();
        auto* controller =
            engine::GameObject::Create("Planet Selection")->AddComponent<PlanetSelectionController>();
        // The reveal must be over before a test raises the map event, or its camera work would mix
        // with the flight being measured.
        EXPECT_TRUE(StepUntil([] { return LevelManager::Instance()->IsStartRevealDone(); }, 10.0f));
        RunSeconds(3.0f);
        return controller;
    }
    static bool Open(PanelType type) {
        // Gives false for a panel that does not exist as well as for a hidden one.
        auto* panel = UIManager::Instance()->GetPanelByType<Panel>(type);
        return panel && panel->gameObject()->activeSelf();
    }
    static int CurrentPlanetId() {
        Planet* p = LevelManager::Instance()->CurrentPlanet();
        // The value -1 stands for no current planet, so a comparison with a real id fails instead
        // of reading through null.
        return p ? p->LevelID() : -1;
    }
    static CameraController* Camera() { return CameraController::Instance(); }
    static float Curve() { return CurvedWorldManager::Instance()->CurveAmount(); }

    // Opens the map and checks the flight up over the planet with that planet's view settings.
    void OpenMapOver(int planetId, const PlanetDataEntry* expected = nullptr) {
        SCOPED_TRACE(planetId);
        // The caller passes its own expected data when the planet is not in the catalogue;
        // otherwise the planet's own entry is used.
        const PlanetDataEntry& data = expected ? *expected : *PlanetData(planetId);
        Get<PlanetSelectionTransitionStarted>().Execute();
        EXPECT_FALSE(Open(PanelType::Game));
        EXPECT_FALSE(Camera()->CanFollow());
        // The flight takes 2.0 seconds. At 1.9 the map must still be closed, and 0.2 later, at
        // 2.1, it must be open, so the two checks enclose the arrival.
        RunSeconds(1.9f);
        EXPECT_FALSE(Open(PanelType::PlanetSelection)) << "shown before the camera arrived";
        RunSeconds(0.2f);
        EXPECT_TRUE(Open(PanelType::PlanetSelection));
        // The camera ends above the origin at the height from the planet's data, pitched by 90
        // degrees.
        const engine::Vector3 at = Camera()->transform()->position();
        EXPECT_NEAR(at.x, 0.0f, 1e-3f);
        EXPECT_NEAR(at.y, data.cameraYOffsetForView, 1e-3f);
        EXPECT_NEAR(at.z, 0.0f, 1e-3f);
        EXPECT_NEAR(Camera()->transform()->eulerAngles().x, 90.0f, 1e-2f);
        EXPECT_NEAR(Curve(), data.curveAmountForView, 1e-3f);
    }

    world::testing::TransitionJournal journal;
    vendor::testing::FakeVendors vendors;
    services::testing::TesseraRecorder analytics;
};

TEST_F(PlanetSelectionControllerTest, ChoosingTheCurrentPlanetFliesBackToThePlayerOnce) {
    // Set before the scene is built. The bend for the view (55) and for play (20) differ, so the
    // later checks show which of them was applied on the way up and on the way back.
    PlanetData(1)->cameraYOffsetForView = 120.0f;
    PlanetData(1)->curveAmountForView = 55.0f;
    PlanetData(1)->curveAmount = 20.0f;
    PlanetSelectionController* selection = StartOnFirstPlanet({1, 2});
    OpenMapOver(1);

    selection->PlanetSelected(1);
    EXPECT_FALSE(Open(PanelType::PlanetSelection));
    // The same 1.9 and 0.2 second steps enclose the landing: no completion and no following before
    // it, both after it.
    RunSeconds(1.9f);
    EXPECT_EQ(CompletedCount(), 0);
    EXPECT_FALSE(Camera()->CanFollow());
    RunSeconds(0.2f);
    EXPECT_EQ(CompletedCount(), 1);
    EXPECT_TRUE(Open(PanelType::Game));
    EXPECT_TRUE(Camera()->CanFollow());
    EXPECT_NEAR(Curve(), 20.0f, 1e-3f);
    // Extra time after the landing would reveal a second completion from a callback that ran
    // twice.
    RunSeconds(3.0f);
    EXPECT_EQ(CompletedCount(), 1);
    EXPECT_EQ(journal.Count("LevelTransitionStarted"), 0);
    EXPECT_EQ(CurrentPlanetId(), 1);
}

TEST_F(PlanetSelectionControllerTest, APlanetMissingFromTheCatalogueIsViewedWithTheDefaults) {
    // Planet 1 gets a height of 150 but is left out of the catalogue, so the flight has to use the
    // height of a default entry instead.
    PlanetData(1)->cameraYOffsetForView = 150.0f;
    PlanetSelectionController* selection = StartOnFirstPlanet({1, 2}, {2});
    const PlanetDataEntry defaults;
    OpenMapOver(1, &defaults);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Planet 1 has no planet data"));
    selection->PlanetSelected(1);
    RunSeconds(2.1f);
    EXPECT_EQ(CompletedCount(), 1);
    EXPECT_NEAR(Curve(), defaults.curveAmount, 1e-3f);
}

TEST_F(PlanetSelectionControllerTest, TheMapFliesToAnotherPlanetAndBack) {
    PlanetData(2)->cameraYOffsetForView = 140.0f;
    PlanetData(2)->curveAmountForView = 65.0f;
    PlanetSelectionController* selection = StartOnFirstPlanet({1, 2});
    struct Leg {
        int from;
        int to;
    };
    // Each leg starts where the one before it ended, so the second also proves that the map works
    // after a level change.
    const Leg legs[] = {{1, 2}, {2, 1}};
    // The start reveal has its own transition events.
    const int startedBefore = journal.Count("LevelTransitionStarted");
    const int completedBefore = journal.Count("LevelTransitionCompleted");
    int changes = 0;
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.to);
        OpenMapOver(leg.from);
        selection->PlanetSelected(leg.to);
        EXPECT_FALSE(Open(PanelType::PlanetSelection));
        ++changes;
        // Counts are compared with those taken after the start: the first leg expects one more
        // than before, the second two more.
        EXPECT_EQ(journal.Count("LevelTransitionStarted"), startedBefore + changes);
        ASSERT_TRUE(StepUntil([&] { return journal.Count("LevelTransitionCompleted") == completedBefore + changes; },
                              15.0f));
        EXPECT_EQ(journal.CompletedPlanets().back(), leg.to);
        EXPECT_EQ(CurrentPlanetId(), leg.to);
        // The level change brings back the HUD and the following camera in its own time, and the
        // next leg may open the map only after that.
        ASSERT_TRUE(StepUntil([] { return Open(PanelType::Game) && Camera()->CanFollow(); }, 10.0f));
        // The level change is not the map's way back: it raises no completion of its own.
        EXPECT_EQ(CompletedCount(), 0);
    }
}

}  // namespace
