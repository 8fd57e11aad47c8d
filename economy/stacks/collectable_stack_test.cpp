/*
 * Exercises a stack of pickups in a small engine scene: which grid slot comes next, which adds are
 * refused, what a batch or a single removal leaves behind, and how a controller drains the stack
 * into a collector. Tests first call MakeStack, which sets the `stack` that Place and the checks
 * then share, and fill it with pooled or hand-made pickups. Expected positions follow from the
 * item size and spacing set in MakeStack. The controller tests reuse the same helpers and move
 * time forward with RunSeconds.
 */
#include "economy/stacks/collectable_stack.h"

#include <gtest/gtest.h>

#include "economy/collectables/collectable.h"
#include "economy/stacks/stack_collection_controller.h"
#include "economy/testing/economy_fixture.h"
#include "framework/pool/pool_manager.h"

namespace {

using Kind = Brindle::PoolManager::Pools::Types;
using engine::LogLevel;

// Slot positions are products and sums of floats, so the axes are compared within 1e-5 instead of
// exactly.
void ExpectNear(engine::Vector3 a, engine::Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

class CollectableStackTest : public economytest::EconomyTest {
protected:
    CollectableStackTest() {
        MakeSaveStore();
        MakeResourceStore();
        MakePools(12);
    }

    // Item size plus spacing gives the steps between slots used in the expected values: 0.55
    // across, 0.25 up and 0.35 deep. Another call replaces `stack`, and Place then works on the
    // new one.
    CollectableStack* MakeStack(std::vector<StackDimensionLimitEntry> dims, int capacity = 30) {
        stack = engine::GameObject::Create("Stack")->AddComponent<CollectableStack>();
        stack->dimensions = std::move(dims);
        stack->stackCapacity = capacity;
        stack->itemSize = {0.5f, 0.2f, 0.3f};
        stack->space = 0.05f;
        return stack;
    }

    // A pickup placed on the stack the way its fillers do it.
    Collectable* Place(Kind kind = Kind::Money) {
        engine::GameObject* go = Brindle::PoolManager::PoolManager::Instance()->Spawn(kind);
        auto* c = go->GetComponent<Collectable>();
        // The next slot depends on how many items the stack holds, so it is read before AddItem
        // raises that count.
        const engine::Vector3 slot = stack->GetNextItemPosition();
        go->transform()->SetParent(stack->transform(), true);
        go->transform()->SetLocalPosition(slot);
        // A refused add fails the test here, so tests that expect a refusal call AddItem
        // themselves.
        EXPECT_TRUE(stack->AddItem(c));
        return c;
    }

    CollectableStack* stack = nullptr;
};

TEST_F(CollectableStackTest, SlotsFillTheGridAxisAfterAxis) {
    using D = StackDimension;
    struct Case {
        const char* name;
        std::vector<StackDimensionLimitEntry> dims;
        int slot;
        engine::Vector3 at;
    };
    // A limit of 0 leaves an axis unbounded. For slot 7 in a grid 3 wide and 2 deep, a layer holds
    // 6, so 7 is item 1 of layer 1: x = -0.55, y = 0.1 + 0.25 = 0.35, z = 0. In the last case the
    // grid holds 2 * 2 * 2 = 8, so slot 9 wraps to slot 1.
    const std::vector<Case> cases = {
        {"across, deep, then up", {{D::Width, 3}, {D::Depth, 2}, {D::Height, 0}}, 7, {-0.55f, 0.35f, 0.0f}},
        {"first slot lifted by half a height", {{D::Width, 3}, {D::Depth, 2}, {D::Height, 0}}, 0, {0, 0.1f, 0}},
        {"second row deep", {{D::Width, 3}, {D::Depth, 2}, {D::Height, 0}}, 4, {-0.55f, 0.1f, 0.35f}},
        {"one endless line", {{D::Height, 0}}, 9, {0, 0.1f + 9 * 0.25f, 0}},
        {"rows without end along the second axis", {{D::Width, 2}, {D::Depth, 0}}, 5, {-0.55f, 0.1f, 0.7f}},
        {"past the whole grid the layers start again", {{D::Width, 2}, {D::Depth, 2}, {D::Height, 2}}, 9,
         {-0.55f, 0.1f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeStack(c.dims, 100);
        // The next slot follows from the count alone here, so the fillers need no position, parent
        // or pool.
        for (int i = 0; i < c.slot; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Filler");
            stack->AddItem(go->AddComponent<Collectable>());
        }
        ExpectNear(stack->GetNextItemPosition(), c.at);
    }
}

TEST_F(CollectableStackTest, AFullStackAndADuplicateAreRefusedWithALogLine) {
    MakeStack({{StackDimension::Height, 0}}, 2);
    std::vector<int> amounts;
    // Records the count carried by each event; the two refused adds below must leave no entry,
    // hence exactly 1 and 2 at the end.
    stack->StackAmountChanged.Connect([&](int n) { amounts.push_back(n); });
    Collectable* a = Place();
    EXPECT_FALSE(stack->AddItem(a));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Stack Item Already In The Stack!"));
    Place(Kind::Iron);
    // Spawned by hand because Place would expect the add to succeed, while the stack already holds
    // its two items.
    engine::GameObject* extra = Brindle::PoolManager::PoolManager::Instance()->Spawn(Kind::Wood);
    EXPECT_FALSE(stack->AddItem(extra->GetComponent<Collectable>()));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Stack Capacity Full!"));
    EXPECT_EQ(amounts, (std::vector<int>{1, 2}));
    EXPECT_EQ(stack->GetCollectableData(), (std::vector<ResourceType>{ResourceType::Money, ResourceType::Iron}));
    EXPECT_EQ(stack->GetItemAmountByType(ResourceType::Iron), 1);
    EXPECT_FALSE(stack->HasCapacity());
}

TEST_F(CollectableStackTest, TheLastNItemsAreTheTopOnesTopmostFirstOrAllInStackOrder) {
    MakeStack({{StackDimension::Height, 0}});
    std::vector<Collectable*> placed;
    for (int i = 0; i < 3; ++i) placed.push_back(Place());
    EXPECT_EQ(stack->GetLastNItems(5, false), placed) << "fewer than asked: all, in stack order";
    // Adds Money, Iron, Money, Iron, Money on top of the three Money pickups, so both Iron ones
    // sit among the top five and leave with that batch.
    for (int i = 0; i < 5; ++i) placed.push_back(Place(i % 2 ? Kind::Iron : Kind::Money));
    int removedEvents = 0;
    stack->ItemRemoved.Connect([&] { ++removedEvents; });
    const auto top = stack->GetLastNItems(5, true);
    EXPECT_EQ(top, (std::vector<Collectable*>{placed[7], placed[6], placed[5], placed[4], placed[3]}));
    EXPECT_EQ(stack->ItemCount(), 3);
    EXPECT_EQ(removedEvents, 1) << "one event for the batch";
    EXPECT_FALSE(stack->IsItemTypeExists(ResourceType::Iron)) << "the type went with its last pickup";

    // Refilling puts the next pickup in the first free slot again.
    ExpectNear(stack->GetNextItemPosition(), {0, 0.1f + 3 * 0.25f, 0});
    // Asking for 10 with three left empties the stack, which sets up the empty case checked next.
    stack->GetLastNItems(10, true);
    EXPECT_TRUE(stack->GetLastNItems(1, false).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Stack Is Empty!"));
}

TEST_F(CollectableStackTest, RemovingFromTheMiddleClosesTheGap) {
    MakeStack({{StackDimension::Height, 0}});
    std::vector<Collectable*> placed;
    for (int i = 0; i < 4; ++i) placed.push_back(Place());
    // Both positions are saved before the removal, since the pickups above the gap are expected to
    // take over exactly these places.
    const engine::Vector3 second = placed[1]->transform()->localPosition();
    const engine::Vector3 third = placed[2]->transform()->localPosition();
    stack->RemoveItem(placed[1]);
    EXPECT_EQ(stack->ItemCount(), 3);
    ExpectNear(placed[2]->transform()->localPosition(), second);
    ExpectNear(placed[3]->transform()->localPosition(), third);
    EXPECT_EQ(stack->GetItemByIndex(1), placed[2]);
    EXPECT_EQ(stack->GetLastItemByTypes({ResourceType::Wood}, false), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Item Types Does Not Exists!"));
}

// Adds nothing to the fixture; it gives the controller tests their own suite name with the same
// helpers.
class StackCollectionControllerTest : public CollectableStackTest {};

TEST_F(StackCollectionControllerTest, HandOversGrowWithTheTimeServed) {
    // The pairs sit on both sides of each threshold, because the limits are inclusive: 0.5 s still
    // gives 1, 0.51 s gives 2.
    const std::pair<float, int> table[] = {{0.0f, 1},  {0.5f, 1},  {0.51f, 2}, {1.0f, 2},  {1.01f, 7},
                                           {2.0f, 7},  {2.01f, 12}, {4.0f, 12}, {4.01f, 18}, {6.0f, 18},
                                           {6.01f, 30}, {8.0f, 30}, {8.01f, 40}};
    for (auto [t, n] : table) EXPECT_EQ(StackCollectionController::GetNByTime(t), n) << "at " << t << " s";
}

TEST_F(StackCollectionControllerTest, ACollectorAtTheStackTakesItsPickupsAndLeavingStartsTheRampAgain) {
    MakeStack({{StackDimension::Height, 0}});
    for (int i = 0; i < 12; ++i) Place();
    auto* area = engine::GameObject::Create("Area")->AddComponent<InteractionArea>();
    auto* controller = stack->gameObject()->AddComponent<StackCollectionController>();
    controller->interactionArea = area;
    controller->collectableStack = stack;
    controller->collectionFrequency = 0.1f;
    // OnEnable subscribes only when an area is set, and the area was assigned after the component
    // was added, so it is called by hand here.
    controller->OnEnable();
    auto player = MakeCollector("Player", {0, 0, 2}, 0);
    area->InteractionAreaUserEnteredArea.Raise(player.object);

    // With a hand-over each 0.1 s, 0.35 s holds three of them, all below the 0.5 s limit for
    // single pickups: 12 - 3 = 9.
    RunSeconds(0.35f);
    EXPECT_EQ(stack->ItemCount(), 9) << "one per hand-over at first";
    area->InteractionAreaUserExitedArea.Raise(player.object);
    // Gives the pickups already in flight time to arrive. The money starts at 50, so three units
    // make 53, and the stack must not shrink meanwhile.
    RunSeconds(1.0f);
    EXPECT_EQ(stack->ItemCount(), 9);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 53) << "the three taken arrived";
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    // Room for one hand-over. Had the second away counted as served time, the ramp would stand
    // near 1.45 s and seven pickups would go instead of one.
    RunSeconds(0.15f);
    EXPECT_EQ(stack->ItemCount(), 8) << "back to one per hand-over";
}

}  // namespace
