#include <gtest/gtest.h>

#include "economy/buildings/buildings_controller.h"
#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "economy/buildings/resource_sell_building.h"
#include "economy/collectables/collector.h"
#include "economy/testing/economy_fixture.h"
#include "engine/core/type_info.h"
#include "engine/ui/image.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "interface/panels/panel.h"
#include "interface/panels/ui_manager.h"

namespace {

using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;

class BuildingsControllerTest : public engine::testing::EngineTest {};

TEST_F(BuildingsControllerTest, FindsTheFirstListedBuildingOfAnIdAndOnlyAsItsOwnClass) {
    auto make = [](const char* name, BuildingId id) {
        auto* b = engine::GameObject::Create(name)->AddComponent<Building>();
        b->buildingId = id;
        return b;
    };
    Building* first = make("Gear shop", BuildingId::Upgrade);
    Building* second = make("Bag shop", BuildingId::Upgrade);
    // Its id is not set here: the lookup below relies on the default, PumpMachine.
    auto* pump = engine::GameObject::Create("Pump")->AddComponent<PumpMachineBuilding>();
    auto* controller = engine::GameObject::Create("Planet")->AddComponent<BuildingsController>();
    // Two entries share the Upgrade id, so the order of this list decides which one is found.
    controller->allBuildings = {first, second, pump};
    ASSERT_EQ(BuildingsController::Instance(), controller);

    EXPECT_EQ(controller->GetBuildingById<Building>(BuildingId::Upgrade), first);
    EXPECT_EQ(controller->GetBuildingById<PumpMachineBuilding>(BuildingId::PumpMachine), pump);
    // No listed building has this id, which is the other way to get null, and one that logs
    // nothing.
    EXPECT_EQ(controller->GetBuildingById<Building>(BuildingId::Warehouse), nullptr);
    EXPECT_EQ(controller->GetBuildingById<PumpMachineBuilding>(BuildingId::Upgrade), nullptr)
        << "the wrong class is an empty answer, not a crash";
    // The warning names the id asked for, so its text must contain the enum name.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Upgrade"));

    // A second controller gives way; once the planet goes, the next one takes over.
    engine::Ref<BuildingsController> other =
        engine::GameObject::Create("Next planet")->AddComponent<BuildingsController>();
    EXPECT_FALSE(other) << "the second destroys itself";
    // After a step has passed, the rejected controller must not have taken the first one's claim
    // with it.
    Step();
    EXPECT_EQ(BuildingsController::Instance(), controller);
    // Destroying the object takes its controller along, and that frees the place for the next
    // planet's.
    engine::Destroy(controller->gameObject());
    Step();
    EXPECT_EQ(BuildingsController::Instance(), nullptr);
    auto* next = engine::GameObject::Create("Planet 2")->AddComponent<BuildingsController>();
    EXPECT_EQ(BuildingsController::Instance(), next);
}

// The shop panel as the sell building sees it.
class ShopPanelStandIn : public Brindle::UIManager::Panel, public IShopPanel {
public:
    static void Describe(engine::Settings<ShopPanelStandIn>&) {}
    // Stores the collector so a test can see whom the sell building handed to the shop.
    void SetCollector(Collector* c) override { collector = c; }
    engine::Ref<Collector> collector;
};

class ResourceSellBuildingTest : public economytest::EconomyTest {
protected:
    ResourceSellBuildingTest() {
        // The UI stays inactive until the manager has its panel list, so nothing wakes with half
        // its setup.
        engine::GameObject* ui = engine::GameObject::Create("UI", nullptr, false);
        auto* game = engine::GameObject::Create("Game", ui->transform(), false)->AddComponent<Brindle::UIManager::Panel>();
        game->panelType = PanelType::Game;
        shop = engine::GameObject::Create("Shop", ui->transform(), false)->AddComponent<ShopPanelStandIn>();
        shop->panelType = PanelType::Shop;
        auto* manager = ui->AddComponent<UIManager>();
        manager->_allPanels = {game, shop};
        ui->SetActive(true);
        // Counts each pop-up announcement, which lets tests tell that the shop opened exactly once
        // or not at all.
        Brindle::EventManager::Get<PopUpPanelShown>().AddListener(this, &ResourceSellBuildingTest::OnPopUp);

        // Kept inactive as well, so the building wakes with its area, covers and bar already
        // assigned.
        engine::GameObject* go = engine::GameObject::Create("Sell", nullptr, false);
        // The area has no collider here, so no contact can fire it and the tests raise its events
        // themselves.
        area = engine::GameObject::Create("Area", go->transform())->AddComponent<InteractionArea>();
        left = engine::GameObject::Create("Left", go->transform())->transform();
        right = engine::GameObject::Create("Right", go->transform())->transform();
        fill = engine::GameObject::Create("Fill", go->transform())->AddComponent<engine::Image>();
        sell = go->AddComponent<ResourceSellBuilding>();
        sell->interactionArea = area;
        sell->leftCover = left;
        sell->rightCover = right;
        sell->fillImage = fill;
        go->SetActive(true);
        player = MakeCollector("Player", {0, 0, 0});
    }
    ~ResourceSellBuildingTest() override {
        // Undoes the constructor's AddListener, so that no later pop-up event calls a fixture that
        // is gone.
        Brindle::EventManager::Get<PopUpPanelShown>().RemoveListener(this, &ResourceSellBuildingTest::OnPopUp);
    }
    void OnPopUp() { ++popUps; }
    // Reads the left cover's turn about z: 0 is closed and 120 is open.
    float LeftAngle() const { return left->localEulerAngles().z; }

    ShopPanelStandIn* shop = nullptr;
    InteractionArea* area = nullptr;
    engine::Transform* left = nullptr;
    engine::Transform* right = nullptr;
    engine::Image* fill = nullptr;
    ResourceSellBuilding* sell = nullptr;
    economytest::CollectorParts player;
    int popUps = 0;
};

TEST_F(ResourceSellBuildingTest, StayingASecondOpensTheShopOverTheHud) {
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    EXPECT_EQ(shop->collector.get(), player.collector);
    // Past the half second the covers take, but short of the full second the shop waits for.
    RunSeconds(0.6f);
    EXPECT_NEAR(LeftAngle(), 120.0f, 1e-3f) << "the covers are open after half a second";
    EXPECT_GT(fill->fillAmount(), 0.5f);
    EXPECT_EQ(popUps, 0);
    // Now 1.1 seconds in all, so the wait is over and the pop-up has come once.
    RunSeconds(0.5f);
    EXPECT_EQ(popUps, 1);
    EXPECT_TRUE(shop->isOpen);

    area->InteractionAreaUserExitedArea.Raise(player.object);
    EXPECT_FALSE(shop->isOpen) << "leaving brings the HUD back";
    // Closing the covers fits in the same 0.6 seconds as opening them.
    RunSeconds(0.6f);
    EXPECT_NEAR(LeftAngle(), 0.0f, 1e-3f);
}

TEST_F(ResourceSellBuildingTest, LeavingWithinTheSecondNeverOpensTheShop) {
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    // Leaves with the covers part way open and the bar part way full, so both have something to
    // undo.
    RunSeconds(0.3f);
    area->InteractionAreaUserExitedArea.Raise(player.object);
    EXPECT_EQ(fill->fillAmount(), 0.0f) << "the bar starts again from empty";
    // Long enough for the one-second wait to have run out if leaving had not cancelled it.
    RunSeconds(2.0f);
    EXPECT_EQ(popUps, 0);
    EXPECT_FALSE(shop->isOpen);
    EXPECT_NEAR(LeftAngle(), 0.0f, 1e-3f);
}

TEST_F(ResourceSellBuildingTest, UnlockingWithTheAnimationGrowsItFromNothing) {
    sell->Unlock(true);
    // Read before any time passes: the scale must drop to 0 at once, or the building would show at
    // full size for a frame.
    EXPECT_EQ(sell->transform()->localScale().x, 0.0f);
    // The growth must be finished by now, with the scale at exactly full size.
    RunSeconds(0.55f);
    EXPECT_FLOAT_EQ(sell->transform()->localScale().x, 1.0f);
}

}  // namespace

// Stands outside the unnamed namespace, whose names are still visible in the rest of this source
// file.
ENGINE_REGISTER_COMPONENT(ShopPanelStandIn);
