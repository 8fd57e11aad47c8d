/*
 * Drives the tank with simulated time and checks what reaches it, the store, the bag and the save
 * data. MakeTank builds the tank and its area, Enter brings in a stocked player by raising the
 * area's event directly, and the tests then run the clock and read the amounts.
 */
#include "economy/buildings/pump_machine/pump_machine_building_tank_controller.h"

#include <gtest/gtest.h>

#include "economy/testing/economy_fixture.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"

namespace {

using economytest::CollectorParts;
using Kind = Brindle::PoolManager::Pools::Types;

class PumpMachineBuildingTankControllerTest : public economytest::EconomyTest {
protected:
    PumpMachineBuildingTankControllerTest() {
        MakeSaveStore();
        MakeResourceStore();
        MakePools();
    }

    PumpMachineBuildingTankController* MakeTank(int capacity = 50) {
        area = engine::GameObject::Create("TankArea")->AddComponent<InteractionArea>();
        // Created inactive so that the area and capacity are set before activation: OnEnable
        // subscribes to the area and would find none otherwise.
        engine::GameObject* go = engine::GameObject::Create("Tank", nullptr, false);
        go->transform()->SetPosition({3, 0, 0});
        savable = go->AddComponent<SavableObject>();
        tank = go->AddComponent<PumpMachineBuildingTankController>();
        tank->interactionArea = area;
        tank->capacity = capacity;
        go->SetActive(true);
        tank->OxygenGiven.Connect([this] { ++given; });
        return tank;
    }

    // The store and the bag get the same amount, because a gathered unit is taken from both.
    CollectorParts Enter(int oxygen) {
        player = MakeCollector("Player", {0, 0, 0}, 100);
        resources->IncreaseResourceAmount(ResourceType::Oxygen, oxygen);
        player.bag->ChangeCurrentAmount(ResourceType::Oxygen, oxygen);
        area->InteractionAreaUserEnteredArea.Raise(player.object);
        return player;
    }

    InteractionArea* area = nullptr;
    SavableObject* savable = nullptr;
    PumpMachineBuildingTankController* tank = nullptr;
    CollectorParts player;
    int given = 0;
};

TEST_F(PumpMachineBuildingTankControllerTest, TakesOneUnitPerIntervalUpToItsCapacity) {
    MakeTank(5);
    Enter(8);
    // 0.25 s holds two whole intervals of 0.1 s; the third is still running.
    RunSeconds(0.25f);
    EXPECT_EQ(tank->CurrentOxygenAmount(), 2) << "one unit each 0.1 s";
    EXPECT_EQ(given, 2);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Oxygen), 6);
    EXPECT_EQ(player.bag->GetResourceAmount(ResourceType::Oxygen), 6) << "the bag mirrors the store";
    EXPECT_EQ(savable->GetObjectSaveData()->GetValueByKey<int>("oxygenAmount"), 2) << "saved after each unit";

    // Three more units fill the tank to 5 and leave 8 - 5 = 3 in the store.
    RunSeconds(2.0f);
    EXPECT_EQ(tank->CurrentOxygenAmount(), 5) << "a full tank takes nothing more";
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Oxygen), 3);
    EXPECT_EQ(given, 5);
    // Longer than the 0.25 s flight, so the last unit has landed as well.
    RunSeconds(0.5f);
    EXPECT_EQ(ActiveCopies(Kind::Oxygen), 0) << "the flying units went back to their pool";
}

TEST_F(PumpMachineBuildingTankControllerTest, NothingInTheStoreOrNobodyInTheAreaTakesNothing) {
    MakeTank();
    Enter(0);
    RunSeconds(1.0f);
    EXPECT_EQ(tank->CurrentOxygenAmount(), 0);

    resources->IncreaseResourceAmount(ResourceType::Oxygen, 3);
    player.bag->ChangeCurrentAmount(ResourceType::Oxygen, 3);
    // Half an interval passes before the player leaves. Had it been kept, the 0.07 s after the
    // return would make 0.12 s and a unit would move; since leaving clears the timer, the unit
    // comes only after another 0.05 s.
    RunSeconds(0.05f);
    area->InteractionAreaUserExitedArea.Raise(player.object);
    RunSeconds(1.0f);
    EXPECT_EQ(tank->CurrentOxygenAmount(), 0) << "leaving stops it";
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    RunSeconds(0.07f);
    EXPECT_EQ(tank->CurrentOxygenAmount(), 0) << "coming back starts a fresh interval";
    RunSeconds(0.05f);
    EXPECT_EQ(tank->CurrentOxygenAmount(), 1);
}

TEST_F(PumpMachineBuildingTankControllerTest, TheAmountSurvivesAReload) {
    MakeTank();
    auto record = std::make_shared<ObjectSaveData>();
    record->SetGenericValue("oxygenAmount", 17);
    savable->Load(record);
    Step(3);
    EXPECT_EQ(tank->CurrentOxygenAmount(), 17);
}

}  // namespace
