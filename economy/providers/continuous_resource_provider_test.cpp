/*
 * Runs a source through simulated time and checks when pickups appear, how many may lie around and
 * what happens to recycled ones. The fixture wires an exploding spawner to the source and records
 * each pickup it announces. Later tests call the spawner's direction helper directly and hand
 * pickups to a citizen after a delay. Time checks come in pairs just before and just after the
 * expected moment.
 */
#include "economy/providers/continuous_resource_provider.h"

#include <gtest/gtest.h>

#include "economy/collectables/collectable.h"
#include "economy/collectables/collector.h"
#include "economy/providers/resource_provider_behaviours.h"
#include "economy/testing/economy_fixture.h"

namespace {

using Kind = Brindle::PoolManager::Pools::Types;

class ContinuousResourceProviderTest : public economytest::EconomyTest {
protected:
    ContinuousResourceProviderTest() {
        MakeSaveStore();
        MakeResourceStore();
        MakePools(10);
    }

    ContinuousResourceProvider* MakeSource(int amount, int max, float every) {
        engine::GameObject* go = engine::GameObject::Create("Vent", nullptr, false);
        auto* spawner = go->AddComponent<ExplodeResourceProviderSB>();
        source = go->AddComponent<ContinuousResourceProvider>();
        source->resourceType = ResourceType::Oxygen;
        source->resourceAmount = amount;
        source->maxSpawnAmount = max;
        source->resourceSpawnFrequency = every;
        source->spawnBehaviour = spawner;
        go->SetActive(true);
        // The record only grows, so its size counts throws, while AliveCount tells how many are
        // still out. Its raw pointers may name the same pooled copy more than once.
        source->ResourceSpawned.Connect([this](Collectable* c) { spawned.push_back(c); });
        return source;
    }

    ContinuousResourceProvider* source = nullptr;
    std::vector<Collectable*> spawned;
};

TEST_F(ContinuousResourceProviderTest, SpawnsOnItsRhythmUpToItsCeilingAndAFreedSlotWaitsAFullPeriod) {
    // The first period brings 2 pickups; the second has room for only 3 - 2 = 1.
    MakeSource(2, 3, 1.0f);
    RunSeconds(0.95f);
    EXPECT_TRUE(spawned.empty());
    RunSeconds(0.1f);
    EXPECT_EQ(spawned.size(), 2u);
    RunSeconds(1.0f);
    EXPECT_EQ(spawned.size(), 3u) << "only one more fits under the ceiling";
    RunSeconds(3.0f);
    EXPECT_EQ(spawned.size(), 3u);

    spawned[0]->ResetAndDespawn();
    // The slot is free at once through the Despawned event, without waiting for an Update.
    EXPECT_EQ(source->AliveCount(), 2);
    RunSeconds(0.95f);
    EXPECT_EQ(spawned.size(), 3u) << "the timer was frozen at the ceiling and starts from 0";
    RunSeconds(0.1f);
    EXPECT_EQ(spawned.size(), 4u);
}

TEST_F(ContinuousResourceProviderTest, SwitchedOffItKeepsItsPickupsAndFreezesItsTimer) {
    MakeSource(1, 5, 1.0f);
    RunSeconds(1.05f);
    ASSERT_EQ(spawned.size(), 1u);
    RunSeconds(0.5f);
    source->SetObjectActive(false);
    RunSeconds(3.0f);
    EXPECT_EQ(spawned.size(), 1u);
    EXPECT_EQ(source->AliveCount(), 1);
    // The next pickup comes between 0.45 and 0.55 seconds after switching on. A timer reset by the
    // pause would need a full second.
    source->SetObjectActive(true);
    RunSeconds(0.45f);
    EXPECT_EQ(spawned.size(), 1u);
    RunSeconds(0.1f);
    EXPECT_EQ(spawned.size(), 2u) << "the half period left before switching off";
}

TEST_F(ContinuousResourceProviderTest, ExplodedPickupsAreActivatedEvenFromReusedPoolCopies) {
    // With a ceiling of 1, returning the pickup at the end of a round is what lets the next round
    // spawn, and the timer waits at 0 until then.
    MakeSource(1, 1, 0.5f);
    for (int round = 0; round < 3; ++round) {
        RunSeconds(0.55f);
        ASSERT_EQ(spawned.size(), static_cast<size_t>(round + 1));
        Collectable* c = spawned.back();
        RunSeconds(0.4f);
        EXPECT_TRUE(c->IsActive()) << "round " << round;
        c->ResetAndDespawn();
    }
}

TEST(ExplodeResourceProviderSBTest, ThePushLeansUpWhateverThePlaceInTheWorld) {
    // A downward y of -0.9 becomes 1, while x and z pass through unchanged.
    const engine::Vector3 d = ExplodeResourceProviderSB::ExplodeDirection({0.3f, -0.9f, -0.2f});
    EXPECT_FLOAT_EQ(d.x, 0.3f);
    EXPECT_FLOAT_EQ(d.y, 1.0f);
    EXPECT_FLOAT_EQ(d.z, -0.2f);
}

class CollectImmediatelyResourceProviderCBTest : public ContinuousResourceProviderTest {};

TEST_F(CollectImmediatelyResourceProviderCBTest, HandsOverAfterItsDelayButNeverARecycledPickupOrIntoAFullBag) {
    // The long period of 100 seconds keeps the timer out of the test, so pickups come only from
    // the direct calls.
    MakeSource(1, 3, 100.0f);
    auto* give = source->gameObject()->AddComponent<CollectImmediatelyResourceProviderCB>();
    auto citizen = MakeCollector("Citizen", {0, 0, 3}, 1, InteractionAreaUserType::Worker);

    source->SpawnResources(1);
    give->Execute(citizen.object, spawned[0]);
    RunSeconds(1.0f);
    EXPECT_EQ(citizen.bag->GetResourceAmount(ResourceType::Oxygen), 1) << "the citizen's bag filled";

    // Taken back to the pool and thrown out again before the delay ends: the hand-over is void.
    source->SpawnResources(1);
    Collectable* c = spawned[1];
    // The bag is emptied first, so it has room and a count of 0 at the end can only mean that the
    // hand-over did not happen.
    citizen.bag->ChangeCurrentAmount(ResourceType::Oxygen, -1);
    give->Execute(citizen.object, c);
    c->ResetAndDespawn();
    source->SpawnResources(1);
    RunSeconds(1.0f);
    EXPECT_EQ(citizen.bag->GetResourceAmount(ResourceType::Oxygen), 0);

    // A full bag takes nothing; the pickup stays in the world to be taken later.
    citizen.bag->ChangeCurrentAmount(ResourceType::Oxygen, 1);
    Collectable* last = spawned.back();
    give->Execute(citizen.object, last);
    RunSeconds(1.0f);
    EXPECT_FALSE(last->IsCollected());
    EXPECT_TRUE(last->gameObject()->activeInHierarchy());
    EXPECT_EQ(citizen.bag->GetResourceAmount(ResourceType::Oxygen), 1);
}

}  // namespace
