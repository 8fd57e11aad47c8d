// The shop as a player meets it on planet 1: pay the sell building's pad, walk into the building, sell.
#include <gtest/gtest.h>

#include "actors/player/player.h"
#include "economy/bags/resource_bag.h"
#include "economy/buildings/resource_sell_building.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "engine/content/content_library.h"
#include "engine/content/scene_manager.h"
#include "engine/testing/source_content.h"
#include "interface/panels/shop/shop_panel.h"
#include "interface/panels/ui_manager.h"
#include "world/flow/game_manager.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/testing/world_fixture.h"
#include "world/unlock/unlock_area.h"
#include "world/unlock/unlock_areas_controller.h"

namespace {

using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;

class ShopOnPlanetTest : public world::testing::WorldTest {
protected:
    // Points the library at the source content, so the scene, the pad's requirements and the
    // prices come from there and not from parts built by the test.
    ShopOnPlanetTest() { engine::ContentLibrary::Current().SetRoot(engine::testing::SourceContentRoot()); }
};

TEST_F(ShopOnPlanetTest, WalkingIntoTheSellBuildingOpensTheShopAndLeavingItBringsBackTheHud) {
    StartPastTheOrientation();
    ASSERT_TRUE(engine::SceneManager::LoadScene(2));
    world::testing::TransitionJournal journal;
    // The journal exists before the stepping starts, so the completed transition is counted; the
    // planet is asked for only after that.
    ASSERT_TRUE(StepUntil([&] { return journal.Count("LevelTransitionCompleted") == 1; }, 6.0f));
    RunSeconds(1.0f);
    Planet* planet = LevelManager::Instance()->CurrentPlanet();
    ASSERT_NE(planet, nullptr);
    Player* player = GameManager::Instance()->GetPlayer();
    ASSERT_NE(player, nullptr);
    ResourceController* store = ResourceController::Instance();

    auto* pads = planet->GetComponentInChildren<UnlockAreasController>(true);
    auto* pad = pads->GetUnlockAreaById(UnlockAreaId::ResourceSellBuildingUnlockArea)->GetComponent<UnlockArea>();
    // Adds exactly what the pad asks for, resource by resource, on top of anything already held.
    for (const auto& need : pad->areaRequirements) store->IncreaseResourceAmount(need.resourceType, need.price);
    // The area events are raised by hand, so the player object never has to move. For the same
    // reason the exit needs its own call later.
    pad->interactionArea->InteractionAreaUserEnteredArea.Raise(player->gameObject());
    // Unlocking may take many frames, so the test waits for the state itself, for at most 20
    // seconds.
    ASSERT_TRUE(StepUntil([&] { return pad->IsUnlocked(); }, 20.0f));
    pad->interactionArea->InteractionAreaUserExitedArea.Raise(player->gameObject());
    RunSeconds(1.0f);

    ResourceSellBuilding* building = planet->GetComponentInChildren<ResourceSellBuilding>(true);
    ASSERT_NE(building, nullptr);
    ASSERT_TRUE(building->gameObject()->activeInHierarchy());
    ShopPanel* shop = UIManager::Instance()->GetPanelByType<ShopPanel>(PanelType::Shop);
    ASSERT_NE(shop, nullptr);
    // Read after the pad is paid, so that cost does not blur the income from the sale.
    const int moneyBefore = store->GetResourceAmount(ResourceType::Money);
    store->IncreaseResourceAmount(ResourceType::Iron, 6);

    building->interactionArea->InteractionAreaUserEnteredArea.Raise(player->gameObject());
    ASSERT_TRUE(StepUntil([&] { return shop->isOpen; }, 3.0f));
    EXPECT_EQ(shop->GetCollector(), player->GetComponent<Collector>());
    ResourceSellHolder* iron = shop->RowOf(ResourceType::Iron);
    ASSERT_NE(iron, nullptr) << "Iron has a price on planet 1";
    // Copied now, because SellAll rebuilds the rows and this one is destroyed.
    const int price = iron->Price();
    EXPECT_GT(price, 0);
    shop->SellAll();
    EXPECT_EQ(store->GetResourceAmount(ResourceType::Iron), 0);
    // A lower bound only: other priced resources may be sold too. At a price of 3, for example,
    // the six Iron alone would add 18.
    EXPECT_GE(store->GetResourceAmount(ResourceType::Money), moneyBefore + 6 * price);
    EXPECT_FALSE(shop->isOpen);

    // The shop has already closed itself here, so leaving must also work with no shop open.
    building->interactionArea->InteractionAreaUserExitedArea.Raise(player->gameObject());
    Step();
    EXPECT_TRUE(UIManager::Instance()->GetPanelByType<Brindle::UIManager::Panel>(PanelType::Game)->isOpen);
}

}  // namespace
