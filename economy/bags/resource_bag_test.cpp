/*
 * Checks the bag's arithmetic, its events and the timing of its indicator. MakeBag builds a fresh
 * bag for each need and records every CurrentAmountChanged as a pair of new total and asked
 * change. Tests clear that record after their setup, so what is left comes from the step under
 * test. The indicator test runs engine time forward to see when the sign fades.
 */
#include "economy/bags/resource_bag.h"

#include <gtest/gtest.h>

#include "engine/testing/engine_fixture.h"
#include "engine/ui/canvas_group.h"

namespace {

class ResourceBagTest : public engine::testing::EngineTest {
protected:
    ResourceBag* MakeBag(int capacity, bool withIndicator = false) {
        // Most tests go without an indicator, and the bag then simply has none to drive.
        if (withIndicator) {
            engine::GameObject* sign = engine::GameObject::Create("Sign");
            sign->AddComponent<engine::CanvasGroup>();
            indicator = sign->AddComponent<ResourceIndicator>();
        }
        // Made inactive so that capacity and indicator are in place before Awake runs on
        // activation; Awake hides the indicator it finds.
        engine::GameObject* go = engine::GameObject::Create("Bag", nullptr, false);
        auto* bag = go->AddComponent<ResourceBag>();
        bag->capacity = capacity;
        bag->resourceIndicator = indicator;
        go->SetActive(true);
        bag->CurrentAmountChanged.Connect([this](int total, int asked) { changes.emplace_back(total, asked); });
        return bag;
    }
    ResourceIndicator* indicator = nullptr;
    std::vector<std::pair<int, int>> changes;
};

TEST_F(ResourceBagTest, CountsFloorAtZeroAndTheTotalMovesByWhatWasReallyTaken) {
    struct Case {
        const char* name;
        std::vector<std::pair<ResourceType, int>> start;
        ResourceType type;
        int change;
        int count;
        int total;
        int remaining;
    };
    // First case: 3 iron and 2 wood less 5 iron leaves 0 iron and a total of 2, so 8 of 10 remain.
    // Last case: 15 in a bag of 10 is kept whole, and -5 remain.
    const Case cases[] = {
        {"taking more than held", {{ResourceType::Iron, 3}, {ResourceType::Wood, 2}}, ResourceType::Iron, -5, 0, 2, 8},
        {"taking from an empty bag", {}, ResourceType::Money, -100, 0, 0, 10},
        {"filling past capacity", {}, ResourceType::Iron, 15, 15, 15, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        ResourceBag* bag = MakeBag(10);
        for (auto [t, n] : c.start) bag->ChangeCurrentAmount(t, n);
        // Drops the events raised while filling the bag, so that a single one is left to compare.
        changes.clear();
        bag->ChangeCurrentAmount(c.type, c.change);
        EXPECT_EQ(bag->GetResourceAmount(c.type), c.count);
        EXPECT_TRUE(bag->ResourceAmounts().Contains(c.type)) << "the key stays even at 0";
        EXPECT_EQ(bag->CurrentAmount(), c.total);
        EXPECT_EQ(bag->RemainingAmount(), c.remaining);
        EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{c.total, c.change}})) << "the event carries the asked change";
    }
}

TEST_F(ResourceBagTest, FullIgnoresUnlimitedModeAndTheFirstNonZeroTypeFallsBackToMoney) {
    ResourceBag* bag = MakeBag(2);
    bag->SetUnlimitedCapacity(true);
    // A change of 0 still creates the wood key, which puts a zero entry ahead of iron in insertion
    // order.
    bag->ChangeCurrentAmount(ResourceType::Wood, 0);
    EXPECT_EQ(bag->GetFirstNonZeroResourceType(), ResourceType::Money);
    bag->ChangeCurrentAmount(ResourceType::Iron, 1);
    bag->ChangeCurrentAmount(ResourceType::Oxygen, 1);
    // One iron and one oxygen reach the capacity of 2, and unlimited mode does not alter that
    // answer.
    EXPECT_TRUE(bag->IsFull());
    EXPECT_TRUE(bag->HasUnlimitedCapacity());
    EXPECT_EQ(bag->GetFirstNonZeroResourceType(), ResourceType::Iron) << "insertion order, zero keys skipped";
}

TEST_F(ResourceBagTest, ReplacingTheContentsRaisesNothingAndFloorsOnlyTheTotal) {
    ResourceBag* bag = MakeBag(10);
    bag->ChangeCurrentAmount(ResourceType::Iron, 4);
    changes.clear();
    // An empty optional stands for no contents at all, so the 4 iron are gone.
    bag->SetResources(std::optional<ResourceAmountMap>{});
    EXPECT_EQ(bag->CurrentAmount(), 0);
    EXPECT_TRUE(bag->ResourceAmounts().empty());
    // The sum is -3 + 1 = -2, which the total floors to 0 while the iron count stays at -3.
    bag->SetResources(std::map<ResourceType, int>{{ResourceType::Iron, -3}, {ResourceType::Wood, 1}});
    EXPECT_EQ(bag->GetResourceAmount(ResourceType::Iron), -3) << "a stored count is kept as it was";
    EXPECT_EQ(bag->CurrentAmount(), 0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(ResourceBagTest, CapacityChangesAreAnnounced) {
    ResourceBag* bag = MakeBag(10);
    std::vector<int> seen;
    bag->CapacityChanged.Connect([&](int c) { seen.push_back(c); });
    bag->SetCapacity(25);
    EXPECT_EQ(bag->Capacity(), 25);
    EXPECT_EQ(seen, std::vector<int>{25});
}

TEST_F(ResourceBagTest, TheIndicatorFadesAfterAQuietSpellButNeverWhileFull) {
    ResourceBag* bag = MakeBag(3, true);
    EXPECT_FALSE(indicator->IsShown()) << "hidden when the bag wakes";
    bag->ChangeCurrentAmount(ResourceType::Iron, 1);
    EXPECT_TRUE(indicator->IsShown());
    // Short of the default fade-out time of 2 seconds, so the sign is still up.
    RunSeconds(1.5f);
    EXPECT_TRUE(indicator->IsShown());
    bag->ChangeCurrentAmount(ResourceType::Iron, 1);
    // Three seconds after the first change but only 1.5 after the second, so the sign would be
    // gone if the second had not restarted the wait.
    RunSeconds(1.5f);
    EXPECT_TRUE(indicator->IsShown()) << "each change restarts the wait";
    // Brings the quiet spell to 2.1 seconds, just past the limit, with 2 of 3 units held and so
    // not full.
    RunSeconds(0.6f);
    EXPECT_FALSE(indicator->IsShown());

    // The third unit fills the bag, and that alone keeps the sign up well past 2 seconds.
    bag->ChangeCurrentAmount(ResourceType::Iron, 1);
    RunSeconds(5.0f);
    EXPECT_TRUE(indicator->IsShown()) << "a full bag keeps its sign";
}

}  // namespace
