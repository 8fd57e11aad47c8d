/*
 * Checks how a warehouse takes deposits, hands units to the player and keeps its contents across a
 * restart. MakeWarehouse builds it with or without a savable component; the transfer tests leave
 * that out, while the saving tests load a record first because nothing is written before a load.
 * Time is simulated, so the waits are chosen to fall between ticks or on either side of the save
 * delay. Bag, store and record are compared separately, since units reach them at different
 * moments.
 */
#include "economy/buildings/warehouse/warehouse.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "economy/testing/economy_fixture.h"
#include "economy/transfer/resource_gather_movement.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"

namespace {

using economytest::CollectorParts;
using Kind = Brindle::PoolManager::Pools::Types;

class WarehouseTest : public economytest::EconomyTest {
protected:
    WarehouseTest() {
        MakeSaveStore();
        MakeResourceStore();
        MakePools(24);
    }

    // Without savable the fixture's pointer is not set by this call, so such tests must not use
    // Load or Stored. The parameter hides the member of the same name, hence the explicit this.
    void MakeWarehouse(int capacity, bool savable = true) {
        area = engine::GameObject::Create("WarehouseArea")->AddComponent<InteractionArea>();
        engine::GameObject* go = engine::GameObject::Create("Warehouse", nullptr, false);
        bag = go->AddComponent<ResourceBag>();
        bag->capacity = capacity;
        if (savable) this->savable = go->AddComponent<SavableObject>();
        warehouse = go->AddComponent<Warehouse>();
        takeOut = go->AddComponent<WarehouseResourceCollectController>();
        takeOut->playerInteractionArea = area;
        deposits = go->AddComponent<WarehouseResourceGatherController>();
        deposits->resourceGatherMovement = go->AddComponent<StraightResourceGatherMovement>();
        go->SetActive(true);
    }

    // The default record is made anew for each call, so loads do not share one. Waiting zero
    // frames makes the load finish within the call.
    void Load(std::shared_ptr<ObjectSaveData> record = std::make_shared<ObjectSaveData>()) {
        record->numOfFramesWaitingBeforeLoad = 0;
        savable->Load(record);
    }

    // A box full of units, as a drone brings it.
    CollectorParts Box(std::vector<std::pair<ResourceType, int>> contents) {
        // A plain collector with a bag of 50 is enough here, because deposits need nothing else of
        // a box.
        CollectorParts box = MakeCollector("Box", {1, 0, 0}, 50);
        for (auto [type, n] : contents) box.bag->ChangeCurrentAmount(type, n);
        return box;
    }

    std::optional<WarehouseSaveData> Stored() const {
        return savable->GetObjectSaveData()->GetValueByKey<WarehouseSaveData>(Warehouse::kSaveKey);
    }

    InteractionArea* area = nullptr;
    ResourceBag* bag = nullptr;
    SavableObject* savable = nullptr;
    Warehouse* warehouse = nullptr;
    WarehouseResourceCollectController* takeOut = nullptr;
    WarehouseResourceGatherController* deposits = nullptr;
};

TEST_F(WarehouseTest, DepositsMoveBagToBagOnePerDepositorEachTick) {
    MakeWarehouse(5, false);
    CollectorParts a = Box({{ResourceType::Iron, 3}, {ResourceType::Wood, 3}});
    CollectorParts b = Box({{ResourceType::Wood, 4}});
    deposits->AddCollector(a.collector);
    // Registers the same depositor twice on purpose: the repeat must not give it a second unit per
    // tick.
    deposits->AddCollector(a.collector);
    deposits->AddCollector(b.collector);
    RunSeconds(0.12f);
    EXPECT_EQ(bag->CurrentAmount(), 2) << "one unit from each depositor, registered once each";
    EXPECT_EQ(a.bag->GetResourceAmount(ResourceType::Iron), 2) << "the first type first";
    // The amounts run 2, 4, 6 over three ticks. At 4 the bag still counts as having room, so both
    // depositors add their unit and it ends one above its capacity of 5.
    RunSeconds(0.2f);
    EXPECT_EQ(bag->CurrentAmount(), 6) << "one tick at 4 of 5 adds two: fullness is tested once per tick";
    RunSeconds(1.0f);
    EXPECT_EQ(bag->CurrentAmount(), 6) << "a full warehouse takes nothing";
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 0) << "deposits never reach the store";
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Wood), 0);
    deposits->RemoveCollector(a.collector);
    deposits->RemoveCollector(b.collector);
    EXPECT_FALSE(deposits->IsThereAnyCollectorsInsideGatherArea());
}

TEST_F(WarehouseTest, ThePlayerTakesUnitsOutIntoItsBagAndStore) {
    MakeWarehouse(50, false);
    bag->ChangeCurrentAmount(ResourceType::Iron, 2);
    bag->ChangeCurrentAmount(ResourceType::Wood, 10);
    // Room for four, fewer than the twelve units in stock, so it is the bag that ends the taking.
    CollectorParts player = MakeCollector("Player", {6, 0, 0}, 4);
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    RunSeconds(0.25f);
    EXPECT_EQ(player.bag->CurrentAmount(), 2);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 2) << "the first type in the warehouse's order";
    EXPECT_GT(takeOut->CollectablesWaitingForCollectionCount(), 0) << "units still fly to the player";

    RunSeconds(3.0f);
    EXPECT_EQ(player.bag->CurrentAmount(), 4) << "a full bag stops the taking-out";
    // Twelve less the four taken: both irons first, then two of the ten woods.
    EXPECT_EQ(bag->CurrentAmount(), 8);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Wood), 2);
    EXPECT_EQ(takeOut->CollectablesWaitingForCollectionCount(), 0) << "every flying unit landed";

    // Makes room again before the player leaves. With a full bag the next check would pass even if
    // leaving had no effect.
    player.bag->ChangeCurrentAmount(ResourceType::Wood, -1);
    area->InteractionAreaUserExitedArea.Raise(player.object);
    RunSeconds(1.0f);
    EXPECT_EQ(bag->CurrentAmount(), 8) << "nothing is taken once the player left";
}

TEST_F(WarehouseTest, NoMoreUnitsAreTakenThanTheRoomLeftBehindThoseInFlight) {
    MakeWarehouse(50, false);
    bag->ChangeCurrentAmount(ResourceType::Iron, 20);
    CollectorParts player = MakeCollector("Player", {40, 0, 0}, 3);
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    // Far away, the units fly long. The bag counts each at once: with two in flight and one place
    // left, the third waits until they land.
    RunSeconds(0.25f);
    EXPECT_EQ(bag->CurrentAmount(), 18);
    // Each unit takes its place in the bag at departure. The first leaves room for 2 with 1 in
    // flight, so a second may go; that leaves room for 1 with 2 in flight, so the third is held
    // back.
    EXPECT_EQ(takeOut->CollectablesWaitingForCollectionCount(), 2);
    RunSeconds(0.1f);
    EXPECT_EQ(bag->CurrentAmount(), 18) << "two in flight, one place left";
    // Flight time depends on the distance, so this waits for the landing itself, with 20 s as the
    // limit.
    ASSERT_TRUE(StepUntil([&] { return takeOut->CollectablesWaitingForCollectionCount() == 0; }, 20.0f));
    RunSeconds(0.5f);
    EXPECT_EQ(bag->CurrentAmount(), 17) << "the last place is filled once they landed";
    EXPECT_EQ(player.bag->CurrentAmount(), 3);
}

TEST_F(WarehouseTest, ContentsAreWrittenAfterThirtySecondsOfDirtyTimeAndOnFocusLoss) {
    MakeWarehouse(50);
    Load();
    bag->ChangeCurrentAmount(ResourceType::Iron, 1);
    // A change every second: a delay that started again with each change would still be running
    // when the record is checked.
    for (int i = 0; i < 20; ++i) {
        RunSeconds(1.0f);
        bag->ChangeCurrentAmount(ResourceType::Iron, 1);
    }
    EXPECT_FALSE(Stored()) << "20 s of dirty time";
    RunSeconds(10.2f);
    ASSERT_TRUE(Stored()) << "30 s after the first change, not after the last";
    // One unit before the loop and twenty inside it.
    EXPECT_EQ(Stored()->resourceTypesAndAmounts, (std::map<ResourceType, int>{{ResourceType::Iron, 21}}));
    EXPECT_FALSE(warehouse->IsSaveDataDirty());

    bag->ChangeCurrentAmount(ResourceType::Wood, 2);
    EXPECT_EQ(Stored()->resourceTypesAndAmounts.count(ResourceType::Wood), 0u) << "the record is a copy, not the bag";
    // Losing focus writes at once, without waiting out the delay for the new change.
    warehouse->OnApplicationFocus(false);
    EXPECT_EQ(Stored()->resourceTypesAndAmounts,
              (std::map<ResourceType, int>{{ResourceType::Iron, 21}, {ResourceType::Wood, 2}}));
}

TEST_F(WarehouseTest, ARestartRestoresTheContentsWithoutLossOrDuplication) {
    MakeWarehouse(50);
    Load();
    bag->ChangeCurrentAmount(ResourceType::Iron, 7);
    // Writes now, so the test need not run through the thirty seconds.
    warehouse->SaveIfDirty();
    auto saved = std::make_shared<ObjectSaveData>(*savable->GetObjectSaveData());
    engine::Destroy(warehouse->gameObject());
    Step();

    MakeWarehouse(50);
    // A drone unloads two units before the record arrives.
    bag->ChangeCurrentAmount(ResourceType::Wood, 2);
    // The contents are dirty, yet this call writes nothing, since the stored record has not been
    // loaded.
    warehouse->SaveIfDirty();
    EXPECT_FALSE(Stored()) << "nothing is written over the stored contents before they are loaded";
    Load(saved);
    EXPECT_EQ(bag->GetResourceAmount(ResourceType::Iron), 7);
    EXPECT_EQ(bag->GetResourceAmount(ResourceType::Wood), 2) << "early units are kept";
    // The first load adds the record to what arrived early: 7 iron and 2 wood.
    EXPECT_EQ(bag->CurrentAmount(), 9);
    Load(std::make_shared<ObjectSaveData>(*saved));
    // From the second load on, the record replaces the contents, so the 2 wood that it lacks are
    // gone.
    EXPECT_EQ(bag->CurrentAmount(), 7) << "a second load takes the record as it stands, adding nothing twice";

    // A load on its own marks nothing to write.
    warehouse->SaveIfDirty();
    auto clean = std::make_shared<ObjectSaveData>(*saved);
    // Builds another warehouse without destroying the last; the fixture's pointers now refer to
    // the new one.
    MakeWarehouse(50);
    Load(clean);
    EXPECT_FALSE(warehouse->IsSaveDataDirty());
    EXPECT_EQ(bag->CurrentAmount(), 7);
}

}  // namespace
