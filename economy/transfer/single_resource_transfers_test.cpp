/*
 * Runs resource sources, givers, sinks and visual movers through simulated time and compares what
 * they did to the resource store, the collector's bag and the pooled visuals. Where an area is
 * involved, its entered event is raised directly, then RunSeconds lets the takes happen. The first
 * fixture prepares stores and pools and logs the takes; the other suites derive from it to reuse
 * that setup. Time windows are part of each check: they are sized so that a known number of takes
 * or flights falls inside.
 */
#include "economy/transfer/single_resource_transfers.h"

#include <gtest/gtest.h>

#include "economy/testing/economy_fixture.h"
#include "economy/transfer/visual_resource_mover.h"
#include "framework/pool/pool_manager.h"

namespace {

using economytest::CollectorParts;
using economytest::EconomyTest;
using Kind = Brindle::PoolManager::Pools::Types;

class SingleResourceCollectionControllerTest : public EconomyTest {
protected:
    void SetUp() override {
        MakeSaveStore();
        MakeResourceStore();
        MakePools();
    }
    SingleResourceCollectionController* MakeSource(ResourceType type, int stock) {
        area = engine::GameObject::Create("PileArea")->AddComponent<InteractionArea>();
        // Created inactive, so the area, point and movement are in place before SetActive(true)
        // sets the component going.
        engine::GameObject* go = engine::GameObject::Create("Pile", nullptr, false);
        go->transform()->SetPosition({0, 0, 4});
        auto* source = go->AddComponent<SingleResourceCollectionController>();
        source->collectionArea = area;
        source->collectionPoint = go->transform();
        source->resourceCollectionMovement = go->AddComponent<StraightResourceGatherMovement>();
        go->SetActive(true);
        source->Initialize(type, stock);
        // Logs each take as {amount, stock left}; {3, 0} means three taken and the source emptied.
        // Cases clear the log to isolate a time window.
        source->ResourceCollected.Connect([this](int n, int left) { taken.emplace_back(n, left); });
        return source;
    }
    std::vector<std::pair<int, int>> taken;
    InteractionArea* area = nullptr;
};

TEST_F(SingleResourceCollectionControllerTest, ATickTakesNoMoreThanTheStockHolds) {
    SingleResourceCollectionController* source = MakeSource(ResourceType::Iron, 1000);
    CollectorParts player = MakeCollector("Player", {0, 0, 0}, 2000);
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    RunSeconds(3.5f);
    ASSERT_EQ(taken.back().first, 10);
    const int storeBefore = resources->GetResourceAmount(ResourceType::Iron);
    // Restocks with 3 while the player is still inside and takes have grown to 10, so stock alone
    // limits the next one.
    source->Initialize(ResourceType::Iron, 3);
    taken.clear();
    RunSeconds(0.5f);
    EXPECT_EQ(taken, (std::vector<std::pair<int, int>>{{3, 0}}));
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron) - storeBefore, 3);
    // Each take is booked in both the store and the bag, so the store's earlier reading also
    // serves for the bag.
    EXPECT_EQ(player.bag->GetResourceAmount(ResourceType::Iron), storeBefore + 3);
}

TEST_F(SingleResourceCollectionControllerTest, AFullBagMakesTheSourceWaitWithItsRampKept) {
    SingleResourceCollectionController* source = MakeSource(ResourceType::Iron, 500);
    CollectorParts player = MakeCollector("Player", {0, 0, 0}, 100);
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    RunSeconds(2.1f);
    ASSERT_EQ(taken.back().first, 5);
    // Leaves room for exactly 4 where the ramp wants 5, so the bag cuts the next take. Wood is
    // used to fill it and leaves the iron count alone.
    player.bag->ChangeCurrentAmount(ResourceType::Wood, player.bag->RemainingAmount() - 4);
    taken.clear();
    RunSeconds(1.0f);
    // One take in a whole second: with the bag full the source stops, rather than logging takes of
    // 0.
    EXPECT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken.front().first, 4) << "no more than the bag's free room";
    EXPECT_TRUE(player.bag->IsFull());
    const int stock = source->CurrentAmount();
    // Frees 10, more than the ramp's 5, so the ramp is the limit again.
    player.bag->ChangeCurrentAmount(ResourceType::Wood, -10);
    taken.clear();
    RunSeconds(0.1f);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken.front().first, 5) << "the ramp went on from where it paused, not from 1";
    EXPECT_EQ(source->CurrentAmount(), stock - 5);
}

TEST_F(SingleResourceCollectionControllerTest, AProductThatIsNotBagStoredNeverTakesBagRoom) {
    SingleResourceCollectionController* source = MakeSource(ResourceType::Money, 30);
    CollectorParts player = MakeCollector("Player", {0, 0, 0}, 5);
    // Fills all 5 places with iron. Money needs no room, yet the full bag must still block the
    // source.
    player.bag->ChangeCurrentAmount(ResourceType::Iron, 5);
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    RunSeconds(3.0f);
    EXPECT_EQ(source->CurrentAmount(), 30) << "a full bag still holds the source";
    player.bag->ChangeCurrentAmount(ResourceType::Iron, -5);
    RunSeconds(3.0f);
    EXPECT_EQ(source->CurrentAmount(), 0);
    // The 30 collected on top of a balance of 50 already in the store; the giver's 57 rests on the
    // same 50.
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 80);
    EXPECT_EQ(player.bag->GetResourceAmount(ResourceType::Money), 0);
    EXPECT_EQ(player.bag->CurrentAmount(), 0);
}

TEST_F(SingleResourceCollectionControllerTest, LeavingResetsTheRamp) {
    MakeSource(ResourceType::Iron, 500);
    CollectorParts player = MakeCollector("Player", {0, 0, 0}, 1000);
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    RunSeconds(2.5f);
    EXPECT_EQ(taken.back().first, 5);
    area->InteractionAreaUserExitedArea.Raise(player.object);
    RunSeconds(0.5f);
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    // Cleared after re-entry, so the one take read below belongs to the new visit.
    taken.clear();
    RunSeconds(0.15f);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken.front().first, 1);
}

// Uses only the inherited stores and pools; a giver needs no area, so MakeSource is not called.
class ResourceGiverTest : public SingleResourceCollectionControllerTest {};

TEST_F(ResourceGiverTest, PaysAtOnceWithABurstOfVisualsAndMayOverfillTheBag) {
    CollectorParts player = MakeCollector("Player", {0, 0, 0}, 20);
    engine::GameObject* go = engine::GameObject::Create("Giver", nullptr, false);
    auto* giver = go->AddComponent<ResourceGiver>();
    giver->resourceGatherMovement = go->AddComponent<StraightResourceGatherMovement>();
    go->SetActive(true);

    // 25 is more than the bag's 20. Store and bag are read before any time runs, so payment cannot
    // hang on the visuals landing, and 10 copies stand for all 25 units.
    giver->GiveResourceToCollector(player.collector, ResourceType::Iron, 25);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 25);
    EXPECT_EQ(player.bag->CurrentAmount(), 25);
    EXPECT_EQ(ActiveCopies(Kind::Iron), 10);
    RunSeconds(0.4f);
    EXPECT_EQ(ActiveCopies(Kind::Iron), 0);

    giver->GiveResourceToCollector(player.collector, ResourceType::Money, 7);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 57);
    EXPECT_EQ(player.bag->CurrentAmount(), 25) << "money is not carried";
}

class SingleResourceGatherControllerTest : public SingleResourceCollectionControllerTest {
protected:
    // Builds a wood sink whose count starts at count; rising picks its direction. done tallies
    // completion signals, so a case can tell one from none or several.
    SingleResourceGatherController* MakeSink(bool rising, int count, int needed) {
        area = engine::GameObject::Create("SinkArea")->AddComponent<InteractionArea>();
        engine::GameObject* go = engine::GameObject::Create("Sink", nullptr, false);
        auto* sink = go->AddComponent<SingleResourceGatherController>();
        sink->resourceType = ResourceType::Wood;
        sink->increaseCurrentAmount = rising;
        sink->collectionArea = area;
        sink->collectionPoint = go->transform();
        go->SetActive(true);
        sink->Initialize(count, needed);
        sink->NeededResourceCollected.Connect([this] { ++done; });
        return sink;
    }
    int done = 0;
};

TEST_F(SingleResourceGatherControllerTest, ARisingCountStopsAtTheNeededAmount) {
    SingleResourceGatherController* sink = MakeSink(true, 0, 6);
    CollectorParts player = MakeCollector("Player", {0, 0, 0}, 20);
    // The sink draws on store and bag alike, so both get 10. Delivering 6 leaves 4 in each, which
    // shows it stopped at its target and not for want of wood.
    resources->IncreaseResourceAmount(ResourceType::Wood, 10);
    player.bag->ChangeCurrentAmount(ResourceType::Wood, 10);
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    RunSeconds(3.0f);
    EXPECT_EQ(sink->CurrentAmount(), 6);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Wood), 4);
    EXPECT_EQ(player.bag->GetResourceAmount(ResourceType::Wood), 4);
    EXPECT_EQ(done, 1);
}

TEST_F(SingleResourceGatherControllerTest, AFallingCountAtZeroWaitsAndNeverReportsDone) {
    // The falling count starts at its end. Wood is at hand, so an unchanged store shows the sink
    // itself holds back.
    SingleResourceGatherController* sink = MakeSink(false, 0, 6);
    CollectorParts player = MakeCollector("Player", {0, 0, 0}, 20);
    resources->IncreaseResourceAmount(ResourceType::Wood, 10);
    player.bag->ChangeCurrentAmount(ResourceType::Wood, 10);
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    RunSeconds(2.0f);
    EXPECT_EQ(sink->CurrentAmount(), 0);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Wood), 10);
    EXPECT_EQ(done, 0);
}

class VisualResourceMoverTest : public SingleResourceCollectionControllerTest {};

TEST_F(VisualResourceMoverTest, ACloudOfTenHomesOntoTheCollectorAndReportsOnceThenGoesBackToItsPool) {
    CollectorParts player = MakeCollector("Player", {0, 0, 0});
    engine::GameObject* go = Brindle::PoolManager::PoolManager::Instance()->Spawn(Kind::VisualResourceMover,
                                                                                  engine::Vector3{6, 0, 0});
    auto* mover = go->GetComponent<VisualResourceMover>();
    int completed = 0;
    // Count 0 selects the mover's own amount. From 6 units away at the default speed of 15, a
    // flight takes roughly half a second after the 0.5 s scatter, well within 3 s.
    mover->Initialize(player.object, ResourceType::Iron, 0, [&] { ++completed; });
    EXPECT_EQ(mover->CreatedResourceCount(), 10u);
    EXPECT_EQ(ActiveCopies(Kind::Iron), 10) << "the pool grows for a cloud larger than it";
    RunSeconds(3.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(ActiveCopies(Kind::Iron), 0);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 0) << "the visuals carry no amount";
}

TEST_F(VisualResourceMoverTest, ACollectorGoneMidFlightStillLetsTheCallerBookItsReward) {
    CollectorParts player = MakeCollector("Player", {0, 0, 0});
    engine::GameObject* go = Brindle::PoolManager::PoolManager::Instance()->Spawn(Kind::VisualResourceMover,
                                                                                  engine::Vector3{6, 0, 0});
    int completed = 0;
    go->GetComponent<VisualResourceMover>()->Initialize(player.object, ResourceType::Iron, 3, [&] { ++completed; });
    // Just past the 0.5 s scatter: homing has covered about 1.5 of the 6 units, so the collector
    // vanishes in mid-flight.
    RunSeconds(0.6f);
    engine::Destroy(player.object);
    RunSeconds(1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(ActiveCopies(Kind::Iron), 0);
}

}  // namespace

namespace {

class MultiResourceMovementControllerTest : public SingleResourceCollectionControllerTest {};

TEST_F(MultiResourceMovementControllerTest, SendsOneVisualPerWaitAndIgnoresASecondRunMeanwhile) {
    engine::GameObject* from = engine::GameObject::Create("From");
    engine::GameObject* to = engine::GameObject::Create("To");
    to->transform()->SetPosition({0, 0, 30});
    engine::GameObject* go = engine::GameObject::Create("Row", nullptr, false);
    auto* straight = go->AddComponent<StraightResourceGatherMovement>();
    // At speed 5 the 30 units take 6 s, longer than this case runs, so no copy lands and the
    // active count equals the number sent.
    straight->movementSpeed = 5.0f;
    auto* row = go->AddComponent<MultiResourceMovementController>();
    go->SetActive(true);

    // Sends fall at 0, 0.5 and 1.0 s, and the run ends after a last wait at 1.5 s. The check at
    // 1.75 s therefore finds three copies and an idle row.
    row->MoveResources(3, ResourceType::Wood, from->transform(), to->transform(), 0.5f);
    row->MoveResources(9, ResourceType::Wood, from->transform(), to->transform(), 0.5f);
    EXPECT_EQ(ActiveCopies(Kind::Wood), 1) << "the first at once, the movement found on the same object";
    RunSeconds(0.55f);
    EXPECT_EQ(ActiveCopies(Kind::Wood), 2);
    RunSeconds(1.2f);
    EXPECT_EQ(ActiveCopies(Kind::Wood), 3) << "the second request was ignored";
    EXPECT_FALSE(row->IsActive());
}

}  // namespace
