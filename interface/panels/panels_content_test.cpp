/*
 * Checks that the game's interface content is wired the way the code expects: panels registered
 * and closed at start, HUD buttons opening and closing them, and references filled in. The fixture
 * builds the interface from its template, and the tests then look objects up by type or by name
 * and press them with a scripted pointer. Because much of what is checked lives in content, a
 * failure may come from an edited template as well as from changed code. The last test loads its
 * templates by path instead of searching the scene.
 */
#include <gtest/gtest.h>

#include "engine/content/content_library.h"
#include "engine/core/game_object.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "interface/hud/power_ups_holder_panel.h"
#include "interface/panels/house_upgrade/house_upgrade_panel.h"
#include "interface/panels/open_panel_button.h"
#include "interface/panels/settings/settings_panel.h"
#include "interface/panels/shop/shop_panel.h"
#include "interface/panels/ui_manager.h"
#include "interface/panels/upgrade_building/upgrade_building_panel.h"
#include "interface/panels/upgrades/upgrades_panel.h"
#include "interface/testing/content_templates.h"
#include "interface/widgets/custom_toggle.h"

namespace {

using Brindle::UIManager::Panel;
using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;

// The pop-up panels and HUD controls as the game's interface template places them.
class PanelsContentTest : public interfacetest::ContentHudTest {
protected:
    // A fatal assertion in the base set-up only leaves that function; the macro makes this one
    // stop as well. The layout is then forced, so clicks are aimed at final positions.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ContentHudTest::SetUp());
        engine::Canvas::ForceUpdateCanvases();
    }
    // Demands exactly one object: none and two both give null, so a duplicate in the content fails
    // just like a missing object.
    template <class T>
    T* Find() const {
        auto found = engine::Engine::Current().FindObjectsOfType<T>(true);
        return found.size() == 1 ? found[0] : nullptr;
    }
    engine::testing::PointerScript pointer;
};

// Settings, upgrades and house upgrade are marked to open as pop-ups in every case, while the shop
// leaves that to its caller.
TEST_F(PanelsContentTest, EachPanelIsRegisteredOnceUnderItsTypeAndClosedAtStart) {
    struct Case {
        PanelType type;
        Panel* panel;
        bool alwaysPopup;
    };
    const Case cases[] = {
        {PanelType::Settings, ui->GetPanelByType<SettingsPanel>(PanelType::Settings), true},
        {PanelType::Upgrade, ui->GetPanelByType<UpgradesPanel>(PanelType::Upgrade), true},
        {PanelType::HouseUpgrade, ui->GetPanelByType<HouseUpgradePanel>(PanelType::HouseUpgrade), true},
        {PanelType::Shop, ui->GetPanelByType<ShopPanel>(PanelType::Shop), false},
    };
    for (const Case& c : cases) {
        // Fatal, because the next checks read through the pointer.
        ASSERT_NE(c.panel, nullptr) << engine::EnumName(c.type);
        EXPECT_EQ(c.panel->isAlwaysPopup, c.alwaysPopup) << engine::EnumName(c.type);
        EXPECT_FALSE(c.panel->isOpen) << engine::EnumName(c.type);
    }
    // Asks again by interface type through the static lookup, the way code that does not know the
    // concrete panel class would.
    EXPECT_NE(UIManager::Get<IShopPanel>(PanelType::Shop), nullptr) << "the sell building finds the shop";
    EXPECT_NE(UIManager::Get<IHouseUpgradePanel>(PanelType::HouseUpgrade), nullptr);
    ShopPanel* shop = ui->GetPanelByType<ShopPanel>(PanelType::Shop);
    EXPECT_TRUE(shop->resourceSellHolderTemplate && shop->resourceSellHolderContainer && shop->sellAllButton &&
                shop->noItemsToSellObj && shop->sellAllTotalValue && shop->closeButton);
    UpgradesPanel* upgrades = ui->GetPanelByType<UpgradesPanel>(PanelType::Upgrade);
    // Fatal, because the next line reaches through this prefab to the one nested in it.
    ASSERT_TRUE(upgrades->upgradeCategoryHolderPrefab);
    EXPECT_TRUE(upgrades->upgradeCategoryHolderPrefab->upgradeHolderPrefab);
}

// Both rounds run in one scene, so the second button is pressed after the first panel has been
// opened and closed again.
TEST_F(PanelsContentTest, TheHudButtonsOpenSettingsAndUpgradesOverTheHudAndTheirCloseButtonsLeaveIt) {
    struct Case {
        const char* button;
        PanelType type;
    };
    const Case cases[] = {{"Settings Button", PanelType::Settings}, {"Upgrades Button", PanelType::Upgrade}};
    for (const Case& c : cases) {
        engine::GameObject* button = engine::GameObject::Find(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        ASSERT_TRUE(pointer.Click(button)) << c.button;
        Panel* panel = ui->GetPanelByType<Panel>(c.type);
        EXPECT_TRUE(panel->isOpen) << c.button;
        // The pop-up flag together with the still open Game panel shows that the panel came on top
        // of the HUD and did not replace it.
        EXPECT_TRUE(panel->isCurrentlyPopup) << c.button;
        EXPECT_TRUE(ui->GetPanelByType<Panel>(PanelType::Game)->isOpen) << c.button;
        // The panel has only just become active; its layout is rebuilt before the pointer aims at
        // a button inside it.
        engine::Canvas::ForceUpdateCanvases();
        engine::GameObject* close = nullptr;
        // The button is found by its object's name, so renaming "Close" in the content fails the
        // test. If several carry that name, the last one is used.
        for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>())
            if (b->gameObject()->name() == "Close") close = b->gameObject();
        ASSERT_NE(close, nullptr) << c.button;
        ASSERT_TRUE(pointer.Click(close)) << c.button;
        EXPECT_FALSE(panel->isOpen) << c.button;
        EXPECT_TRUE(ui->GetPanelByType<Panel>(PanelType::Game)->isOpen) << c.button;
    }
}

TEST_F(PanelsContentTest, TheSettingsToggleIsWiredAndThePopulationCountStartsHidden) {
    SettingsPanel* settings = ui->GetPanelByType<SettingsPanel>(PanelType::Settings);
    ASSERT_TRUE(settings->hapticButton);
    ASSERT_TRUE(settings->closeButton);
    PopulationIndicator* population = Find<PopulationIndicator>();
    ASSERT_NE(population, nullptr);
    auto* group = population->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // The count is hidden through its group's transparency, so this test looks at alpha and not at
    // whether the object is active.
    EXPECT_EQ(group->alpha(), 0.0f);
    PowerUpsHolderPanel* powerUps = Find<PowerUpsHolderPanel>();
    ASSERT_NE(powerUps, nullptr);
    EXPECT_TRUE(powerUps->powerUpInfoHolderPrefab);
}

// Two templates, one with a level and one with a description, carry the same component and must
// fill the same six references.
TEST_F(PanelsContentTest, TheWorldPanelsOfUpgradeBuildingsHaveEveryPart) {
    for (const char* path : {"templates/interface/world/upgrade_building_panel_level.json",
                             "templates/interface/world/upgrade_building_panel_description.json"}) {
        engine::GameObject* t = engine::ContentLibrary::Current().LoadTemplate(path);
        ASSERT_NE(t, nullptr) << path;
        auto* p = t->GetComponent<UpgradeBuildingPanel>();
        ASSERT_NE(p, nullptr) << path;
        // One combined check: a failure prints the template's path but not which of the references
        // is empty.
        EXPECT_TRUE(p->upgradeButton && p->inActiveUpgradeButton && p->resourceOfferRewardedButton &&
                    p->resourceAmountHolderTemplate && p->resourceAmountHoldersParent && p->resourceWarningText)
            << path;
    }
}

}  // namespace
