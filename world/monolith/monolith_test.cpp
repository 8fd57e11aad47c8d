/*
 * Follows a monolith through payment, opening, pickup and restarts, using real gather, savable and
 * controller components. The fixture builds a complete stone from code and drives it by raising
 * area and gather events directly instead of moving a player about. Restarts are imitated by
 * writing the savable data to bytes, reading it back and loading it into a newly built stone.
 * Other tests check the save interval, records of an older or wrong kind, repeated payment events
 * and the timing of the opening.
 */
#include "world/monolith/monolith.h"

#include <gtest/gtest.h>

#include <string>

#include "economy/testing/economy_fixture.h"
#include "economy/transfer/resource_gather_controller.h"
#include "economy/transfer/resource_gather_movement.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/serialization/object_graph.h"
#include "framework/savable/savable_object.h"
#include "progression/upgrades/upgrade_increaser.h"
#include "services/testing/tessera_recorder.h"
#include "world/monolith/monolith_open_controller.h"

namespace {

using economytest::CollectorParts;
using economytest::EconomyTest;

class MonolithTest : public EconomyTest {
protected:
    void SetUp() override {
        MakeSaveStore();
        MakeResourceStore();
        MakePools();
        glowAsset = std::make_shared<engine::Material>("Glow");
    }

    // Raw pointers into one built stone. They are not to be used after Restart has destroyed its
    // game object, except through a new Stone.
    struct Stone {
        Monolith* monolith = nullptr;
        MonolithOpenController* opener = nullptr;
        ResourceGatherController* gather = nullptr;
        InteractionArea* area = nullptr;
        UpgradeIncreaser* pickup = nullptr;
        engine::Collider* pickupCollider = nullptr;
        engine::GameObject* pickupParticle = nullptr;
        SavableObject* savable = nullptr;
        engine::MeshRenderer* glow = nullptr;
    };

    // Builds a stone with one stage costing 30 money. The root stays inactive until the references
    // are set, so Monolith's Awake and OnEnable find their sibling components and the pickup in
    // place.
    Stone MakeStone(bool withSavable = true) {
        Stone s;
        auto* go = engine::GameObject::Create("Monolith", nullptr, false);
        auto* areaObject = engine::GameObject::Create("MonolithArea", go->transform());
        s.area = areaObject->AddComponent<InteractionArea>();
        auto* movement = go->AddComponent<StraightResourceGatherMovement>();
        s.gather = go->AddComponent<ResourceGatherController>();
        ResourceTypesAndAmounts stage;
        stage.resourceTypeResourceAmountEntries = {{ResourceType::Money, 30}};
        s.gather->resourcesNeeded = {stage};
        s.gather->gatheringArea = s.area;
        s.gather->resourceGatherMovement = movement;
        s.gather->resourceCollectionPoint = go->transform();
        s.gather->increaseGatheredResourceAmountByTime = false;
        s.opener = go->AddComponent<MonolithOpenController>();
        auto* left = engine::GameObject::Create("Left", go->transform());
        auto* right = engine::GameObject::Create("Right", go->transform());
        auto* artifact = engine::GameObject::Create("Artifact", go->transform());
        // Starts at zero scale, so a scale of one later proves that the opening ran or was
        // restored.
        artifact->transform()->SetLocalScale(engine::Vector3::zero());
        auto* glowObject = engine::GameObject::Create("Glow", go->transform());
        s.glow = glowObject->AddComponent<engine::MeshRenderer>();
        // The order matters: the glow asset sits second because the controller writes to slot 1.
        s.glow->SetSharedMaterials({engine::AssetRef<engine::Material>(std::make_shared<engine::Material>("Stone")),
                                    engine::AssetRef<engine::Material>(glowAsset)});
        s.opener->leftPart = left->transform();
        s.opener->rightPart = right->transform();
        s.opener->fakeArtifact = artifact->transform();
        s.opener->glowPartRenderer = s.glow;
        s.opener->monolithModel = go->transform();
        s.opener->openRotation = {0, 60, 0};
        // Left out on request, to check a monolith that has nowhere to save.
        if (withSavable) s.savable = go->AddComponent<SavableObject>();
        s.monolith = go->AddComponent<Monolith>();
        auto* pickupObject = engine::GameObject::Create("Pickup", go->transform());
        auto* sphere = pickupObject->AddComponent<engine::SphereCollider>();
        sphere->SetIsTrigger(true);
        s.pickupCollider = sphere;
        s.pickup = pickupObject->AddComponent<UpgradeIncreaser>();
        s.pickupParticle = engine::GameObject::Create("PickupParticle", go->transform());
        s.monolith->upgradeIncreaser = s.pickup;
        s.monolith->upgradeIncreaserParticle = s.pickupParticle;
        go->SetActive(true);
        // The counter belongs to the fixture, so it adds up over the stones a test builds,
        // including those made after a restart.
        s.opener->MonolithOpened.Connect([this] { ++openedRaised; });
        return s;
    }

    void Enter(Stone& s) {
        // The player is made on the first entry and used again for later stones, so what was spent
        // stays spent across restarts.
        if (!player.object) player = MakeCollector("Player", {0, 0, 0}, 100);
        s.area->InteractionAreaUserEnteredArea.Raise(player.object);
    }
    void Leave(Stone& s) { s.area->InteractionAreaUserExitedArea.Raise(player.object); }

    // The stone's record as the save file gives it back on the next start.
    std::shared_ptr<ObjectSaveData> Restart(Stone& s) {
        // Going through bytes, rather than handing over the same object, proves that the payment
        // record and the flags survive being written and read.
        auto bytes = engine::ObjectGraph::Write(*s.savable->GetObjectSaveData());
        EXPECT_TRUE(bytes.ok());
        auto back = engine::ObjectGraph::Read<ObjectSaveData>(bytes.value());
        EXPECT_TRUE(back.ok());
        // The old stone goes before a new one is built, so nothing but the returned record links
        // the two.
        engine::Destroy(s.monolith->gameObject());
        Step();
        return back.ok() ? back.value() : std::make_shared<ObjectSaveData>();
    }
    int OpenedEvents() const {
        int n = 0;
        // Matches by prefix, because the rest of the key depends on the event and is of no
        // interest here.
        for (const std::string& key : analytics.DesignKeys())
            if (key.rfind("Monolith:Opened:", 0) == 0) ++n;
        return n;
    }

    services::testing::TesseraRecorder analytics;
    std::shared_ptr<engine::Material> glowAsset;
    CollectorParts player;
    int openedRaised = 0;
};

TEST_F(MonolithTest, FromPaymentToThePickupAcrossARestartAtEachStep) {
    // Paid in part, then the game closes.
    Stone first = MakeStone();
    Step();
    EXPECT_FALSE(first.pickupParticle->activeSelf());
    Enter(first);
    RunSeconds(1.0f);
    Leave(first);
    // The player's money starts at 50. One second in the area must pay something but less than the
    // full 30, or there would be no partial state to restore.
    const int paid = 50 - resources->GetResourceAmount(ResourceType::Money);
    ASSERT_GT(paid, 0);
    ASSERT_LT(paid, 30);

    // The payments so far come back.
    auto record = Restart(first);
    Stone second = MakeStone();
    // The step lets Start run before the record is loaded; Start hides the particle, and loading
    // may have to show it again.
    Step();
    second.savable->Load(record);
    Step(2);
    ASSERT_EQ(second.gather->CurrentNeededResourcesAndAmounts().size(), 1u);
    // If 12 had been paid, 18 would remain: the stage goes on from the stored remainder and not
    // from 30.
    EXPECT_EQ(second.gather->CurrentNeededResourcesAndAmounts()[0].second, 30 - paid);
    EXPECT_FALSE(second.monolith->IsOpened());

    // The rest opens it; the game closes before the pickup is taken.
    Enter(second);
    ASSERT_TRUE(StepUntil([&] { return second.monolith->IsOpened(); }, 10.0f));
    // Both visits together cost the price once: 50 - 30 = 20.
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 20);
    // The opening takes 0.5 + 1.5 + 2 = 4 s with the default durations; half a second more lets
    // the end event and the pickup follow.
    RunSeconds(4.5f);
    EXPECT_EQ(openedRaised, 1);
    EXPECT_TRUE(second.pickupCollider->enabled());
    EXPECT_EQ(OpenedEvents(), 1);

    // The opened stone keeps its untaken pickup.
    record = Restart(second);
    Stone third = MakeStone();
    Step();
    third.savable->Load(record);
    Step(2);
    Step();
    EXPECT_TRUE(third.monolith->IsOpened());
    // The pickup was stored as not taken, so the load keeps it and makes it available without the
    // animation.
    ASSERT_TRUE(third.monolith->upgradeIncreaser);
    EXPECT_TRUE(third.pickupCollider->enabled());
    EXPECT_TRUE(third.pickupParticle->activeSelf());
    EXPECT_FLOAT_EQ(third.opener->GlowAmount(), 1.0f);

    // Taken, then another restart: open, without a pickup or a second event.
    third.pickup->UpgradeIncreaserCollected.Raise();
    // The handler hides the particle and stores the taken flag during the raise, so the record can
    // be drawn at once.
    EXPECT_FALSE(third.pickupParticle->activeSelf());
    record = Restart(third);
    Stone fourth = MakeStone();
    Step();
    fourth.savable->Load(record);
    Step(2);
    Step();
    EXPECT_TRUE(fourth.monolith->IsOpened());
    // A taken pickup is destroyed on loading and the monolith's reference cleared.
    EXPECT_FALSE(fourth.monolith->upgradeIncreaser);
    EXPECT_FALSE(fourth.pickupParticle->activeSelf());
    EXPECT_NEAR(fourth.opener->leftPart->localEulerAngles().y, 60.0f, 0.01f);
    // The right half turns by -60 degrees, which reads back as 300.
    EXPECT_NEAR(fourth.opener->rightPart->localEulerAngles().y, 300.0f, 0.01f);
    EXPECT_EQ(fourth.opener->fakeArtifact->localScale(), engine::Vector3::one());
    // Long enough for a full opening, so a wrongly started animation would show up in the two
    // counts below. Both stay at the 1 of the second stone.
    RunSeconds(5.0f);
    EXPECT_EQ(OpenedEvents(), 1);
    EXPECT_EQ(openedRaised, 1);
}

TEST_F(MonolithTest, PaymentsAreWrittenEveryTwoSecondsWhileTheCollectorStays) {
    Stone s = MakeStone();
    // The price goes up to 40 so that the stone is still unpaid after the 2.2 s this test runs; an
    // opened stone would store no progress.
    s.gather->resourcesNeeded[0].resourceTypeResourceAmountEntries[0].amount = 40;
    // Makes the controller set up its first stage again from the changed price, with no stored
    // remainder.
    s.gather->ReOrganize(0, nullptr);
    Step();
    Enter(s);
    RunSeconds(1.5f);
    // At 1.5 s the 2 s interval has not passed, so nothing is stored yet, though payment is under
    // way.
    EXPECT_FALSE(s.savable->GetObjectSaveData()->IsKeyExists(Monolith::kSaveDataKey));
    // Now at 2.2 s, one timed save has happened while the collector is still inside.
    RunSeconds(0.7f);
    auto saved = s.savable->GetObjectSaveData()->GetValueByKey<std::shared_ptr<MonolithSaveData>>(Monolith::kSaveDataKey);
    ASSERT_TRUE(saved && *saved);
    const int left = (*saved)->LastNeededResourceTypesAndAmounts.at(ResourceType::Money);
    EXPECT_LT(left, 40);
    EXPECT_GT(left, 0);
    EXPECT_EQ((*saved)->CurrentIndexOfNeededResources, 0);
}

TEST_F(MonolithTest, ARecordFromBeforeThePickupWasRememberedLoadsOpenWithoutIt) {
    Stone s = MakeStone();
    Step();
    auto record = std::make_shared<ObjectSaveData>();
    // The pickup key is left out on purpose: its absence has to count as taken, so the stone loads
    // open and its pickup is destroyed.
    record->SetGenericValue(Monolith::kIsOpenedKey, true);
    s.monolith->OnLoading(record);
    Step();
    EXPECT_TRUE(s.monolith->IsOpened());
    EXPECT_FALSE(s.monolith->upgradeIncreaser);
    // Opening from a record is silent: the analytics event belongs to the animated way.
    EXPECT_EQ(OpenedEvents(), 0);
}

TEST_F(MonolithTest, PayingTheLastStageTwiceOpensAndSavesOnce) {
    Stone s = MakeStone();
    Step();
    s.gather->AllCurrentNeededResourcesGathered.Raise(0);
    // The second raise meets a stone already marked as open and returns before it can restart the
    // sequence or write again.
    s.gather->AllCurrentNeededResourcesGathered.Raise(0);
    RunSeconds(4.5f);
    EXPECT_EQ(openedRaised, 1);
    EXPECT_EQ(OpenedEvents(), 1);
    EXPECT_FALSE(s.gather->canGatherResources);
    EXPECT_EQ(s.savable->GetObjectSaveData()->GetValueByKey<bool>(Monolith::kIsOpenedKey), std::optional<bool>(true));
    EXPECT_EQ(s.savable->GetObjectSaveData()->GetValueByKey<bool>(Monolith::kIsUpgradeCollectedKey),
              std::optional<bool>(false));
}

TEST_F(MonolithTest, TheOpeningRunsArtifactThenGlowThenTheSwing) {
    Stone s = MakeStone(false);
    Step();
    s.gather->AllCurrentNeededResourcesGathered.Raise(0);
    // Just past the 0.5 s artifact phase: the artifact is full size and the glow has barely begun.
    RunSeconds(0.52f);
    EXPECT_NEAR(s.opener->fakeArtifact->localScale().x, 1.0f, 1e-3f);
    EXPECT_LT(s.opener->GlowAmount(), 0.1f);
    // At 2.02 s the glow is full. The swing has had 0.02 s of its 2 s, about 0.6 of 60 degrees,
    // and the pickup must still be off.
    RunSeconds(1.5f);
    EXPECT_NEAR(s.opener->GlowAmount(), 1.0f, 1e-3f);
    EXPECT_LT(s.opener->leftPart->localEulerAngles().y, 5.0f);
    EXPECT_FALSE(s.pickupCollider->enabled());
    // At 3.02 s the linear swing is about half done: 1.02 / 2 * 60 = 30.6 degrees.
    RunSeconds(1.0f);
    EXPECT_NEAR(s.opener->leftPart->localEulerAngles().y, 30.0f, 2.0f);
    EXPECT_EQ(openedRaised, 0);
    // At 4.07 s the sequence has passed its end at 4 s, so the event has been raised and has
    // released the pickup.
    RunSeconds(1.05f);
    EXPECT_EQ(openedRaised, 1);
    EXPECT_TRUE(s.pickupCollider->enabled());
    EXPECT_TRUE(s.pickupParticle->activeSelf());
    // Each stone lights its own copy of the glow.
    EXPECT_FLOAT_EQ(glowAsset->GetFloat("_GrowAmount"), 0.0f);
}

TEST_F(MonolithTest, WithoutASavableObjectItWorksButForgets) {
    Stone s = MakeStone(false);
    Step();
    Enter(s);
    ASSERT_TRUE(StepUntil([&] { return s.monolith->IsOpened(); }, 10.0f));
    // Leaving during the animation, with no savable object, must neither fail nor disturb the
    // opening.
    Leave(s);
    RunSeconds(4.5f);
    EXPECT_EQ(openedRaised, 1);
}

TEST_F(MonolithTest, AStoredProgressOfTheWrongKindStartsUnpaid) {
    Stone s = MakeStone();
    Step();
    auto record = std::make_shared<ObjectSaveData>();
    // A plain number stands where a payment record belongs. The monolith refuses it, and the stage
    // keeps its full price of 30.
    record->SetGenericValue(Monolith::kSaveDataKey, 12);
    s.monolith->OnLoading(record);
    EXPECT_EQ(s.gather->CurrentNeededResourcesAndAmounts()[0].second, 30);
}

}  // namespace
