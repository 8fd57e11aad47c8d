/*
 * Tests a quest's camera pan from start to finish: the sequence queue it waits in, the input lock
 * it raises, the bend of the world and the marker it leaves. The fixture builds a camera, a curved
 * world and a one-quest chain, and each test then starts pans on that quest. A journal on the
 * event bus records when the lock goes on and off, and a stand-alone sequence owner lets a test
 * hold the queue. Pan(true) goes through the queue, while Pan(false) is refused when the camera is
 * not free.
 */
#include "progression/quests/quest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/sequences/game_sequence_controller.h"
#include "progression/quests/level_quest_manager.h"
#include "progression/quests/quest_kinds.h"
#include "world/camera/camera_controller.h"
#include "world/rendering/curved_world_manager.h"
#include "world/testing/world_fixture.h"

namespace {

// Another camera sequence that holds the queue until the test ends it.
class HoldingOwner : public engine::Component, public ISequenceable {
public:
    bool started = false;
    // Raising the callback is what tells the sequence controller that this owner is done, so the
    // queue moves on at exactly this call.
    void Finish() { SequenceCompleteCallback.Raise(); }
};

// The pan's input lock, as the player's movement hears it.
struct PanLockJournal {
    PanLockJournal() { Brindle::EventManager::Get<QuestPanSequenceCallback>().AddListener(this, &PanLockJournal::On); }
    // The bus holds this object's address, so the listener has to go before the journal leaves the
    // test's scope.
    ~PanLockJournal() { Brindle::EventManager::Get<QuestPanSequenceCallback>().RemoveListener(this, &PanLockJournal::On); }
    void On(bool value) { calls.push_back(value); }
    std::vector<bool> calls;
};

class QuestPanTest : public world::testing::WorldTest {
protected:
    QuestPanTest() {
        MakeSaveStore();
        camera = MakeCameraRig();
        bend = MakeCurvedWorld();
        bend->SetPivot(marker);
        // This bend of 8 is the resting value that the far-target test expects to find again after
        // the pan.
        bend->SetCurveAmount(8.0f, 0.0f);
        // The false argument creates the template inactive, so it is not itself a visible marker
        // in the scene.
        markerTemplate = engine::GameObject::Create("Marker Template", nullptr, false);
        markerTemplate->AddComponent<QuestIndicator>();
        auto settings = std::make_shared<QuestManagerSettings>();
        settings->questIndicatorPrefab = markerTemplate;
        // The manager's object stays inactive until its settings, its child quest and the quest's
        // targets are in place, so nothing wakes half configured. InitializeQuestManager follows
        // only after activation.
        managerObject = engine::GameObject::Create("Quests", nullptr, false);
        manager = managerObject->AddComponent<VerimoLevelQuestManager>();
        manager->settings = engine::AssetRef<QuestManagerSettings>(settings);
        engine::GameObject* q = engine::GameObject::Create("Sell", managerObject->transform());
        quest = q->AddComponent<SellResourceQuest>();
        quest->questName = "Sell";
        // Ten units are needed, so the single call IncreaseQuestProgress(10) in the first test
        // completes the quest.
        quest->amountForCompletion = 10;
        target = engine::GameObject::Create("Target")->transform();
        target->SetPosition({0, 0, 3});
        point = engine::GameObject::Create("Marker Point")->transform();
        // The height of 2 differs from the target's height of 0, so the check on the marker proves
        // it was placed at this point and not at the target.
        point->SetPosition({1, 2, 3});
        quest->objectToPan = target;
        quest->questIndicatorCreationPoint = point;
        managerObject->SetActive(true);
        manager->InitializeQuestManager();
        Step();
    }
    // The time scale is global and would carry over into the next test.
    ~QuestPanTest() override { engine::Time::SetTimeScale(1.0f); }

    CameraController* camera = nullptr;
    CurvedWorldManager* bend = nullptr;
    engine::GameObject* markerTemplate = nullptr;
    engine::GameObject* managerObject = nullptr;
    VerimoLevelQuestManager* manager = nullptr;
    SellResourceQuest* quest = nullptr;
    engine::Transform* target = nullptr;
    engine::Transform* point = nullptr;
};

TEST(QuestPanBend, FarTargetsEaseTheBendAndNearOnesLeaveIt) {
    struct Case {
        float distance, curve;
        bool far;
        float outbound;
    };
    // Rows read distance, curve, far, outbound. Distance 7 against curve 8 leaves a bend of 1, and
    // distance 12 against 8 gives 0, not a negative bend. Distance 12 against curve 5 is not far,
    // so distance alone does not decide. The outbound value of the rows that are not far is never
    // compared.
    const std::vector<Case> cases = {{3, 8, false, 5}, {12, 8, true, 0}, {7, 8, true, 1}, {12, 5, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.distance << " c " << c.curve);
        const QuestPanBend b = QuestPanBend::For(c.distance, c.curve);
        EXPECT_EQ(b.far, c.far);
        if (b.far) {
            EXPECT_FLOAT_EQ(b.outbound, c.outbound);
        }
    }
}

TEST_F(QuestPanTest, FirstPanWaitsBehindARunningSequenceAndItsEndReleasesTheQueue) {
    PanLockJournal lock;
    auto* owner = engine::GameObject::Create("Other Show")->AddComponent<HoldingOwner>();
    // The sequence has no start action, so it only occupies the queue until its owner reports
    // completion.
    GameSequenceController::AddNewGameSequence(
        std::make_shared<GameSequence>(nullptr, engine::Ref<ISequenceable>(owner)));
    quest->Pan(true);
    Step(30);
    EXPECT_FALSE(quest->IsPanning());
    EXPECT_TRUE(lock.calls.empty());

    owner->Finish();
    // No step runs between Finish and this check, so the queued pan has to start within the
    // callback itself.
    EXPECT_TRUE(quest->IsPanning());
    EXPECT_EQ(lock.calls, std::vector<bool>{true});
    EXPECT_FALSE(camera->CanFollow());
    // Out 0.75 s, hold 1.5 s unscaled, back 0.75 s.
    engine::Time::SetTimeScale(1.0f);
    // The pan takes 3 seconds in total, so a limit of 5 leaves room without hiding a pan that
    // hangs.
    ASSERT_TRUE(StepUntil([&] { return !quest->IsPanning(); }, 5.0f));
    EXPECT_EQ(lock.calls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(camera->CanFollow());
    EXPECT_FALSE(GameSequenceController::IsRunning());
    ASSERT_NE(quest->QuestIndicatorObject(), nullptr);
    EXPECT_NEAR(quest->QuestIndicatorObject()->transform()->position().y, 2.0f, 1e-4f);
    // The marker goes with the quest's completion.
    engine::Ref<engine::GameObject> madeMarker(quest->QuestIndicatorObject());
    // The reference taken just before survives the marker's destruction and then reads as false,
    // where a raw pointer would dangle. The step gives the destruction time to happen.
    quest->IncreaseQuestProgress(10);
    Step();
    EXPECT_FALSE(madeMarker);
}

TEST_F(QuestPanTest, LaterPansAreRefusedWhileTheCameraIsBusyOrAPanRuns) {
    PanLockJournal lock;
    // A camera that may not follow counts as busy, and the refused pan must not raise the lock
    // even once.
    camera->SetCanFollow(false, 0.0f);
    quest->Pan(false);
    EXPECT_TRUE(lock.calls.empty());
    camera->SetCanFollow(true, 0.0f);
    quest->Pan(false);
    EXPECT_TRUE(quest->IsPanning());
    // Following is switched back on by hand while the pan runs, so the camera no longer looks busy
    // and only the running pan can refuse the third call. A second true in the journal would mean
    // that two pans overlapped.
    camera->SetCanFollow(true, 0.0f);
    quest->Pan(false);
    EXPECT_EQ(lock.calls, std::vector<bool>{true});
}

TEST_F(QuestPanTest, FarTargetBendsTheWorldFlatAndBack) {
    // A target 12 away against a bend of 8 is the far case from the table above, whose outbound
    // bend is 0.
    target->SetPosition({0, 0, 12});
    quest->Pan(false);
    // The flat bend has to be read while the camera is still out at the target, because the way
    // back restores it.
    Step(60);
    EXPECT_NEAR(bend->CurveAmount(), 0.0f, 1e-3f);
    ASSERT_TRUE(StepUntil([&] { return !quest->IsPanning(); }, 5.0f));
    Step(5);
    EXPECT_NEAR(bend->CurveAmount(), 8.0f, 1e-3f);
}

TEST_F(QuestPanTest, APlanetLeftDuringAPanOrAQueuedPanDoesNotHoldTheQueue) {
    PanLockJournal lock;
    quest->Pan(true);
    EXPECT_TRUE(quest->IsPanning());
    auto* owner = engine::GameObject::Create("Next Show")->AddComponent<HoldingOwner>();
    bool nextRan = false;
    GameSequenceController::AddNewGameSequence(std::make_shared<GameSequence>(
        [&nextRan] { nextRan = true; }, engine::Ref<ISequenceable>(owner)));
    // The quest is a child of this object and goes with it, so the quest pointer must not be used
    // from here on.
    engine::Destroy(managerObject);
    Step(2);
    EXPECT_TRUE(nextRan);
    // The lock must be released although the pan never reached its end; otherwise the player would
    // stay unable to move.
    EXPECT_EQ(lock.calls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(camera->CanFollow());
    owner->Finish();
    EXPECT_FALSE(GameSequenceController::IsRunning());
}

}  // namespace
