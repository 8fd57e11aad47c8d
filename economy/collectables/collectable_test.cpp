/*
 * Checks what collecting a pickup gives to whom, how refusal, repetition, pooling and saving
 * behave, and how the registry limits the pickups lying about. The fixture counts two signals
 * separately: the pickup's own Collected event and the global ResourceCollected event. Spawn takes
 * a copy from the pool, steps once so that it activates, and moves the per-pickup counter to it.
 * The registry tests build on the same fixture and add a controller with a cap of three.
 */
#include "economy/collectables/collectable.h"

#include <gtest/gtest.h>

#include "economy/collectables/collectable_movement.h"
#include "economy/collectables/collectables_controller.h"
#include "economy/testing/economy_fixture.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/pool/pool_manager.h"
#include "framework/savable/savable_object.h"
#include "services/testing/fake_game_state.h"
#include "services/testing/fake_vendors.h"

namespace {

using economytest::CollectorParts;
using economytest::EconomyTest;
using Kind = Brindle::PoolManager::Pools::Types;
using User = InteractionAreaUserType;

class CollectableTest : public EconomyTest {
protected:
    void SetUp() override {
        MakeSaveStore();
        MakeResourceStore();
        MakePools(8);
        Brindle::EventManager::Get<ResourceCollected>().AddListener(&CollectableTest::OnResourceCollected);
        busCollected() = 0;
    }
    // The event is global and outlives the fixture, so a listener left behind would count each
    // collection twice in the next test.
    void TearDown() override {
        Brindle::EventManager::Get<ResourceCollected>().RemoveListener(&CollectableTest::OnResourceCollected);
    }
    // Static because the listener is a plain static function with no fixture to write to. SetUp
    // therefore has to zero it for each test.
    static int& busCollected() {
        static int n = 0;
        return n;
    }
    static void OnResourceCollected(ResourceType) { ++busCollected(); }

    Collectable* Spawn(Kind kind, engine::Vector3 at = {3, 0, 0}) {
        engine::GameObject* go = Brindle::PoolManager::PoolManager::Instance()->Spawn(kind, at);
        Step();  // its first start activates it
        auto* c = go->GetComponent<Collectable>();
        // One counter per spawn: a reused pool copy keeps the handlers of its earlier lives.
        if (counted) counted->Collected.Disconnect(counter);
        counter = c->Collected.Connect([this](Collectable*) { ++pickupCollected; });
        counted = c;
        return c;
    }
    int pickupCollected = 0;
    services::testing::FakeGameState gameState;
    vendor::testing::FakeVendors vendors;
    // Held as a Ref because the earlier pickup may be destroyed before Spawn tries to disconnect
    // from it.
    engine::Ref<Collectable> counted;
    engine::Connection counter;
};

TEST_F(CollectableTest, WhatACollectorGetsDependsOnWhoItIsAndOnItsBag) {
    struct Case {
        const char* name;
        User who;
        int bagCapacity;  // 0: no bag
        bool unlimited;
        Kind pickup;
        ResourceType type;
        int bagGain;
        int storeGain;
        // Whether a light haptic tap is expected.
        bool tapped;
    };
    // The rows separate the two rewards: a worker fills only its bag, while the player's pickups
    // also reach the store. A pickup without bag space, or a player without a bag, leaves only the
    // store gain.
    const Case cases[] = {
        {"citizen, bag-taking pickup", User::Worker, 5, false, Kind::Iron, ResourceType::Iron, 1, 0, false},
        {"player, bag-taking pickup", User::Player, 5, false, Kind::Iron, ResourceType::Iron, 1, 1, true},
        {"player, pickup without bag space", User::Player, 5, false, Kind::Money, ResourceType::Money, 0, 1, true},
        {"player without a bag", User::Player, 0, false, Kind::Wood, ResourceType::Wood, 0, 1, true},
        {"player, full bag in unlimited mode", User::Player, 1, true, Kind::Wood, ResourceType::Wood, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CollectorParts who = MakeCollector(c.name, {0, 0, 0}, c.bagCapacity, c.who);
        // One oxygen fills the bag of capacity 1 before the limit is lifted, so acceptance can
        // come only from the unlimited mode.
        if (c.unlimited) {
            who.bag->ChangeCurrentAmount(ResourceType::Oxygen, 1);
            who.bag->SetUnlimitedCapacity(true);
        }
        // Gains are measured as differences because the store is shared by the rows: the fourth
        // has already added one wood when the fifth begins.
        const int bagBefore = who.bag ? who.bag->CurrentAmount() : 0;
        const int storeBefore = resources->GetResourceAmount(c.type);
        pickupCollected = 0;
        busCollected() = 0;
        vendors.haptics.played.clear();
        Collectable* pickup = Spawn(c.pickup);
        EXPECT_TRUE(pickup->Collect(who.object));
        EXPECT_EQ((who.bag ? who.bag->CurrentAmount() : 0) - bagBefore, c.bagGain);
        EXPECT_EQ(resources->GetResourceAmount(c.type) - storeBefore, c.storeGain);
        EXPECT_EQ(pickupCollected, 1);
        EXPECT_EQ(busCollected(), 1);
        EXPECT_EQ(vendors.haptics.played, c.tapped ? std::vector<vendor::HapticPreset>{vendor::HapticPreset::LightImpact}
                                                   : std::vector<vendor::HapticPreset>{});
        EXPECT_FALSE(pickup->gameObject()->activeSelf()) << "back in its pool";
    }
}

TEST_F(CollectableTest, ASecondCollectionOfTheSamePickupDoesNothing) {
    CollectorParts player = MakeCollector("Player", {0, 0, 0});
    Collectable* pickup = Spawn(Kind::Iron);
    engine::Ref<Collectable> ref(pickup);
    // Calls Collect again from inside the Collected event, the point at which the first call has
    // not finished yet. The pickup is already marked as taken, so the inner call returns false and
    // the bag gains just one.
    pickup->Collected.Connect([&](Collectable* c) { c->Collect(player.object); });
    EXPECT_TRUE(pickup->Collect(player.object));
    EXPECT_EQ(player.bag->CurrentAmount(), 1);
    EXPECT_EQ(pickupCollected, 1);
}

TEST_F(CollectableTest, AFullBagRefusesThePickupWhichStaysInTheWorld) {
    CollectorParts player = MakeCollector("Player", {0, 0, 0}, 1);
    // Fills the single slot, so the next iron has no room.
    player.bag->ChangeCurrentAmount(ResourceType::Iron, 1);
    Collectable* pickup = Spawn(Kind::Iron);
    pickup->SetActive(false);  // as a magnet does when it starts pulling

    EXPECT_FALSE(pickup->Collect(player.object));
    EXPECT_EQ(player.bag->CurrentAmount(), 1);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 0);
    EXPECT_EQ(pickupCollected, 0);
    EXPECT_EQ(busCollected(), 0) << "nothing was added, so no quest counts it";
    EXPECT_TRUE(vendors.haptics.played.empty());
    EXPECT_TRUE(pickup->gameObject()->activeSelf());
    EXPECT_TRUE(pickup->IsActive()) << "it can be taken once there is room";
    EXPECT_FALSE(pickup->IsCollected());

    // Frees the slot and takes the same pickup again, which shows that the refusal left no taken
    // mark on it.
    player.bag->ChangeCurrentAmount(ResourceType::Iron, -1);
    EXPECT_TRUE(pickup->Collect(player.object));
    EXPECT_EQ(player.bag->CurrentAmount(), 1);
}

TEST_F(CollectableTest, APooledCopyTakenAgainStaysInactiveUntilItsSpawnerActivatesIt) {
    CollectorParts player = MakeCollector("Player", {0, 0, 0});
    Collectable* first = Spawn(Kind::Iron);
    EXPECT_TRUE(first->IsActive());
    first->Collect(player.object);
    EXPECT_FALSE(first->IsActive());
    // The pool hands out its oldest idle copy; walk it round until the same copy comes back.
    engine::GameObject* again = nullptr;
    // Copies drawn on the way are not returned, so the search moves through the pool. The limit of
    // 60 turns a copy that does not come back into a failed assertion instead of an endless loop.
    for (int i = 0; i < 60 && again != first->gameObject(); ++i)
        again = Brindle::PoolManager::PoolManager::Instance()->Spawn(Kind::Iron, engine::Vector3{3, 0, 0});
    ASSERT_EQ(again, first->gameObject());
    // Gives Start the chance to run again. It activates a copy only once, so the pickup must still
    // be inactive afterwards.
    Step();
    EXPECT_FALSE(first->IsActive());
}

TEST_F(CollectableTest, ACollectedPickupWithASavedFlagIsRemovedWhenItsRecordLoads) {
    engine::GameObject* go = engine::GameObject::Create("PlacedArtifact", nullptr, false);
    auto* savable = go->AddComponent<SavableObject>();
    auto* c = go->AddComponent<Collectable>();
    // None selects destruction instead of a return to a pool, which the final check relies on.
    c->poolType = Kind::None;
    go->SetActive(true);
    Step();
    auto record = std::make_shared<ObjectSaveData>();
    record->numOfFramesWaitingBeforeLoad = 0;
    record->SetGenericValue(Collectable::kIsCollectedKey, true);
    // The load reaches the pickup through the Loading event it subscribed to in Awake, so the
    // object has to be activated before this call.
    savable->Load(record);
    EXPECT_TRUE(go->IsDestroyed()) << "a scene-placed pickup is destroyed";
}

TEST_F(CollectableTest, CollectingWritesTheFlagIntoThePickupsRecord) {
    CollectorParts player = MakeCollector("Player", {0, 0, 0});
    engine::GameObject* go = engine::GameObject::Create("PlacedWood", nullptr, false);
    auto* savable = go->AddComponent<SavableObject>();
    auto* c = go->AddComponent<Collectable>();
    c->resourceType = ResourceType::Wood;
    c->poolType = Kind::None;
    go->SetActive(true);
    Step();
    // Fetched before collecting, because Collect destroys this unpooled object together with its
    // SavableObject.
    auto record = savable->GetObjectSaveData();
    c->Collect(player.object);
    EXPECT_EQ(record->GetValueByKey<bool>(Collectable::kIsCollectedKey), std::optional<bool>(true));
}

class CollectablesControllerTest : public CollectableTest {
protected:
    void SetUp() override {
        // The base fixture comes first: it makes the pools from which SpawnRegistered draws.
        CollectableTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create("Collectables", nullptr, false);
        registry = go->AddComponent<CollectablesController>();
        // Set while the object is still inactive, so the cap is in place when the controller
        // wakes.
        registry->maxActiveCollectableAmountAllowed = 3;
        go->SetActive(true);
    }
    Collectable* SpawnRegistered(Kind kind = Kind::Iron) {
        Collectable* c = Spawn(kind);
        registry->AddCollectable(c);
        return c;
    }
    CollectablesController* registry = nullptr;
};

TEST_F(CollectablesControllerTest, ARegistrationPastTheCapDespawnsTheOldestLyingPickup) {
    Collectable* a = SpawnRegistered();
    Collectable* b = SpawnRegistered();
    SpawnRegistered();
    EXPECT_TRUE(a->gameObject()->activeSelf());
    // Three registrations fill the cap, and this fourth one pushes out `a`, the oldest. `b` stays
    // and the count remains 3.
    SpawnRegistered();
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_EQ(registry->Count(), 3);
}

TEST_F(CollectablesControllerTest, ACollectedEntryIsDroppedAndNeverDespawnsTheCopysNextPickup) {
    CollectorParts player = MakeCollector("Player", {0, 0, 0});
    Collectable* a = SpawnRegistered();
    a->Collect(player.object);
    // The same pool copy comes out again as a fresh, unregistered pickup (a stack or a platform's).
    engine::GameObject* reused = nullptr;
    for (int i = 0; i < 60 && reused != a->gameObject(); ++i) {
        reused = Brindle::PoolManager::PoolManager::Instance()->Spawn(Kind::Iron, engine::Vector3{3, 0, 0});
        // Unwanted copies go straight back, so the search does not drain the pool.
        if (reused != a->gameObject()) reused->GetComponent<Collectable>()->ResetAndDespawn();
    }
    ASSERT_EQ(reused, a->gameObject());
    // Activates the reused copy as its new spawner would, without registering it.
    a->SetActive(true);
    // Four registrations go past the cap of three, so the oldest entries come up for removal. The
    // one made for `a` belongs to an earlier spawn generation and must not despawn the copy's
    // present life.
    for (int i = 0; i < 4; ++i) SpawnRegistered(Kind::Wood);
    EXPECT_TRUE(a->gameObject()->activeSelf()) << "the registry's entry named an earlier pickup";
}

TEST_F(CollectablesControllerTest, APlanetChangeDespawnsEveryLyingPickupAndEmptiesTheRegistry) {
    CollectorParts player = MakeCollector("Player", {0, 0, 0});
    Collectable* a = SpawnRegistered();
    Collectable* b = SpawnRegistered(Kind::Money);
    Collectable* gone = SpawnRegistered(Kind::Wood);
    // Leaves the registry with an entry that was already collected when the transition arrives,
    // beside two pickups still lying.
    gone->Collect(player.object);
    Brindle::EventManager::Get<LevelTransitionStarted>().Execute();
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(registry->Count(), 0);
}

TEST_F(CollectablesControllerTest, ADestroyedPickupLeavesNoDanglingEntry) {
    Collectable* a = SpawnRegistered();
    // Destroyed directly rather than collected or despawned, so no Despawned event tells the
    // registry about it.
    engine::Destroy(a->gameObject());
    Step();
    SpawnRegistered();
    SpawnRegistered();
    // The fourth registration in all passes the cap with the oldest pickup already destroyed, so
    // the registry has to cope with an entry that no longer points to an object.
    SpawnRegistered();
    EXPECT_EQ(registry->Count(), 3);
}

}  // namespace
