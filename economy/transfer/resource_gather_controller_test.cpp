/*
 * Drives a ResourceGatherController through staged payments on simulated time and checks what
 * leaves the store and the bag, and which events fire. The usual test builds the controller from a
 * list of stages, raises the area's enter event by hand, hands out resources, lets time run and
 * then reads two logs filled by callbacks: one of store decreases, one of finished stages.
 * MakeController must come before Enter, which raises an event on the area it creates, and Give
 * reaches the bag only once Enter has made the player.
 */
#include "economy/transfer/resource_gather_controller.h"

#include <gtest/gtest.h>

#include "economy/testing/economy_fixture.h"
#include "economy/transfer/resource_visuals.h"

namespace {

using economytest::CollectorParts;
using economytest::EconomyTest;
using Kind = Brindle::PoolManager::Pools::Types;

ResourceTypesAndAmounts Stage(std::vector<ResourceTypeResourceAmountEntry> entries) {
    ResourceTypesAndAmounts s;
    s.resourceTypeResourceAmountEntries = std::move(entries);
    return s;
}

class ResourceGatherControllerTest : public EconomyTest {
protected:
    void SetUp() override {
        MakeSaveStore();
        MakeResourceStore();
        MakePools();
        // The store has to exist before this connection. Every decrease is logged with its type
        // and amount, so the log shows the size of single payments as well as their sum.
        resources->ResourceAmountDecreased.Connect([this](ResourceType t, int n) { paid.emplace_back(t, n); });
    }

    ResourceGatherController* MakeController(std::vector<ResourceTypesAndAmounts> stages) {
        engine::GameObject* areaObject = engine::GameObject::Create("GatherArea");
        area = areaObject->AddComponent<InteractionArea>();
        engine::GameObject* sign = engine::GameObject::Create("Sign");
        indicator = sign->AddComponent<MultiResourceIndicator>();
        // Created inactive and switched on only after the fields are set, so the controller does
        // not wake without its stages or its area.
        engine::GameObject* go = engine::GameObject::Create("Pump", nullptr, false);
        go->transform()->SetPosition({0, 0, 5});
        auto* movement = go->AddComponent<StraightResourceGatherMovement>();
        controller = go->AddComponent<ResourceGatherController>();
        controller->resourcesNeeded = std::move(stages);
        controller->gatheringArea = area;
        controller->resourceGatherMovement = movement;
        controller->resourceCollectionPoint = go->transform();
        controller->multiResourceIndicator = indicator;
        go->SetActive(true);
        // The index is read while the event runs, which lets a test tell whether the controller
        // moves to the next stage before or after it reports the finished one.
        controller->AllCurrentNeededResourcesGathered.Connect([this](int i) {
            events.push_back("stage " + std::to_string(i) + " at index " + std::to_string(controller->CurrentIndex()));
        });
        controller->AllNeededResourcesGathered.Connect([this] { events.push_back("all"); });
        return controller;
    }

    CollectorParts Enter() {
        player = MakeCollector("Player", {0, 0, 0}, 100);
        area->InteractionAreaUserEnteredArea.Raise(player.object);
        return player;
    }
    // Books the amount in the store and, for bag-stored types, in the player's bag as well, so
    // that both agree. Before Enter the bag is null and only the store is filled.
    void Give(ResourceType type, int n) {
        resources->IncreaseResourceAmount(type, n);
        if (player.bag && resources->IsStoredInResourceBag(type)) player.bag->ChangeCurrentAmount(type, n);
    }
    int Remaining(ResourceType type) const {
        for (auto [t, n] : controller->CurrentNeededResourcesAndAmounts())
            if (t == type) return n;
        return -1;
    }
    int PaidTotal() const {
        int sum = 0;
        for (auto [t, n] : paid) sum += n;
        return sum;
    }

    InteractionArea* area = nullptr;
    MultiResourceIndicator* indicator = nullptr;
    ResourceGatherController* controller = nullptr;
    CollectorParts player;
    std::vector<std::pair<ResourceType, int>> paid;
    std::vector<std::string> events;
};

TEST_F(ResourceGatherControllerTest, TheRampGrowsWithStandingTime) {
    // Each upper bound belongs to the lower band: 0.5 s still gives 1 and 0.51 s gives 2.
    const std::pair<float, int> table[] = {{0.0f, 1}, {0.5f, 1}, {0.51f, 2}, {1.0f, 2}, {1.01f, 3},
                                           {2.0f, 3}, {2.01f, 5}, {3.0f, 5},  {3.01f, 10}, {60.0f, 10}};
    for (auto [t, n] : table) EXPECT_EQ(GetNByTime(t), n) << "at " << t << " s";
}

TEST_F(ResourceGatherControllerTest, TheFirstUnitGoesAfterTheDelayAndOneTickAndMovingStartsOver) {
    MakeController({Stage({{ResourceType::Money, 40}})});
    Enter();
    // The first payment is due at 0.25 + 0.1 = 0.35 s, so the checks at 0.30 s and 0.40 s sit on
    // either side of it, and the second comes too early for another tick at 0.45 s.
    RunSeconds(0.30f);
    EXPECT_TRUE(paid.empty()) << "the 0.25 s delay and a 0.1 s tick have not passed";
    RunSeconds(0.1f);
    EXPECT_EQ(paid, (std::vector<std::pair<ResourceType, int>>{{ResourceType::Money, 1}}));

    RunSeconds(1.0f);
    ASSERT_GT(paid.back().second, 1) << "the ramp rose while standing";
    // One frame of movement is enough to drop both the delay and the ramp. The log is cleared
    // after that frame, so the checks below see only payments made since the player stopped.
    player.user->moving = true;
    Step();
    player.user->moving = false;
    paid.clear();
    RunSeconds(0.30f);
    EXPECT_TRUE(paid.empty()) << "a step means a new delay";
    RunSeconds(0.1f);
    EXPECT_EQ(paid, (std::vector<std::pair<ResourceType, int>>{{ResourceType::Money, 1}})) << "and 1 per tick again";
}

TEST_F(ResourceGatherControllerTest, StandingPaysMorePerTickInBandsUntilTheStageIsPaid) {
    // At no more than 10 units per 0.1 s tick, 5 s can take about 500, so a stage of 1000 stays
    // open and the 2000 in the store never limit a payment.
    MakeController({Stage({{ResourceType::Money, 1000}})});
    std::vector<int> savedRemaining;
    controller->ResourceGathered.Connect([&](ResourceType, int) { savedRemaining.push_back(Remaining(ResourceType::Money)); });
    Give(ResourceType::Money, 2000);
    Enter();
    RunSeconds(5.0f);
    ASSERT_EQ(savedRemaining.size(), paid.size()) << "every payment is announced";
    EXPECT_EQ(savedRemaining.back(), 1000 - PaidTotal()) << "with the stage already lowered by it";
    std::vector<int> steps;
    for (auto [t, n] : paid)
        if (steps.empty() || steps.back() != n) steps.push_back(n);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 5, 10}));
    EXPECT_EQ(Remaining(ResourceType::Money), 1000 - PaidTotal());
}

TEST_F(ResourceGatherControllerTest, PaysTheFirstTypeTheStoreHoldsAndSkipsTheRest) {
    MakeController({Stage({{ResourceType::Iron, 10}, {ResourceType::Wood, 5}})});
    Enter();
    Give(ResourceType::Iron, 3);
    RunSeconds(3.0f);
    EXPECT_EQ(Remaining(ResourceType::Iron), 7);
    EXPECT_EQ(Remaining(ResourceType::Wood), 5);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 0);
    EXPECT_EQ(player.bag->GetResourceAmount(ResourceType::Iron), 0) << "bag-stored payments leave the bag too";

    // Iron still heads the list with 7 to go, but the store has none, so payment passes on to
    // wood: 5 - 2 = 3. The stage stays open, hence no event.
    Give(ResourceType::Wood, 2);
    RunSeconds(1.0f);
    EXPECT_EQ(Remaining(ResourceType::Wood), 3);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Wood), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(ResourceGatherControllerTest, APaymentNeverExceedsWhatRemainsAndMoneyLeavesNoBag) {
    // The first stage takes 2 money and then 30 of the 40 iron, which leaves 10 in both the store
    // and the bag, while the fixture's 50 money falls to 48. No wood is handed out, so the second
    // stage becomes current and stays at 1.
    MakeController({Stage({{ResourceType::Money, 2}, {ResourceType::Iron, 30}}), Stage({{ResourceType::Wood, 1}})});
    Enter();
    Give(ResourceType::Iron, 40);
    player.bag->ChangeCurrentAmount(ResourceType::Money, 0);
    RunSeconds(6.0f);
    int money = 0;
    for (auto [t, n] : paid)
        if (t == ResourceType::Money) money += n;
    EXPECT_EQ(money, 2);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 48);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 10);
    EXPECT_EQ(player.bag->GetResourceAmount(ResourceType::Iron), 10);
    EXPECT_EQ(player.bag->GetResourceAmount(ResourceType::Money), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"stage 0 at index 0"}));
    EXPECT_EQ(controller->CurrentIndex(), 1);
    EXPECT_EQ(Remaining(ResourceType::Wood), 1);
}

TEST_F(ResourceGatherControllerTest, EveryStageReportsItsIndexThenTheEndSwitchesTheControllerOff) {
    MakeController({Stage({{ResourceType::Money, 1}}), Stage({{ResourceType::Iron, 2}}), Stage({{ResourceType::Wood, 1}})});
    Enter();
    Give(ResourceType::Iron, 5);
    Give(ResourceType::Wood, 5);
    RunSeconds(3.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"stage 0 at index 0", "stage 1 at index 1", "stage 2 at index 2", "all"}));
    EXPECT_EQ(controller->CurrentIndex(), 3);
    EXPECT_TRUE(controller->AreAllResourceNeedsGathered());
    EXPECT_FALSE(controller->canGatherResources);
    EXPECT_FALSE(indicator->gameObject()->activeSelf());
    // The store still holds 3 iron and 4 wood here, so a total that stands still means the
    // controller has stopped, not that resources ran out.
    const int before = PaidTotal();
    RunSeconds(1.0f);
    EXPECT_EQ(PaidTotal(), before);
}

TEST_F(ResourceGatherControllerTest, EachTickFliesOneVisualThatGoesBackToItsPoolOnArrival) {
    MakeController({Stage({{ResourceType::Iron, 3}})});
    Enter();
    // A single iron allows just one payment, at about 0.35 s, so no second visual can blur the
    // count. The further 0.3 s outlast the flight.
    Give(ResourceType::Iron, 1);
    RunSeconds(0.36f);
    ASSERT_EQ(PaidTotal(), 1);
    EXPECT_EQ(ActiveCopies(Kind::Iron), 1);
    RunSeconds(0.3f);
    EXPECT_EQ(ActiveCopies(Kind::Iron), 0) << "back in the pool after its 0.25 s flight";
}

TEST_F(ResourceGatherControllerTest, ReOrganizeClampsTheIndexAndTakesSavedAmountsOfTheStagesOwnTypes) {
    MakeController({Stage({{ResourceType::Money, 5}}), Stage({{ResourceType::Iron, 4}}),
                    Stage({{ResourceType::Wood, 3}, {ResourceType::Iron, 9}})});
    struct Case {
        int index;
        std::map<ResourceType, int> saved;
        int expectedIndex;
        ResourceGatherController::NeededAmounts expected;
    };
    // Index 7 is pulled back to the last stage, 2, and -1 to 0. In the third case the saved iron,
    // 1, replaces the stage's 9, wood has no saved value and keeps 3, and the saved money is
    // dropped because stage 2 does not list it.
    const Case cases[] = {
        {7, {}, 2, {{ResourceType::Wood, 3}, {ResourceType::Iron, 9}}},
        {-1, {}, 0, {{ResourceType::Money, 5}}},
        {2, {{ResourceType::Iron, 1}, {ResourceType::Money, 50}}, 2, {{ResourceType::Wood, 3}, {ResourceType::Iron, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        if (c.saved.empty())
            controller->ReOrganize(c.index, nullptr);
        else
            controller->ReOrganize(c.index, c.saved);
        EXPECT_EQ(controller->CurrentIndex(), c.expectedIndex);
        EXPECT_EQ(controller->CurrentNeededResourcesAndAmounts(), c.expected);
    }
    ResourceGatherController* empty = MakeController({});
    empty->ReOrganize(3, nullptr);
    EXPECT_TRUE(empty->AreAllResourceNeedsGathered());
    EXPECT_EQ(empty->CurrentIndex(), 0);
}

TEST_F(ResourceGatherControllerTest, ARestoredStageWithNothingLeftCompletesWhenACollectorStandsThere) {
    MakeController({Stage({{ResourceType::Iron, 4}}), Stage({{ResourceType::Wood, 2}})});
    // The saved 0 leaves a stage that needs nothing. It still takes a collector's presence to
    // close it, and the store is not charged.
    controller->ReOrganize(0, std::map<ResourceType, int>{{ResourceType::Iron, 0}});
    RunSeconds(1.0f);
    EXPECT_TRUE(events.empty()) << "loading alone completes nothing";
    Enter();
    RunSeconds(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"stage 0 at index 0"}));
    EXPECT_TRUE(paid.empty());
}

TEST_F(ResourceGatherControllerTest, OnlyCollectorsAreServedAndLeavingOrSwitchingOffStopsPayment) {
    MakeController({Stage({{ResourceType::Money, 40}})});
    engine::GameObject* stranger = engine::GameObject::Create("Stranger");
    area->InteractionAreaUserEnteredArea.Raise(stranger);
    RunSeconds(1.0f);
    EXPECT_TRUE(paid.empty());

    Enter();
    RunSeconds(0.5f);
    EXPECT_FALSE(paid.empty());
    EXPECT_TRUE(controller->IsResourceGathered());
    area->InteractionAreaUserExitedArea.Raise(player.object);
    EXPECT_FALSE(controller->IsResourceGathered());
    EXPECT_EQ(controller->GetCollector(), nullptr);
    paid.clear();
    RunSeconds(1.0f);
    EXPECT_TRUE(paid.empty());

    // The player stays inside while the controller is switched off and on again. The single
    // payment of 1 after 0.4 s shows that delay and ramp restart without a new entry.
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    controller->SetCanGatherResources(false);
    RunSeconds(1.0f);
    EXPECT_TRUE(paid.empty());
    controller->SetCanGatherResources(true);
    RunSeconds(0.4f);
    EXPECT_EQ(paid, (std::vector<std::pair<ResourceType, int>>{{ResourceType::Money, 1}})) << "the delay starts over";
}

}  // namespace
