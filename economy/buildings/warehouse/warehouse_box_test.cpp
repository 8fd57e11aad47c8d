/*
 * Exercises the box from three sides: citizens putting units in, the player taking them out, and a
 * drone carrying the box to a warehouse. MakeBox wires up a complete box, and the tests then raise
 * area events or call the interfaces directly and let simulated time run. The saved record is read
 * back through Stored, so contents and record can be checked against each other. Calls follow the
 * order real users need: register, wait, unregister, then close.
 */
#include "economy/buildings/warehouse/warehouse_box.h"

#include <gtest/gtest.h>

#include <map>

#include "economy/buildings/warehouse/warehouse.h"
#include "economy/testing/economy_fixture.h"
#include "economy/transfer/resource_gather_movement.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "progression/quests/quest_kinds.h"

namespace {

using economytest::CollectorParts;

class WarehouseBoxTest : public economytest::EconomyTest {
protected:
    // The stores and pools are set up here so that they exist before a test builds and activates
    // its box.
    WarehouseBoxTest() {
        MakeSaveStore();
        MakeResourceStore();
        MakePools(24);
    }

    // Replaces the fixture's pointers on each call, so after a second call they refer to the new
    // box and its new area.
    void MakeBox(int capacity) {
        collectArea = engine::GameObject::Create("BoxArea")->AddComponent<InteractionArea>();
        // Created inactive so that the components start only when the fields and sibling
        // components below are in place; SetActive at the end sets them going.
        engine::GameObject* go = engine::GameObject::Create("Box", nullptr, false);
        go->transform()->SetPosition({2, 0, 3});
        lid = engine::GameObject::Create("Lid", go->transform())->transform();
        bag = go->AddComponent<ResourceBag>();
        bag->capacity = capacity;
        go->AddComponent<Collector>()->resourceBag = bag;
        savable = go->AddComponent<SavableObject>();
        gather = go->AddComponent<WarehouseResourceGatherController>();
        gather->resourceGatherMovement = go->AddComponent<StraightResourceGatherMovement>();
        takeOut = go->AddComponent<WarehouseBoxCollectController>();
        takeOut->playerInteractionArea = collectArea;
        // One movement component serves both directions, units flying in and units flying out.
        takeOut->resourceCollectionMovement = gather->resourceGatherMovement;
        box = go->AddComponent<WarehouseBox>();
        box->topCover = lid;
        box->topCoverOpenRotation = {-90, 0, 0};
        go->SetActive(true);
        // Counts one per event. The counter is not reset here, so it would run on across a second
        // box in the same test.
        takeOut->ResourceCollected.Connect([this] { ++collected; });
    }

    // Needs MakeBox first, since it goes through savable. The result is empty when the record has
    // no such value.
    std::optional<WarehouseBoxSaveData> Stored() const {
        return savable->GetObjectSaveData()->GetValueByKey<WarehouseBoxSaveData>(WarehouseBox::kSaveKey);
    }

    InteractionArea* collectArea = nullptr;
    engine::Transform* lid = nullptr;
    ResourceBag* bag = nullptr;
    SavableObject* savable = nullptr;
    WarehouseResourceGatherController* gather = nullptr;
    WarehouseBoxCollectController* takeOut = nullptr;
    WarehouseBox* box = nullptr;
    int collected = 0;
};

TEST_F(WarehouseBoxTest, CitizensFillItAndEveryChangeIsSaved) {
    MakeBox(3);
    CollectorParts citizen = MakeCollector("Citizen", {0, 0, 0}, 20);
    // Five units against a capacity of three, so the box fills before the citizen runs out.
    citizen.bag->ChangeCurrentAmount(ResourceType::Iron, 5);
    gather->AddCollector(citizen.collector);
    box->OpenTopCover();
    // Long enough for one unit to move and too short for a second, which shows that the record
    // follows single units and not just the final amount.
    RunSeconds(0.12f);
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->resourceTypesAndAmounts, (std::map<ResourceType, int>{{ResourceType::Iron, 1}}));
    RunSeconds(1.0f);
    EXPECT_EQ(bag->CurrentAmount(), 3);
    EXPECT_EQ(Stored()->resourceTypesAndAmounts, (std::map<ResourceType, int>{{ResourceType::Iron, 3}}));
    EXPECT_FALSE(box->IsAvailable()) << "a full box draws no more citizens";
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 0) << "the box's units are not the player's yet";

    // A drone carries it off and back.
    engine::GameObject* drone = engine::GameObject::Create("Drone");
    drone->transform()->SetPosition({0, 5, 0});
    // The box is at x = 2 and the drone at x = 0 when they join, so the box keeps an offset of 2.
    // With the drone at x = 10 it is therefore at 12.
    box->Get(drone->transform());
    EXPECT_TRUE(box->IsCarried());
    drone->transform()->SetPosition({10, 5, 0});
    EXPECT_FLOAT_EQ(box->DroneAttachPosition().x, 12.0f) << "it rides with the drone";
    EXPECT_FLOAT_EQ(box->DroneDropPosition().x, 2.0f) << "and knows where it stood";
    box->Drop();
    EXPECT_FALSE(box->IsCarried());
    // MakeBox created it without a parent, so going back means having none.
    EXPECT_EQ(box->transform()->parent(), nullptr);
}

TEST_F(WarehouseBoxTest, TheLidStaysOpenUntilTheLastUserLeaves) {
    MakeBox(10);
    CollectorParts citizen = MakeCollector("Citizen", {0, 0, 0}, 20);
    CollectorParts player = MakeCollector("Player", {1, 0, 0}, 20);
    gather->AddCollector(citizen.collector);
    box->OpenTopCover();
    // Raising the event by hand stands for the player walking in; no body has to move or collide.
    collectArea->InteractionAreaUserEnteredArea.Raise(player.object);
    // The citizen signs off before asking for the lid to close, which leaves the player as the
    // only reason to keep it open.
    gather->RemoveCollector(citizen.collector);
    box->CloseTopCover();
    EXPECT_TRUE(box->IsTopCoverOpen()) << "the player still stands there";
    collectArea->InteractionAreaUserExitedArea.Raise(player.object);
    // No second CloseTopCover call is made: the player's exit shuts the lid by itself.
    EXPECT_FALSE(box->IsTopCoverOpen());
    // The flag is already false, but the turn takes time; this wait is twice kCoverDuration.
    RunSeconds(0.5f);
    EXPECT_NEAR(lid->localEulerAngles().x, 0.0f, 0.01f);
}

TEST_F(WarehouseBoxTest, ThePlayerTakesUnitsOutOneEventEach) {
    MakeBox(10);
    bag->ChangeCurrentAmount(ResourceType::Wood, 3);
    bag->ChangeCurrentAmount(ResourceType::Iron, 2);
    CollectorParts player = MakeCollector("Player", {1, 0, 0}, 20);
    collectArea->InteractionAreaUserEnteredArea.Raise(player.object);
    // Entering the area is enough to open the lid.
    EXPECT_TRUE(box->IsTopCoverOpen());
    // Five units at 0.05 s each need about a quarter of a second, so one second leaves ample time
    // for the flights.
    RunSeconds(1.0f);
    EXPECT_EQ(bag->CurrentAmount(), 0);
    EXPECT_EQ(player.bag->CurrentAmount(), 5);
    // Units taken by the player count twice over, in the player's bag and in the resource store,
    // unlike units that citizens or drones move.
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Wood), 3);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 2);
    EXPECT_EQ(collected, 5);
    EXPECT_EQ(Stored()->resourceTypesAndAmounts,
              (std::map<ResourceType, int>{{ResourceType::Wood, 0}, {ResourceType::Iron, 0}}));
}

TEST_F(WarehouseBoxTest, AReloadRestoresTheContentsAsLastWritten) {
    MakeBox(10);
    bag->ChangeCurrentAmount(ResourceType::Iron, 4);
    // A copy made before the box is destroyed, because the record is reached through the box's own
    // component.
    auto saved = std::make_shared<ObjectSaveData>(*savable->GetObjectSaveData());
    // With no frames to wait, Load applies the record within the call, and the checks can follow
    // without a step.
    saved->numOfFramesWaitingBeforeLoad = 0;
    engine::Destroy(box->gameObject());
    // Runs a frame so that the old box is gone before the next one is built.
    Step();

    MakeBox(10);
    savable->Load(saved);
    EXPECT_EQ(bag->GetResourceAmount(ResourceType::Iron), 4);
    auto foreign = std::make_shared<ObjectSaveData>();
    foreign->numOfFramesWaitingBeforeLoad = 0;
    // Puts a plain integer where the box expects its own structure.
    foreign->SetGenericValue(WarehouseBox::kSaveKey, 9);
    savable->Load(foreign);
    EXPECT_EQ(bag->GetResourceAmount(ResourceType::Iron), 4) << "a foreign value is ignored";
}

TEST_F(WarehouseBoxTest, TakingUnitsOutCountsForTheBoxQuest) {
    MakeBox(10);
    // One unit more than the quest asks for, to show what happens to progress past the goal.
    bag->ChangeCurrentAmount(ResourceType::Wood, 4);
    engine::GameObject* q = engine::GameObject::Create("Box Quest", nullptr, false);
    auto* quest = q->AddComponent<CollectResourceFromWarehouseBoxQuest>();
    quest->warehouseBoxCollectController = box->gameObject();
    quest->amountForCompletion = 3;
    // The quest goes live before the player enters, so that it hears of the first unit.
    q->SetActive(true);
    CollectorParts player = MakeCollector("Player", {1, 0, 0}, 20);
    collectArea->InteractionAreaUserEnteredArea.Raise(player.object);
    // Just over one 0.05 s interval, so exactly one unit has been taken.
    RunSeconds(0.06f);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(quest->QuestSaveData()->progress, 1);
    EXPECT_FALSE(quest->IsCompleted());
    RunSeconds(1.0f);
    EXPECT_EQ(collected, 4);
    // Progress stops at the goal: four units were collected, but the fourth adds nothing.
    EXPECT_EQ(quest->QuestSaveData()->progress, 3);
    EXPECT_TRUE(quest->IsCompleted());
}

TEST_F(WarehouseBoxTest, CitizensAndADroneBringItsUnitsToTheWarehouseThroughTheirSides) {
    MakeBox(10);
    engine::GameObject* w = engine::GameObject::Create("Warehouse", nullptr, false);
    w->AddComponent<SavableObject>();
    ResourceBag* stock = w->AddComponent<ResourceBag>();
    stock->capacity = 50;
    auto* gatherIn = w->AddComponent<WarehouseResourceGatherController>();
    gatherIn->resourceGatherMovement = w->AddComponent<StraightResourceGatherMovement>();
    engine::GameObject* point = engine::GameObject::Create("Drone Point", w->transform());
    auto* warehouse = w->AddComponent<Warehouse>();
    warehouse->dronePoint = point->transform();
    w->SetActive(true);
    auto record = std::make_shared<ObjectSaveData>();
    record->numOfFramesWaitingBeforeLoad = 0;
    // Gives the warehouse an empty record, so that it is past loading before the deliveries begin.
    w->GetComponent<SavableObject>()->Load(record);

    // Looks the components up by interface, the way citizens and drones reach them, and not by
    // their concrete types.
    ICitizenWarehouseBox* citizensSide = box->gameObject()->GetComponent<ICitizenWarehouseBox>();
    ICarrierDroneBox* droneSide = box->gameObject()->GetComponent<ICarrierDroneBox>();
    ICarrierDroneWarehouse* delivery = w->GetComponent<ICarrierDroneWarehouse>();
    // Asserted rather than expected, since the pointers are used right after.
    ASSERT_NE(citizensSide, nullptr);
    ASSERT_NE(droneSide, nullptr);
    ASSERT_NE(delivery, nullptr);
    EXPECT_TRUE(delivery->HasGatherController());
    EXPECT_EQ(delivery->WarehouseResourceBag(), stock);
    EXPECT_EQ(delivery->DronePoint(), point->transform());
    EXPECT_EQ(citizensSide->BoxPosition(), box->transform()->position());

    CollectorParts citizen = MakeCollector("Citizen", {0, 0, 0}, 20);
    citizen.bag->ChangeCurrentAmount(ResourceType::Wood, 4);
    citizensSide->OpenTopCover();
    citizensSide->AddCollector(citizen.collector);
    RunSeconds(1.0f);
    citizensSide->RemoveCollector(citizen.collector);
    citizensSide->CloseTopCover();
    EXPECT_EQ(droneSide->BoxResourceBag()->GetResourceAmount(ResourceType::Wood), 4);
    EXPECT_EQ(citizen.bag->CurrentAmount(), 0);

    engine::GameObject* drone = engine::GameObject::Create("Drone");
    droneSide->Get(drone->transform());
    EXPECT_FALSE(citizensSide->IsAvailable()) << "a carried box takes no citizens";
    droneSide->OpenBottomCovers();
    // The box is itself the depositor here: its collector leads to its bag, and the warehouse
    // draws from that as it would from a citizen's.
    delivery->AddCollector(droneSide->BoxCollector());
    RunSeconds(1.0f);
    // Unloading is undone in reverse: the box signs off, the flaps close, and only then is it
    // dropped.
    delivery->RemoveCollector(droneSide->BoxCollector());
    droneSide->CloseBottomCovers();
    droneSide->Drop();
    EXPECT_EQ(stock->GetResourceAmount(ResourceType::Wood), 4);
    // Together with the four units in stock, this shows that they moved and were not copied.
    EXPECT_EQ(bag->CurrentAmount(), 0);
    EXPECT_TRUE(citizensSide->IsAvailable());
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Wood), 0) << "the warehouse's units are not the player's yet";
}

}  // namespace
