/*
 * Checks pickup flights, the artifact platform, the tutorial arrow and the gathering jump by
 * advancing simulated time. The base fixture builds the stores and pools, and the derived fixtures
 * add a hand-built coin or a platform. Pull plays the part of a magnet: it switches the pickup
 * off, starts its movement and collects it on arrival. Tests then step time to just before and
 * just after an expected moment and compare the arrival count, positions and saved flags.
 */
#include "economy/collectables/collectable_movement.h"

#include <gtest/gtest.h>

#include "economy/collectables/artifact_platform.h"
#include "economy/collectables/collectable.h"
#include "economy/testing/economy_fixture.h"
#include "economy/transfer/resource_gather_movement.h"
#include "framework/pool/pool_manager.h"
#include "framework/savable/savable_object.h"

namespace {

using economytest::CollectorParts;
using economytest::EconomyTest;
using Kind = Brindle::PoolManager::Pools::Types;

// The comparison is by distance, so a larger `eps` allows a sphere of that radius rather than a
// range per axis.
bool Near(engine::Vector3 a, engine::Vector3 b, float eps = 1e-3f) { return (a - b).magnitude() < eps; }

class CollectableMovementBehaviorTest : public EconomyTest {
protected:
    // The pools have to exist before a test body runs, because SpawnAt uses the pool manager
    // without checking it for null.
    void SetUp() override {
        MakeSaveStore();
        MakeResourceStore();
        MakePools(4);
    }
    Collectable* SpawnAt(Kind kind, engine::Vector3 at) {
        engine::GameObject* go = Brindle::PoolManager::PoolManager::Instance()->Spawn(kind, at);
        // The step lets the new copy run its first Start, which activates it.
        Step();
        return go->GetComponent<Collectable>();
    }
    // Flies the pickup with its movement to `to` and collects it there, as a magnet does.
    void Pull(Collectable* pickup, engine::GameObject* to) {
        // Both ends are held as Refs because the callback runs later, when the pickup or the
        // collector may already be destroyed. In that case the arrival is counted but nothing is
        // collected.
        engine::Ref<Collectable> ref(pickup);
        engine::Ref<engine::GameObject> who(to);
        // Turns the collider and the idle animation off, so the idle tween does not work against
        // the flight.
        pickup->SetActive(false);
        pickup->MovementBehavior()->Execute(to, [this, ref, who] {
            ++arrivals;
            if (ref && who) ref->Collect(who.get());
        });
    }
    int arrivals = 0;
};

TEST_F(CollectableMovementBehaviorTest, TheStraightLineLandsOnAMovingCollectorsPointAfterAQuarterSecond) {
    CollectorParts player = MakeCollector("Player", {0, 0, 0});
    Collectable* pickup = SpawnAt(Kind::Iron, {4, 0, 0});
    Pull(pickup, player.object);
    // Moved after launch on purpose: a flight that had copied the target position would head for
    // the old place.
    player.object->transform()->SetPosition({0, 0, 2});
    // At 0.2 s t is 0.8, still short of arrival. The next 0.1 s carries the timer past 0.25 s.
    RunSeconds(0.2f);
    EXPECT_EQ(arrivals, 0);
    RunSeconds(0.1f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(player.bag->CurrentAmount(), 1);
}

TEST_F(CollectableMovementBehaviorTest, WithoutACollectorTheStraightLineAimsAtTheObjectItself) {
    // The post has no Collector component, so Execute falls back to the post's own transform as
    // its target.
    engine::GameObject* post = engine::GameObject::Create("Post");
    post->transform()->SetPosition({0, 3, 0});
    Collectable* pickup = SpawnAt(Kind::Iron, {4, 0, 0});
    pickup->SetActive(false);
    pickup->MovementBehavior()->Execute(post, [this] { ++arrivals; });
    RunSeconds(0.3f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(Near(pickup->transform()->position(), {0, 3, 0}));
}

TEST_F(CollectableMovementBehaviorTest, ACollectorDestroyedMidFlightLeavesThePickupWhereItIsUncollected) {
    CollectorParts player = MakeCollector("Player", {0, 0, 0});
    Collectable* pickup = SpawnAt(Kind::Iron, {4, 0, 0});
    Pull(pickup, player.object);
    RunSeconds(0.1f);
    engine::Destroy(player.object);
    const engine::Vector3 stopped = pickup->transform()->position();
    RunSeconds(0.5f);
    EXPECT_EQ(arrivals, 0);
    EXPECT_FALSE(pickup->IsCollected());
    // After 0.1 s roughly 40 percent of the 4 units is covered. A flight that had carried on would
    // end more than 2 units from `stopped`, far outside the 0.2 tolerance.
    EXPECT_TRUE(Near(pickup->transform()->position(), stopped, 0.2f));
    EXPECT_FALSE(pickup->MovementBehavior()->IsMoving());
}

class MoveBackTest : public CollectableMovementBehaviorTest {
protected:
    Collectable* MakeMoneyPickup(engine::Vector3 at) {
        // Created inactive so that all components and fields are in place before Awake.
        // Collectable::Awake gathers the resettable components, and a movement added later would
        // be missing from that list.
        engine::GameObject* go = engine::GameObject::Create("Coin", nullptr, false);
        go->transform()->SetPosition(at);
        auto* c = go->AddComponent<Collectable>();
        c->resourceType = ResourceType::Money;
        // The coin needs no bag space, so a full bag cannot refuse it.
        c->takesUpResourceBagSpace = false;
        auto* m = go->AddComponent<MoveBackAndMoveToCollectorCMB>();
        m->moveToCollectorSpeed = 10.0f;
        go->SetActive(true);
        Step();
        return c;
    }
};

TEST_F(MoveBackTest, SwingsAwayThenChasesAFleeingCollectorUntilItCatchesUp) {
    CollectorParts player = MakeCollector("Player", {0, 0, 0});
    Collectable* coin = MakeMoneyPickup({2, 0, 0});
    // Taken before the flight, since `coin` itself must not be used once collection has destroyed
    // the object.
    engine::Ref<engine::GameObject> coinObject(coin->gameObject());
    Pull(coin, player.object);
    // About halfway through the 0.25 s swing, whose waypoints here are (3, 0, 0) and (5, 1, 0).
    RunSeconds(0.12f);
    EXPECT_GT(coin->transform()->position().x, 2.0f) << "first away from the collector";
    // Brings the total to 0.32 s, so the swing is over and the homing has begun before the
    // collector runs.
    RunSeconds(0.2f);
    // The collector runs off at 12 units/s for a second: faster than the coin's 10.
    for (int i = 0; i < 60; ++i) {
        player.object->transform()->SetPosition(player.object->transform()->position() + engine::Vector3{0, 0, 0.2f});
        Step();
    }
    EXPECT_EQ(arrivals, 0);
    // At 10 units/s the coin can cover 30 units in this time, more than the lead the collector has
    // built up.
    RunSeconds(3.0f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(coinObject) << "an unpooled pickup is destroyed once collected";
}

class ArtifactPlatformTest : public CollectableMovementBehaviorTest {
protected:
    // With `savable` true the record is attached before activation and kept in `record`, which
    // Reload and SavedFlag both dereference. With false it stays null and neither may be called.
    ArtifactPlatform* MakePlatform(bool savable) {
        engine::GameObject* go = engine::GameObject::Create("Platform", nullptr, false);
        go->transform()->SetPosition({5, 0, 5});
        if (savable) record = go->AddComponent<SavableObject>();
        engine::GameObject* point = engine::GameObject::Create("Point", go->transform());
        // One unit above a platform at (5, 0, 5), so the artifact is expected at (5, 1, 5).
        point->transform()->SetLocalPosition({0, 1, 0});
        auto* p = go->AddComponent<ArtifactPlatform>();
        p->resourceType = ResourceType::Iron;
        p->artifactPoint = point->transform();
        p->respawnDuration = 2.0f;
        go->SetActive(true);
        return p;
    }
    void Reload(bool collected) {
        auto data = std::make_shared<ObjectSaveData>();
        // No waiting frames, so the test can check the effect of the load right after the call.
        data->numOfFramesWaitingBeforeLoad = 0;
        data->SetGenericValue(ArtifactPlatform::kIsArtifactCollectedKey, collected);
        record->Load(data);
    }
    // Empty when the flag has not been written to the record, which differs from a stored false.
    std::optional<bool> SavedFlag() {
        return record->GetObjectSaveData()->GetValueByKey<bool>(ArtifactPlatform::kIsArtifactCollectedKey);
    }
    SavableObject* record = nullptr;
};

TEST_F(ArtifactPlatformTest, AnArtifactTakenIsSavedAndReplacedAfterTheWait) {
    CollectorParts player = MakeCollector("Player", {0, 0, 0});
    ArtifactPlatform* platform = MakePlatform(true);
    // No step is run first: the platform creates and activates its artifact while it is being
    // activated itself.
    Collectable* artifact = platform->CreatedArtifact();
    ASSERT_NE(artifact, nullptr);
    EXPECT_TRUE(artifact->IsActive());
    EXPECT_TRUE(Near(artifact->transform()->position(), {5, 1, 5}));
    EXPECT_EQ(artifact->transform()->parent(), platform->transform());

    artifact->Collect(player.object);
    EXPECT_EQ(SavedFlag(), std::optional<bool>(true));
    EXPECT_EQ(platform->CreatedArtifact(), nullptr);
    // 1.9 s is just inside the 2 s wait, and the following 0.2 s takes the total to 2.1 s, just
    // past it.
    RunSeconds(1.9f);
    EXPECT_EQ(platform->CreatedArtifact(), nullptr);
    RunSeconds(0.2f);
    ASSERT_NE(platform->CreatedArtifact(), nullptr);
    EXPECT_EQ(SavedFlag(), std::optional<bool>(false)) << "a reload now keeps the new artifact";
}

TEST_F(ArtifactPlatformTest, ALoadedCollectedFlagSendsTheArtifactBackToItsPoolAndStartsTheWait) {
    ArtifactPlatform* platform = MakePlatform(true);
    Collectable* artifact = platform->CreatedArtifact();
    ASSERT_NE(artifact, nullptr);
    // Loading a true flag has to undo the artifact made at activation, not merely prevent a new
    // one.
    Reload(true);
    EXPECT_EQ(platform->CreatedArtifact(), nullptr);
    EXPECT_FALSE(artifact->IsDestroyed()) << "the pool keeps its copy";
    EXPECT_FALSE(artifact->gameObject()->activeSelf());
    RunSeconds(2.1f);
    EXPECT_NE(platform->CreatedArtifact(), nullptr);
}

TEST_F(ArtifactPlatformTest, WithoutARecordArtifactsStillComeBack) {
    CollectorParts player = MakeCollector("Player", {0, 0, 0});
    ArtifactPlatform* platform = MakePlatform(false);
    // Nothing is saved here, so the countdown must depend on the collection alone.
    platform->CreatedArtifact()->Collect(player.object);
    RunSeconds(2.1f);
    EXPECT_NE(platform->CreatedArtifact(), nullptr);
}

}  // namespace

namespace {

class TutorialCollectableTest : public CollectableMovementBehaviorTest {};

TEST_F(TutorialCollectableTest, TheArrowGoesWhenItsPickupIsCollectedEvenFromAChildMarker) {
    CollectorParts player = MakeCollector("Player", {0, 0, 0});
    engine::GameObject* arrow = engine::GameObject::Create("Arrow");
    engine::GameObject* go = engine::GameObject::Create("TutorialOxygen", nullptr, false);
    auto* c = go->AddComponent<Collectable>();
    c->resourceType = ResourceType::Oxygen;
    engine::GameObject* marker = engine::GameObject::Create("Marker", go->transform());
    // The marker sits on a child while the Collectable is on its parent, so the component has to
    // find its pickup further up the hierarchy.
    marker->AddComponent<TutorialCollectable>()->tutorialArrow = arrow;
    go->SetActive(true);
    Step();
    EXPECT_TRUE(arrow->activeSelf());
    c->Collect(player.object);
    EXPECT_FALSE(arrow->activeSelf());
}

class JumpResourceGatherMovementTest : public CollectableMovementBehaviorTest {};

TEST_F(JumpResourceGatherMovementTest, RisesThenLandsUprightOnThePointAfterOneSecond) {
    engine::GameObject* go = engine::GameObject::Create("Mover");
    auto* jump = go->AddComponent<JumpResourceGatherMovement>();
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->transform()->SetPosition({4, 1, 0});
    engine::GameObject* visual = engine::GameObject::Create("Visual");
    int arrived = 0;
    float highest = 0.0f;
    // The callback captures locals by reference, which works because time advances only inside
    // this test body.
    jump->Execute(visual, target->transform(), [&] { ++arrived; });
    // At 60 steps a second, 57 steps are 0.95 s, so the jump is nearly done but has not arrived.
    for (int i = 0; i < 57; ++i) {
        Step();
        highest = std::max(highest, visual->transform()->position().y);
    }
    EXPECT_GE(highest, 4.9f);
    EXPECT_LE(highest, 7.01f);
    EXPECT_EQ(arrived, 0);
    RunSeconds(0.1f);
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(Near(visual->transform()->position(), {4, 1, 0}));
    // The angle is in degrees. Half a degree allows for rounding while still requiring an upright
    // landing.
    EXPECT_LT(engine::Quaternion::Angle(visual->transform()->rotation(), engine::Quaternion::identity()), 0.5f);
}

}  // namespace
