/*
 * Plays one short session on the planet map with real taps: the button is switched on, the map
 * opened, its cards read and the current planet chosen to get back. The fixture places the HUD
 * content first, then the camera, the world and a two-planet run, and only looks up the panel and
 * the button once the start reveal is over. As the objects come from content and not from code, a
 * reference lost there shows up here as a null or as a tap with no effect.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/canvas.h"
#include "interface/panels/planet_map/planet_civilization_holder.h"
#include "interface/panels/planet_map/planet_map_holder.h"
#include "interface/panels/planet_map/planet_selection_button.h"
#include "interface/panels/planet_map/planet_selection_panel.h"
#include "interface/panels/ui_manager.h"
#include "interface/testing/content_templates.h"
#include "services/testing/fake_vendors.h"
#include "services/testing/tessera_recorder.h"
#include "world/camera/camera_controller.h"
#include "world/civilization/planet_civilization_controller.h"
#include "world/civilization/testing/civilization_fixture.h"
#include "world/flow/level_manager.h"
#include "engine/core/engine.h"
#include "world/planet_selection/planet_selection_controller.h"

namespace {

using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;

// The planet map as the HUD's content files give it, over a two-planet game.
class PlanetMapContentTest : public world::testing::CivilizationTest {
protected:
    void SetUp() override {
        MakeSaveStore();
        ASSERT_NE(interfacetest::PlaceFromContent(interfacetest::kHudTemplate), nullptr);
        MakeCameraRig();
        MakeCurvedWorld();
        StartRun({1, 2}, {1, 2});
        engine::GameObject::Create("Planet Selection")->AddComponent<PlanetSelectionController>();
        ASSERT_TRUE(StepUntil([] { return LevelManager::Instance()->IsStartRevealDone(); }, 10.0f));
        panel = UIManager::Get<PlanetSelectionPanel>(PanelType::PlanetSelection);
        ASSERT_NE(panel, nullptr);
        button = engine::Engine::Current().FindObjectOfType<PlanetSelectionButton>();
        ASSERT_NE(button, nullptr);
    }
    bool Tap(const engine::GameObject* target) {
        // Layouts are brought up to date before the click, so that it is aimed at where the target
        // stands now.
        engine::Canvas::ForceUpdateCanvases();
        return pointer.Click(target);
    }

    PlanetSelectionPanel* panel = nullptr;
    PlanetSelectionButton* button = nullptr;
    engine::testing::PointerScript pointer;
    vendor::testing::FakeVendors vendors;
    services::testing::TesseraRecorder analytics;
};

TEST_F(PlanetMapContentTest, TheMapButtonIsOffUntilSwitchedOnThenTheMapOpensAndLetsThePlayerBack) {
    // Longer than the button's own wait, so that only the missing switch can be what hides it.
    RunSeconds(1.5f);
    EXPECT_FALSE(button->IsShown());
    PlanetSelectionButton::SetPlanetMapActivated(true);
    ASSERT_TRUE(button->IsShown());

    ASSERT_TRUE(Tap(button->gameObject()));
    ASSERT_TRUE(StepUntil([this] { return panel->IsActive(); }, 3.0f));
    ASSERT_EQ(panel->Cards().size(), 2u);
    PlanetMapHolder* current = panel->Cards()[0].get();
    // A first opening with nothing else reachable keeps the way back.
    ASSERT_TRUE(current->IsMoveButtonInteractable());
    // Planet 1 is not full yet, so planet 2 stays closed although the tutorial mark already points
    // at it.
    EXPECT_FALSE(panel->Cards()[1]->IsMoveButtonInteractable());
    EXPECT_TRUE(panel->Cards()[1]->tutorialIndicator->activeSelf());
    EXPECT_FALSE(current->civilizationHolder->gameObject()->activeSelf());

    // Choosing the planet the player is already on closes the map and hands the camera back, which
    // takes some frames.
    ASSERT_TRUE(Tap(current->moveButton->gameObject()));
    EXPECT_FALSE(panel->isOpen);
    ASSERT_TRUE(StepUntil([] { return CameraController::Instance()->CanFollow(); }, 3.0f));
    EXPECT_TRUE(UIManager::Get<Brindle::UIManager::Panel>(PanelType::Game)->isOpen);
    // Back on the HUD, the button shows again after its wait.
    RunSeconds(1.1f);
    EXPECT_TRUE(button->IsShown());
}

}  // namespace
