/*
 * Tests the shop against a store with known prices, checking rows, payments, sale events, bag
 * contents and haptics. The fixture builds the store and a closed shop once; each test then calls
 * Stock to set the amounts and Open to build rows from them, in that order, because rows are made
 * when the panel is enabled. Sales are heard through the ResourceSold event and collected in one
 * list, which Stock clears along with the played haptics. Some tests click with a pointer and
 * others call the handlers directly.
 */
#include "interface/panels/shop/shop_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "economy/bags/resource_bag.h"
#include "engine/core/game_object.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "interface/testing/panels_fixture.h"

namespace {

using Brindle::UIManager::PanelType;
using engine::testing::UiBuilder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vendor::HapticPreset;

// Makes a new ResourceInfo on each call, so no two entries share settings.
ResourceTypeResourceInfoEntry Info(ResourceType type, int value, bool bagged) {
    ResourceTypeResourceInfoEntry e;
    e.resourceType = type;
    e.resourceInfo = std::make_shared<ResourceInfo>();
    e.resourceInfo->value = value;
    e.resourceInfo->storedInResourceBag = bagged;
    return e;
}

// Iron sells at 3 and goes in bags, Copper at 5 and does not, Wood has no price, Titanium is held but
// has no settings, and Money, which the shop pays in, has a value too.
std::vector<ResourceTypeResourceInfoEntry> Prices() {
    return {Info(ResourceType::Money, 1, false), Info(ResourceType::Iron, 3, true), Info(ResourceType::Copper, 5, false),
            Info(ResourceType::Wood, 0, true)};
}

class ShopPanelTest : public interfacetest::PanelsTest {
protected:
    ShopPanelTest() {
        Brindle::EventManager::Get<ResourceSold>().AddListener(this, &ShopPanelTest::OnSold);
        MakeShop();
    }
    // The event outlives the fixture, so the listener must go before the object it points to does.
    ~ShopPanelTest() override { Brindle::EventManager::Get<ResourceSold>().RemoveListener(this, &ShopPanelTest::OnSold); }

    void OnSold(int amount, int money) { sold.emplace_back(amount, money); }

    // The store holds exactly these amounts (Wood 5 and Titanium 4 besides), the shop closed, no
    // sales heard, no haptics played.
    void Stock(int money, int iron, int copper) {
        // Closing first makes the next Open a real enable, which rebuilds the rows from the new
        // amounts. This is what lets one test call Stock in a loop.
        ui->ClosePanel(PanelType::Shop);
        const std::pair<ResourceType, int> amounts[] = {{ResourceType::Money, money}, {ResourceType::Iron, iron},
                                                        {ResourceType::Copper, copper}, {ResourceType::Wood, 5},
                                                        {ResourceType::Titanium, 4}};
        for (const auto& [type, amount] : amounts) SetHeld(type, amount);
        // Drops a collector left by an earlier case, so sales touch no bag unless the test sets
        // one afterwards.
        shop->SetCollector(nullptr);
        sold.clear();
        Haptics().clear();
    }

    // The store and the shop, built and registered (closed).
    void MakeShop() {
        MakeSaveStore();
        // All five resources start at 0, and Titanium is left out of the prices on purpose so that
        // a held resource without settings is covered.
        MakeResourceStore({{ResourceType::Money, 0},
                           {ResourceType::Iron, 0},
                           {ResourceType::Copper, 0},
                           {ResourceType::Wood, 0},
                           {ResourceType::Titanium, 0}},
                          Prices());
        engine::GameObject* go = MakePanelObject("Shop");
        shop = go->AddComponent<ShopPanel>();
        shop->panelType = PanelType::Shop;
        shop->closeButton = MakeButton(go->transform(), "Close");
        shop->sellAllButton = MakeButton(go->transform(), "Sell All");
        shop->noItemsToSellObj = UiBuilder::MakeRect(go->transform(), "Nothing To Sell", {0, 0}, {400, 80})->gameObject();
        // UpdateRows destroys every child of this container, so it must hold nothing but rows.
        shop->resourceSellHolderContainer = UiBuilder::MakeRect(go->transform(), "Rows", {0, 0}, {900, 1200});
        shop->sellAllTotalValue = MakeText(go->transform(), "Total");
        shop->resourceSellHolderTemplate = MakeRowTemplate();
        // The shop's type and parts are complete by now; the manager files the panel by type and
        // keeps it closed.
        MakeUi({shop});
    }

    ResourceSellHolder* MakeRowTemplate() {
        // Hangs under the canvas and not under the rows container, where the first rebuild would
        // destroy it.
        engine::RectTransform* r = UiBuilder::MakeRect(canvas->transform(), "Row Template", {0, 0}, {900, 200});
        // Inactive before the component is added, so the template itself never subscribes to its
        // slider or button. Only its active copies do.
        r->gameObject()->SetActive(false);
        auto* row = r->gameObject()->AddComponent<ResourceSellHolder>();
        row->resourceImage = UiBuilder::MakeImage(r, "Icon", {-350, 0}, {100, 100});
        row->resourceAmountText = MakeText(r, "Amount");
        row->moneyAmountText = MakeText(r, "Money");
        row->quantitySlider = UiBuilder::MakeRect(r, "Slider", {0, -50}, {500, 40})->gameObject()->AddComponent<engine::Slider>();
        row->sellButton = MakeButton(r, "Sell");
        return row;
    }

    void Open() { ui->ShowPanel(PanelType::Shop, true); }
    int Held(ResourceType type) const { return resources->GetResourceAmount(type); }

    ShopPanel* shop = nullptr;
    std::vector<std::pair<int, int>> sold;
};

TEST_F(ShopPanelTest, OpeningListsOneRowPerPricedResourceHeldWithHalfOfItOnTheSlider) {
    // Seven Iron at 3 start the slider at 4, worth 12, while the total counts all seven, which
    // makes 21.
    Stock(40, 7, 0);
    Open();
    ASSERT_EQ(shop->Rows().size(), 1u) << "no row for Copper at 0, nor for unpriced Wood, Money or Titanium";
    ResourceSellHolder* iron = shop->RowOf(ResourceType::Iron);
    ASSERT_NE(iron, nullptr);
    EXPECT_EQ(iron->quantitySlider->minValue(), 1.0f);
    EXPECT_EQ(iron->quantitySlider->maxValue(), 7.0f);
    EXPECT_EQ(iron->quantitySlider->value(), 4.0f);
    EXPECT_EQ(iron->moneyAmountText->text(), "12");
    EXPECT_EQ(iron->resourceAmountText->text(), "4");
    EXPECT_EQ(shop->sellAllTotalValue->text(), "21");
    EXPECT_TRUE(shop->sellAllButton->gameObject()->activeSelf());
    EXPECT_FALSE(shop->noItemsToSellObj->activeSelf());
    EXPECT_THAT(Haptics(), IsEmpty()) << "building the rows sets the sliders without a haptic";
}

TEST_F(ShopPanelTest, TheFirstAmountToSellIsHalfTheStockRoundedUp) {
    // Odd stocks show the rounding: 3 gives (3 + 1) / 2 = 2 and 5 gives 3. For 1500 the added one
    // is lost in the division, 1501 / 2 = 750.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {1500, 750}};
    for (const auto& [held, first] : cases) {
        Stock(0, held, 0);
        Open();
        ResourceSellHolder* iron = shop->RowOf(ResourceType::Iron);
        ASSERT_NE(iron, nullptr) << held;
        EXPECT_EQ(iron->AmountToSell(), first) << held;
        EXPECT_EQ(iron->quantitySlider->value(), static_cast<float>(first)) << held;
    }
}

TEST_F(ShopPanelTest, SellingFromARowPaysOnceTakesTheUnitsAndRebuildsTheRows) {
    Stock(10, 7, 0);
    Open();
    engine::testing::PointerScript pointer;
    ASSERT_TRUE(pointer.Click(shop->RowOf(ResourceType::Iron)->sellButton->gameObject()));
    // Gives the replaced row a frame to disappear before the new one is examined.
    pointer.Frames(1);
    // The row offers 4 of 7 Iron, so 10 + 4 * 3 = 22 Money and 3 Iron remain. The rebuilt row then
    // starts at (3 + 1) / 2 = 2, and the total is 3 * 3 = 9.
    EXPECT_EQ(Held(ResourceType::Money), 22);
    EXPECT_EQ(Held(ResourceType::Iron), 3);
    EXPECT_THAT(sold, ElementsAre(std::pair{4, 12}));
    ResourceSellHolder* iron = shop->RowOf(ResourceType::Iron);
    ASSERT_NE(iron, nullptr);
    EXPECT_EQ(iron->MaxAmount(), 3);
    EXPECT_EQ(iron->AmountToSell(), 2);
    EXPECT_EQ(shop->sellAllTotalValue->text(), "9");
    // One haptic for the sale and none for the rebuild, which sets the new sliders silently.
    EXPECT_THAT(Haptics(), ElementsAre(HapticPreset::MediumImpact));
}

TEST_F(ShopPanelTest, SellAllSellsEveryRowReturnsToTheHudAndShowsTheEmptyNote) {
    Stock(0, 7, 2);
    Open();
    EXPECT_EQ(shop->sellAllTotalValue->text(), "31");
    engine::testing::PointerScript pointer;
    ASSERT_TRUE(pointer.Click(shop->sellAllButton->gameObject()));
    // One event per row, with Iron before Copper because the rows are kept in type order. Together
    // 21 + 10 pay the 31 shown before the click.
    EXPECT_THAT(sold, ElementsAre(std::pair{7, 21}, std::pair{2, 10}));
    EXPECT_EQ(Held(ResourceType::Money), 31);
    EXPECT_EQ(Held(ResourceType::Iron), 0);
    EXPECT_EQ(Held(ResourceType::Copper), 0);
    EXPECT_TRUE(shop->noItemsToSellObj->activeSelf());
    EXPECT_FALSE(shop->sellAllButton->gameObject()->activeSelf());
    EXPECT_TRUE(shop->Rows().empty());
    EXPECT_FALSE(shop->isOpen);
    EXPECT_TRUE(hud->isOpen);
    // Selling everything returns before the haptic that a single-row sale plays.
    EXPECT_THAT(Haptics(), IsEmpty());
}

TEST_F(ShopPanelTest, NothingToSellShowsTheNoteAndHidesSellAll) {
    // The store is far from empty here: Money, Wood and Titanium are held, yet none of them may
    // get a row.
    Stock(100, 0, 0);
    Open();
    EXPECT_TRUE(shop->Rows().empty());
    EXPECT_TRUE(shop->noItemsToSellObj->activeSelf());
    EXPECT_FALSE(shop->sellAllButton->gameObject()->activeSelf());
}

TEST_F(ShopPanelTest, ASaleNeverPaysForUnitsThatLeftTheStoreSinceTheRowsWereBuilt) {
    struct Case {
        // What the store still holds of Iron when the sale happens, though the rows were built
        // with 7.
        int heldAtSale;
        bool sellAll;
        int moneyAfter;
        // The expected amount and money of each sale, in order; a row with nothing left must
        // report nothing.
        std::vector<std::pair<int, int>> events;
    };
    // Rows built with Iron 7 (row sells 4; Sell All 7) and Copper 2.
    const Case cases[] = {
        {7, false, 12, {{4, 12}}},
        {2, false, 6, {{2, 6}}},
        {0, false, 0, {}},
        {5, true, 25, {{5, 15}, {2, 10}}},
        {0, true, 10, {{2, 10}}},
    };
    // A row asking for 4 with 2 left sells min(4, 2) = 2 for 6. Sell All with 5 left sells 5 Iron
    // for 15 and 2 Copper for 10, so 25 in all.
    for (const Case& c : cases) {
        Stock(0, 7, 2);
        Open();
        sold.clear();
        // Takes the units out after the rows were built and without a rebuild, so the Iron row
        // still believes in 7.
        resources->DecreaseResourceAmount(ResourceType::Iron, 7 - c.heldAtSale);
        if (c.sellAll) {
            shop->SellAll();
        } else {
            shop->RowOf(ResourceType::Iron)->OnSellButtonClicked();
        }
        EXPECT_EQ(Held(ResourceType::Money), c.moneyAfter) << c.heldAtSale << (c.sellAll ? " sell all" : " row");
        EXPECT_EQ(sold, c.events) << c.heldAtSale << (c.sellAll ? " sell all" : " row");
        EXPECT_GE(Held(ResourceType::Iron), 0);
    }
}

TEST_F(ShopPanelTest, BagStoredResourcesLeaveTheCollectorsBagOnlyWhenOneIsSet) {
    struct Case {
        ResourceType type;
        bool withCollector;
        int ironInBagAfter;
        int copperInBagAfter;
    };
    const Case cases[] = {
        {ResourceType::Iron, true, 3, 2},
        {ResourceType::Iron, false, 7, 2},
        {ResourceType::Copper, true, 7, 2},
    };
    // Iron is kept in bags, so selling 4 leaves 3 of 7 there, but only with a collector set.
    // Copper is not, so its 2 stay in the bag even though the row sells one from the store.
    for (const Case& c : cases) {
        Stock(0, 7, 2);
        economytest::CollectorParts player = MakeCollector("Player", {0, 0, 0});
        // Stock fills only the store, so the bag is brought to the same amounts by hand.
        player.bag->ChangeCurrentAmount(ResourceType::Iron, 7);
        player.bag->ChangeCurrentAmount(ResourceType::Copper, 2);
        // Has to follow Stock, which resets the collector to null.
        if (c.withCollector) shop->SetCollector(player.collector);
        Open();
        shop->RowOf(c.type)->OnSellButtonClicked();
        EXPECT_EQ(player.bag->GetResourceAmount(ResourceType::Iron), c.ironInBagAfter) << engine::EnumName(c.type);
        EXPECT_EQ(player.bag->GetResourceAmount(ResourceType::Copper), c.copperInBagAfter) << engine::EnumName(c.type);
    }
}

TEST_F(ShopPanelTest, TheSliderPicksWholeAmountsHalvesToTheEvenNeighbourAndVibratesSoftly) {
    Stock(0, 9, 0);
    Open();
    ResourceSellHolder* iron = shop->RowOf(ResourceType::Iron);
    const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4}, {6.4f, 6}, {8.6f, 9}};
    for (const auto& [value, amount] : cases) {
        // Calls the handler directly, so fractional values arrive exactly as given. Neither 2.5
        // nor 3.5 simply rounds up or down: both go to the even number.
        iron->OnSliderValueChanged(value);
        EXPECT_EQ(iron->AmountToSell(), amount) << value;
        EXPECT_EQ(iron->moneyAmountText->text(), std::to_string(amount * 3)) << value;
    }
    // One soft haptic for each of the four calls and nothing from opening the shop.
    EXPECT_EQ(Haptics().size(), 4u);
    for (HapticPreset h : Haptics()) EXPECT_EQ(h, HapticPreset::SoftImpact);
}

TEST_F(ShopPanelTest, CloseReturnsToTheHudAndTheSellBuildingFindsTheShopByItsType) {
    Stock(0, 7, 0);
    // Looked up while the shop is still closed: being registered is enough, and the lookup goes
    // through the interface and not the concrete class.
    EXPECT_EQ(Brindle::UIManager::UIManager::Get<IShopPanel>(PanelType::Shop), shop);
    Open();
    EXPECT_TRUE(shop->isOpen);
    engine::testing::PointerScript pointer;
    ASSERT_TRUE(pointer.Click(shop->closeButton->gameObject()));
    EXPECT_FALSE(shop->isOpen);
    EXPECT_TRUE(hud->isOpen);
}

}  // namespace
