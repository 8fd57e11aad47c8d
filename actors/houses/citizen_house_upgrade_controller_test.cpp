/*
 * Tests the hand-over between a house's world button, its upgrade controller and the upgrade
 * panel. The fixture registers a panel with a UI manager, builds houses with a button underneath,
 * and raises the button's event by hand. The recording panel notes the controller it receives and
 * its own open state at that moment, which is how the order of handing over and opening is
 * checked.
 */
#include <gtest/gtest.h>

#include "actors/houses/citizen_house.h"
#include "actors/houses/house_upgrade_panel_link.h"
#include "engine/core/game_object.h"
#include "engine/testing/engine_fixture.h"
#include "interface/indicators/open_panel_indicator.h"
#include "interface/panels/ui_manager.h"
#include "interface/testing/recording_panel.h"

namespace {

using engine::GameObject;
using Brindle::UIManager::PanelType;

// The house-upgrade panel as the house sees it: writes down each house it is handed, and whether it
// was already open then.
class RecordingHouseUpgradePanel : public RecordingPanel, public IHouseUpgradePanel {
public:
    struct Call {
        CitizenHouseUpgradeController* controller;
        bool wasOpen;
    };
    std::vector<Call> calls;

    void SetCitizenHouseUpgradeController(CitizenHouseUpgradeController* controller) override {
        calls.push_back({controller, isOpen});
    }
};

class CitizenHouseUpgradeControllerTest : public engine::testing::EngineTest {
protected:
    // The panels' journal is static, so it would carry entries into the next test.
    ~CitizenHouseUpgradeControllerTest() override { RecordingPanel::Journal().clear(); }

    // P decides whether the panel accepts a house: RecordingHouseUpgradePanel does, RecordingPanel
    // does not. The manager is activated after its panel list is filled, so it wakes with the
    // panel known.
    template <class P>
    P* MakeUi() {
        GameObject* panelObject = GameObject::Create("House Upgrade", nullptr, false);
        auto* panel = panelObject->AddComponent<P>();
        panel->panelType = PanelType::HouseUpgrade;
        GameObject* uiObject = GameObject::Create("UI", nullptr, false);
        ui = uiObject->AddComponent<Brindle::UIManager::UIManager>();
        ui->_allPanels = {panel};
        uiObject->SetActive(true);
        return panel;
    }

    // A house with its world button.
    CitizenHouseUpgradeController* MakeHouse(const std::string& name) {
        GameObject* go = GameObject::Create(name, nullptr, false);
        auto* controller = go->AddComponent<CitizenHouseUpgradeController>();
        go->AddComponent<CitizenHouse>();
        // Added before activation, so the button is already a child when the controller wakes.
        GameObject::Create("Button", go->transform())->AddComponent<OpenPanelIndicator>();
        go->SetActive(true);
        return controller;
    }

    static void Press(CitizenHouseUpgradeController* house) {
        house->GetComponentInChildren<OpenPanelIndicator>(true)->PanelAboutToOpen.Raise();
    }

    Brindle::UIManager::UIManager* ui = nullptr;
};

TEST_F(CitizenHouseUpgradeControllerTest, TheButtonHandsThePanelItsHouseBeforeOpeningIt) {
    auto* panel = MakeUi<RecordingHouseUpgradePanel>();
    CitizenHouseUpgradeController* first = MakeHouse("First");
    CitizenHouseUpgradeController* second = MakeHouse("Second");

    Press(first);
    ASSERT_EQ(panel->calls.size(), 1u);
    EXPECT_EQ(panel->calls[0].controller, first);
    EXPECT_FALSE(panel->calls[0].wasOpen);
    EXPECT_TRUE(panel->isOpen);
    EXPECT_EQ(ui->CurrentMainPanel(), panel) << "a main panel, not a popup";

    ui->CloseAllPanels();
    Press(second);
    ASSERT_EQ(panel->calls.size(), 2u);
    EXPECT_EQ(panel->calls[1].controller, second);

    // A house whose object is switched off no longer hears its button.
    ui->CloseAllPanels();
    first->gameObject()->SetActive(false);
    // Raised straight on the button's event, so a count that stays at 2 shows that the controller
    // has stopped listening.
    first->GetComponentInChildren<OpenPanelIndicator>(true)->PanelAboutToOpen.Raise();
    EXPECT_EQ(panel->calls.size(), 2u);
    EXPECT_FALSE(panel->isOpen);
}

TEST_F(CitizenHouseUpgradeControllerTest, APanelThatTakesNoHouseStillOpensAndNoInterfaceIsNoHarm) {
    CitizenHouseUpgradeController* house = MakeHouse("Lone");
    Press(house);  // no interface in the scene
    auto* panel = MakeUi<RecordingPanel>();
    // RecordingPanel does not implement IHouseUpgradePanel, so there is nothing to hand the house
    // to; opening must go on regardless.
    Press(house);
    EXPECT_TRUE(panel->isOpen);
}

}  // namespace
