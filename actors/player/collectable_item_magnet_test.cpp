// The magnet: what it pulls from its field of view, limited by the room in the bag.
#include "actors/player/collectable_item_magnet.h"

#include <gtest/gtest.h>

#include <vector>

#include "actors/player/testing/player_rig.h"
#include "economy/collectables/collectable.h"
#include "economy/collectables/collectable_movement.h"
#include "framework/pool/pool_manager.h"

namespace {

using engine::Vector3;
using Kind = Brindle::PoolManager::Pools::Types;

class CollectableItemMagnetTest : public player_testing::PlayerTest {
protected:
    void SetUp() override {
        MakePools(8);
        MakePlayer();
        WaitForRestore();
    }

    // Pickups of a kind spread on a ring 2 units around the player, then a step so they settle.
    std::vector<Collectable*> Drop(Kind kind, int count) {
        std::vector<Collectable*> dropped;
        for (int i = 0; i < count; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            engine::GameObject* go = Brindle::PoolManager::PoolManager::Instance()->Spawn(
                kind, Vector3(2.0f * std::cos(a), 0.0f, 2.0f * std::sin(a)));
            auto* pickup = go->GetComponent<Collectable>();
            // A copy back from its pool lies inactive until its spawner switches it on.
            pickup->SetActive(true);
            dropped.push_back(pickup);
        }
        return dropped;
    }

    // Still on the ground: neither flying nor collected (a collected pickup is back in its pool).
    static int Lying(const std::vector<Collectable*>& pickups) {
        int n = 0;
        for (auto* c : pickups) {
            const bool flying = c->MovementBehavior() && c->MovementBehavior()->IsMoving();
            if (c->gameObject()->activeInHierarchy() && !flying && !c->IsCollected()) ++n;
        }
        return n;
    }

    // Steps until the magnet has pulled something (the sensor needs a physics step first).
    bool UntilPulled(const std::vector<Collectable*>& pickups) {
        const int before = Lying(pickups);
        return StepUntil([&] { return Lying(pickups) < before; }, 0.5f);
    }
};

TEST_F(CollectableItemMagnetTest, PullsOnlyAsManyAsTheBagHasRoomFor) {
    bag->ChangeCurrentAmount(ResourceType::Iron, 7);
    const auto pickups = Drop(Kind::Iron, 5);
    ASSERT_TRUE(UntilPulled(pickups));
    EXPECT_EQ(magnet->InFlightCount(), 3);
    EXPECT_EQ(Lying(pickups), 2);
    RunSeconds(1.0f);
    EXPECT_EQ(bag->CurrentAmount(), 10);
    EXPECT_TRUE(bag->IsFull());
    EXPECT_EQ(magnet->InFlightCount(), 0);
    EXPECT_EQ(Lying(pickups), 2);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 3);
}

TEST_F(CollectableItemMagnetTest, AFullBagStillPullsWhatTakesNoRoom) {
    bag->ChangeCurrentAmount(ResourceType::Iron, 10);
    const auto iron = Drop(Kind::Iron, 2);
    const auto money = Drop(Kind::Money, 3);
    RunSeconds(1.0f);
    EXPECT_EQ(Lying(money), 0);
    EXPECT_EQ(Lying(iron), 2);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 50 + 3);
    EXPECT_EQ(magnet->InFlightCount(), 0);
}

TEST_F(CollectableItemMagnetTest, UnlimitedModePullsEverythingInReachUncounted) {
    bag->ChangeCurrentAmount(ResourceType::Iron, 9);
    Activate(PowerUpID::UnlimitedBagCapacity);
    const auto pickups = Drop(Kind::Iron, 6);
    ASSERT_TRUE(UntilPulled(pickups));
    EXPECT_EQ(Lying(pickups), 0);
    EXPECT_EQ(magnet->InFlightCount(), 0);
    RunSeconds(1.0f);
    EXPECT_EQ(bag->CurrentAmount(), 15);
}

TEST_F(CollectableItemMagnetTest, AnInactiveMagnetPullsNothingButWhatFliesStillArrives) {
    const auto first = Drop(Kind::Iron, 2);
    ASSERT_TRUE(UntilPulled(first));
    magnet->SetObjectActive(false);
    const auto second = Drop(Kind::Iron, 2);
    RunSeconds(1.0f);
    EXPECT_EQ(bag->CurrentAmount(), 2);
    EXPECT_EQ(Lying(second), 2);
    magnet->SetObjectActive(true);
    RunSeconds(1.0f);
    EXPECT_EQ(bag->CurrentAmount(), 4);
}

TEST_F(CollectableItemMagnetTest, APickupThatVanishesInFlightCountsUntilTheTimeoutAndNeverBelowZero) {
    bag->ChangeCurrentAmount(ResourceType::Iron, 9);
    const auto pickups = Drop(Kind::Iron, 1);
    ASSERT_TRUE(UntilPulled(pickups));
    ASSERT_EQ(magnet->InFlightCount(), 1);
    // Gone back to its pool before arriving (the pickup cap, a planet change).
    pickups[0]->ResetAndDespawn();
    RunSeconds(4.5f);
    EXPECT_EQ(magnet->InFlightCount(), 1);
    // Room for one, but it is still counted: nothing more is pulled.
    const auto blocked = Drop(Kind::Iron, 1);
    RunSeconds(0.3f);
    EXPECT_EQ(Lying(blocked), 1);
    RunSeconds(0.5f);
    EXPECT_EQ(magnet->InFlightCount(), 0);

    // The same pooled copy collected later by someone else does not count the magnet down.
    ASSERT_TRUE(StepUntil([&] { return Lying(blocked) == 0; }, 1.0f));
    ASSERT_TRUE(StepUntil([&] { return magnet->InFlightCount() == 0; }, 1.0f));
    auto other = MakeCollector("Other", {30.0f, 0.0f, 0.0f}, 20);
    engine::GameObject* again = Brindle::PoolManager::PoolManager::Instance()->Spawn(Kind::Iron, Vector3(30, 0, 0));
    auto* reused = again->GetComponent<Collectable>();
    reused->SetActive(true);
    EXPECT_TRUE(reused->Collect(other.object));
    EXPECT_EQ(magnet->InFlightCount(), 0);
    // Room for exactly one again: a count gone below zero would pull both and overfill the bag.
    EXPECT_EQ(bag->CurrentAmount(), 10);
    bag->ChangeCurrentAmount(ResourceType::Iron, -1);
    const auto late = Drop(Kind::Iron, 2);
    RunSeconds(1.0f);
    EXPECT_EQ(bag->CurrentAmount(), 10);
    EXPECT_EQ(Lying(late), 1);
}

}  // namespace
