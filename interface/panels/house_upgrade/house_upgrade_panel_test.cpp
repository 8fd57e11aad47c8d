/*
 * Drives the upgrade panel, its row and its houses mostly through button taps, and checks level,
 * Money, haptics and the visible texts. The fixture builds a price table, one panel with one row,
 * the UI around it and two houses. OpenFor repeats the steps a house takes when its world button
 * is pressed, and Look() folds the state of the row into one string, so that a case can compare
 * buttons, price, level and description at once. A test that needs other prices replaces the table
 * before it opens the panel.
 */
#include "interface/panels/house_upgrade/house_upgrade_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/houses/citizen_house.h"
#include "engine/core/game_object.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "interface/indicators/open_panel_indicator.h"
#include "interface/testing/panels_fixture.h"
#include "interface/widgets/money_button.h"
#include "interface/widgets/rewarded_button.h"

namespace {

using Brindle::UIManager::PanelType;
using engine::testing::UiBuilder;
using vendor::HapticPreset;

class HouseUpgradePanelTest : public interfacetest::PanelsTest {
protected:
    HouseUpgradePanelTest() {
        MakeSaveStore();
        MakeResourceStore({{ResourceType::Money, 0}}, DefaultInfos());
        // Created inactive and switched on after the entries are set, so the component wakes with
        // a filled table.
        engine::GameObject* table = engine::GameObject::Create("Population Data", nullptr, false);
        population = table->AddComponent<PopulationDataManager>();
        // Each entry is a price and a capacity. At level 1 the row takes 100 and 2 from the first
        // entry and the next capacity, 4, from the second; level 2 is then the last.
        population->houseUpgradeDataEntries = {{100, 2}, {300, 4}};
        table->SetActive(true);

        engine::GameObject* panelObject = MakePanelObject("House Upgrade");
        panel = panelObject->AddComponent<HouseUpgradePanel>();
        panel->panelType = PanelType::HouseUpgrade;
        panel->isAlwaysPopup = true;
        panel->closeButton = MakeButton(panelObject->transform(), "Close");
        engine::RectTransform* rowRect = UiBuilder::MakeRect(panelObject->transform(), "Capacity Row", {0, 0}, {900, 200});
        row = rowRect->gameObject()->AddComponent<HouseCapacityUpgradeHolder>();
        row->upgradeDescriptionText = MakeText(rowRect, "Description");
        row->upgradeLevelText = MakeText(rowRect, "Level");
        row->upgradeWithMoneyButton = MakeMoneyButton(rowRect, "Money");
        row->upgradeWithRwButton = MakeRewardedButton(rowRect, "Rewarded");
        row->maxLevelIndicator = UiBuilder::MakeRect(rowRect, "Max", {0, 0}, {100, 50})->gameObject();
        panel->houseCapacityUpgradeHolder = row;
        MakeUi({panel});
        first = MakeHouse("House 1");
        second = MakeHouse("House 2");
        // Drops haptics left from the setup, so a test sees just its own.
        Haptics().clear();
    }

    static CitizenHouseUpgradeController* MakeHouse(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<CitizenHouseUpgradeController>();
    }

    // What the house does when its world button is pressed.
    void OpenFor(CitizenHouseUpgradeController* house) {
        // Closing first makes ShowPanel enable the panel again, and OnEnable is where the row
        // picks up the new controller.
        ui->ClosePanel(PanelType::HouseUpgrade);
        if (auto* target = Brindle::UIManager::UIManager::Get<IHouseUpgradePanel>(PanelType::HouseUpgrade))
            target->SetCitizenHouseUpgradeController(house);
        ui->ShowPanel(PanelType::HouseUpgrade, false);
    }
    void SetMoney(int money) { SetHeld(ResourceType::Money, money); }
    int Money() const { return resources->GetResourceAmount(ResourceType::Money); }
    // Hidden parts are left out, so a row at its last level starts with "max" and has no button or
    // price in front.
    std::string Look() const {
        std::string s;
        if (row->upgradeWithMoneyButton->gameObject()->activeSelf())
            s += (row->upgradeWithMoneyButton->button->interactable() ? "money(on) " : "money(grey) ") +
                 row->upgradeWithMoneyButton->buttonTexts[0]->text() + " ";
        if (row->upgradeWithRwButton->gameObject()->activeSelf()) s += "rewarded ";
        if (row->maxLevelIndicator->activeSelf()) s += "max ";
        return s + "| " + row->upgradeLevelText->text() + " | " + row->upgradeDescriptionText->text();
    }

    PopulationDataManager* population = nullptr;
    HouseUpgradePanel* panel = nullptr;
    HouseCapacityUpgradeHolder* row = nullptr;
    CitizenHouseUpgradeController* first = nullptr;
    CitizenHouseUpgradeController* second = nullptr;
};

TEST_F(HouseUpgradePanelTest, TheRowShowsThePriceAndGreysTheMoneyButtonWhileMoneyIsShort) {
    struct Case {
        int money;
        std::string look;
    };
    // 99 is one short of the price and 100 meets it exactly, which pins the comparison as "at
    // least the price".
    const Case cases[] = {
        {99, "money(grey) 100 rewarded | LVL. 1 | Increases House Capacity 2 To 4"},
        {100, "money(on) 100 rewarded | LVL. 1 | Increases House Capacity 2 To 4"},
    };
    for (const Case& c : cases) {
        SetMoney(c.money);
        OpenFor(first);
        EXPECT_EQ(Look(), c.look) << c.money;
    }
}

TEST_F(HouseUpgradePanelTest, PayingRaisesTheLevelOnceAndTheLastLevelShowsTheMaximum) {
    int upgraded = 0;
    first->HouseUpgraded.Connect([&upgraded] { ++upgraded; });
    SetMoney(100);
    OpenFor(first);
    ASSERT_TRUE(Tap(row->upgradeWithMoneyButton->button.get()));
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(first->CurrentLevel(), 2);
    EXPECT_EQ(upgraded, 1);
    EXPECT_EQ(Look(), "max | LVL. 2 | House Reached To Max Capacity!");
    EXPECT_EQ(Haptics(), std::vector<HapticPreset>{HapticPreset::Success});
    // The money button is hidden at the last level, so the handler is called directly to reach the
    // check inside it.
    row->OnUpgradeButtonWithMoneyClicked();
    EXPECT_EQ(first->CurrentLevel(), 2) << "nothing is sold past the last level";
    EXPECT_EQ(upgraded, 1);
}

TEST_F(HouseUpgradePanelTest, ATapAfterMoneyFellBelowThePriceIsRefused) {
    SetMoney(100);
    OpenFor(first);
    EXPECT_TRUE(row->upgradeWithMoneyButton->button->interactable());
    // Money falls from 100 to 70 behind an open row, so the button is still on although the price
    // of 100 can no longer be paid.
    resources->DecreaseResourceAmount(ResourceType::Money, 30);
    row->OnUpgradeButtonWithMoneyClicked();
    EXPECT_EQ(Money(), 70);
    EXPECT_EQ(first->CurrentLevel(), 1);
    EXPECT_TRUE(Haptics().empty());
    // The refused press redraws the row as well, which is why the button is now grey.
    EXPECT_EQ(Look(), "money(grey) 100 rewarded | LVL. 1 | Increases House Capacity 2 To 4");
}

TEST_F(HouseUpgradePanelTest, AWatchedAdRaisesTheLevelWithoutTakingMoney) {
    struct Case {
        const char* name;
        bool online;
        bool ready;
        bool watched;
        int level;
    };
    const Case cases[] = {
        {"watched", true, true, true, 2},
        {"closed early", true, true, false, 1},
        {"no ad ready", true, false, true, 1},
        {"offline", false, true, true, 1},
    };
    for (const Case& c : cases) {
        // The cases share one house, so a level won in an earlier case is taken back.
        first->SetCurrentLevel(1);
        SetMoney(50);
        // The panel opens online with fresh ad settings and gets the state of the case afterwards,
        // so the tap starts from the same button each time.
        SetOnline(true);
        ads = {};
        OpenFor(first);
        SetOnline(c.online);
        ads.ready = c.ready;
        ads.watched = c.watched;
        ASSERT_TRUE(Tap(row->upgradeWithRwButton->button.get())) << c.name;
        EXPECT_EQ(first->CurrentLevel(), c.level) << c.name;
        // 50 is below the price of 100, so a level gained here cannot have been paid for with
        // Money.
        EXPECT_EQ(Money(), 50) << c.name;
    }
}

TEST_F(HouseUpgradePanelTest, OpeningForAnotherHouseShowsThatHousesLevelAndPrice) {
    // A third entry makes level 2 sellable: its price is 1500, shown as 1.5K, and the capacity
    // goes from 4 to 6.
    population->houseUpgradeDataEntries = {{100, 2}, {1500, 4}, {300, 6}};
    second->SetCurrentLevel(2);
    SetMoney(2000);
    OpenFor(first);
    EXPECT_EQ(Look(), "money(on) 100 rewarded | LVL. 1 | Increases House Capacity 2 To 4");
    OpenFor(second);
    EXPECT_EQ(panel->GetCitizenHouseUpgradeController(), second);
    EXPECT_EQ(Look(), "money(on) 1.5K rewarded | LVL. 2 | Increases House Capacity 4 To 6");
    ASSERT_TRUE(Tap(panel->closeButton.get()));
    EXPECT_FALSE(panel->isOpen);
    EXPECT_TRUE(hud->isOpen);
}

// The house's own world button opens the panel for that house.
TEST_F(HouseUpgradePanelTest, TheHousesWorldButtonOpensThePanelForThatHouse) {
    // Inactive until the sign and its button hang below it, so the house first wakes with its sign
    // in place.
    engine::GameObject* houseObject = engine::GameObject::Create("House 3", nullptr, false);
    auto* house = houseObject->AddComponent<CitizenHouseUpgradeController>();
    engine::RectTransform* sign = UiBuilder::MakeRect(canvas->transform(), "House Button", {0, 0}, {200, 200});
    sign->SetParent(houseObject->transform(), false);
    auto* indicator = sign->gameObject()->AddComponent<OpenPanelIndicator>();
    indicator->showPanelButton = MakeButton(sign, "Open");
    houseObject->SetActive(true);
    house->SetCurrentLevel(1);
    SetMoney(100);
    ASSERT_TRUE(Tap(indicator->showPanelButton.get()));
    EXPECT_TRUE(panel->isOpen);
    EXPECT_TRUE(hud->isOpen) << "the panel opens over the HUD";
    EXPECT_EQ(panel->GetCitizenHouseUpgradeController(), house);
    ASSERT_TRUE(Tap(row->upgradeWithMoneyButton->button.get()));
    EXPECT_EQ(house->CurrentLevel(), 2);
    // The sale must reach the house that opened the panel and leave the others at their level.
    EXPECT_EQ(first->CurrentLevel(), 1);
    EXPECT_EQ(Money(), 0);
}

}  // namespace
