/*
 * Checks a rocket that is paid in stages, from the first payment through the flight to the opening
 * of a closed dome area. The fixture builds a planet, a closed area and a rocket with two boosters
 * in code, and writes launch and opening events to a journal that the tests wait on. Restarts are
 * played by passing the save record through the save file, destroying the old objects and loading
 * the record into a new rocket. The timing checks rest on the default flight times of the movement
 * controller and on the 3 s initialization set for the area.
 */
#include "world/rocket/pump_machine_rocket.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "economy/transfer/resource_gather_controller.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "framework/sequences/game_sequence_controller.h"
#include "services/testing/tessera_recorder.h"
#include "engine/render/camera.h"
#include "world/camera/camera_controller.h"
#include "world/dome/dome.h"
#include "world/dome/dome_area.h"
#include "world/planet/planet.h"
#include "world/rocket/pump_machine_rocket_fuse.h"
#include "world/rocket/pump_machine_rocket_movement_controller.h"
#include "world/testing/staged_payment_fixture.h"

namespace {

using world::testing::MoneyStage;
using world::testing::StagedPaymentTest;

class PumpMachineRocketTest : public StagedPaymentTest {
protected:
    // The base fixture is set up first. The planet is created inactive and activated once its
    // levelID is set, so that it wakes up with the right level.
    void SetUp() override {
        StagedPaymentTest::SetUp();
        auto& bus = Brindle::EventManager::Get<PumpMachineRocketLaunched>();
        bus.AddListener(this, &PumpMachineRocketTest::OnLaunched);
        Brindle::EventManager::Get<DomeAreaOpened>().AddListener(this, &PumpMachineRocketTest::OnAreaOpened);
        planet = engine::GameObject::Create("Planet", nullptr, false)->AddComponent<Planet>();
        planet->levelID = 1;
        planet->gameObject()->SetActive(true);
    }
    // The event buses are reached through static calls and can outlive this fixture, so its
    // listeners must be removed. Ending the running sequence keeps an unfinished launch from
    // holding up the next test.
    void TearDown() override {
        Brindle::EventManager::Get<PumpMachineRocketLaunched>().RemoveListener(this, &PumpMachineRocketTest::OnLaunched);
        Brindle::EventManager::Get<DomeAreaOpened>().RemoveListener(this, &PumpMachineRocketTest::OnAreaOpened);
        GameSequenceController::OnGameSequenceCompleted();
    }
    // The time is cut to whole seconds and is there for reading a failed run; the tests look at
    // the number of entries or at the "opened" text.
    void OnLaunched() { journal.push_back("launched@" + std::to_string(static_cast<int>(engine::Time::time()))); }
    void OnAreaOpened(int domeId) { journal.push_back("opened " + std::to_string(domeId)); }

    struct Rocket {
        PumpMachineRocket* rocket = nullptr;
        ResourceGatherController* gather = nullptr;
        InteractionArea* area = nullptr;
        SavableObject* savable = nullptr;
        engine::Transform* body = nullptr;
        std::vector<PumpMachineRocketFuse*> fuses;
    };

    // The closed area the rocket opens: inactive, its dome of id 2 at (0, 0, 30).
    DomeArea* MakeClosedArea() {
        auto* go = engine::GameObject::Create("Dome Area B", planet->transform(), false);
        go->transform()->SetPosition({0, 0, 30});
        auto* dome = engine::GameObject::Create("Dome", go->transform())->AddComponent<Dome>();
        dome->domeId = 2;
        dome->transform()->SetLocalScale({10, 10, 10});
        auto* area = go->AddComponent<DomeArea>();
        // This is the 3 s between the area's opening and its "opened 2" report, which the launch
        // test counts in its total.
        area->initializationDuration = 3.0f;
        closedArea = area;
        return area;
    }

    // A rocket under the planet with two boosters; the area is found by name, as planets name it.
    Rocket MakeRocket(std::vector<ResourceTypesAndAmounts> stages, float boosterDrag = 5.0f) {
        // The area has to exist before the rocket is activated, because the rocket is given just
        // its name. One made earlier is used again, so a test that destroys it must also reset
        // closedArea.
        if (!closedArea) MakeClosedArea();
        Rocket r;
        // Created inactive, so that the components below are added and their fields filled before
        // the final SetActive(true) wakes them.
        auto* go = engine::GameObject::Create("Rocket", planet->transform(), false);
        r.area = engine::GameObject::Create("Gather Area", go->transform())->AddComponent<InteractionArea>();
        auto* body = engine::GameObject::Create("Body", go->transform());
        r.body = body->transform();
        // One booster on each side of the body, at x -1 and x 1. The force direction uses the same
        // sign, so the boosters are thrown outwards, away from each other.
        for (float side : {-1.0f, 1.0f}) {
            auto* booster = engine::GameObject::Create("Booster", body->transform());
            booster->transform()->SetLocalPosition({side, 1, 0});
            auto* box = booster->AddComponent<engine::BoxCollider>();
            box->SetIsTrigger(true);
            auto* rb = booster->AddComponent<engine::Rigidbody>();
            // Kinematic and without gravity, the booster moves with the body as its child and
            // doesn't fall off before the separation.
            rb->SetIsKinematic(true);
            rb->SetUseGravity(false);
            rb->SetDrag(boosterDrag);
            auto* fuse = booster->AddComponent<PumpMachineRocketFuse>();
            fuse->forceDir = {side, 0.3f, 0};
            fuse->minForce = 3;
            fuse->maxForce = 4;
            fuse->minTorque = 1;
            fuse->maxTorque = 2;
            r.fuses.push_back(fuse);
        }
        r.savable = go->AddComponent<SavableObject>();
        r.gather = AddGatherController(go, r.area, std::move(stages));
        auto* mover = go->AddComponent<PumpMachineRocketMovementController>();
        // The mover keeps its default times, so a flight lasts 2 + 3 + 2 = 7 s. Changing those
        // defaults moves the moments checked in the launch test.
        mover->rocketModel = r.body;
        r.rocket = go->AddComponent<PumpMachineRocket>();
        r.rocket->pumpMachineRocketId = 3;
        r.rocket->connectedDomeAreaName = "Dome Area B";
        r.rocket->rocketModel = r.body;
        // The rocket gets the same two fuses that the tests look at through r.fuses.
        for (auto* f : r.fuses) r.rocket->rockets.emplace_back(f);
        go->SetActive(true);
        return r;
    }

    // A null record, the default, stands for a rocket that starts with nothing saved.
    void Load(Rocket& r, std::shared_ptr<ObjectSaveData> record = nullptr) { LoadRecord(r.savable, std::move(record)); }
    void Enter(Rocket& r) { EnterArea(r.area); }
    void Leave(Rocket& r) { LeaveArea(r.area); }

    // The rocket's record as the save file gives it back at the next start; the old rocket is gone.
    std::shared_ptr<ObjectSaveData> Restart(Rocket& r) {
        // The record must be taken before the objects are destroyed, since it is read from the old
        // rocket's savable.
        std::shared_ptr<ObjectSaveData> back = ThroughTheSaveFile(r.savable);
        engine::Destroy(r.rocket->gameObject());
        if (closedArea) engine::Destroy(closedArea->gameObject());
        // Cleared along with the object, so the next MakeRocket builds a new closed area instead
        // of keeping a pointer to the destroyed one.
        closedArea = nullptr;
        // The old rocket may have been closed in the middle of its launch. That sequence can't
        // finish by itself any more, so it is ended here before the next rocket is made.
        GameSequenceController::OnGameSequenceCompleted();
        Step();
        return back;
    }

    // Empty as long as the rocket has written no record, which the focus test uses to show that no
    // save came earlier.
    static std::optional<PumpMachineRocketSaveData> Stored(const Rocket& r) {
        return r.savable->GetObjectSaveData()->GetValueByKey<PumpMachineRocketSaveData>(PumpMachineRocket::kSaveKey);
    }
    static int Remaining(const Rocket& r) { return RemainingIn(r.gather); }

    services::testing::TesseraRecorder analytics;
    Planet* planet = nullptr;
    DomeArea* closedArea = nullptr;
    std::vector<std::string> journal;
};

// Each case pays for a while, closes the game and checks what a second rocket makes of the record.
TEST_F(PumpMachineRocketTest, PaidStagesComeBackAfterARestart) {
    struct Case {
        const char* name;
        int stages;
        int money;              // what the player can pay, at 5 a stage
        float standSeconds;     // standing in the area before leaving, or before the game closes
        bool leaveBeforeClose;  // false: the game closes with the player still on the area
        int indexAfter;         // the stage asked for after the restart, -1 for launched
        int remainingAfter;
    };
    // With 8 money and stages of 5, the first stage takes 5 and the second the other 3, so the
    // restart asks for index 1 with 2 remaining. The case closed after 1.5 s ends before the 2 s
    // save and without a leave, so its record must come from the completed stage itself.
    const std::vector<Case> cases = {
        {"nothing paid", 3, 0, 3.0f, true, 0, 5},
        {"first stage paid, then left", 3, 5, 4.0f, true, 1, 5},
        {"first stage and part of the second, then left", 3, 8, 4.0f, true, 1, 2},
        {"part of a stage, still standing after the 2 s save", 3, 3, 2.5f, false, 0, 2},
        {"first stage paid, closed before any leave", 3, 5, 1.5f, false, 1, 5},
        {"the last stage paid", 2, 10, 4.0f, false, -1, 0},
        {"a single stage", 1, 5, 3.0f, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so entries of the case before must not be counted in this
        // one.
        journal.clear();
        SetMoney(c.money);
        std::vector<ResourceTypesAndAmounts> stages(static_cast<size_t>(c.stages), MoneyStage(5));
        Rocket first = MakeRocket(stages);
        Load(first);
        Enter(first);
        RunSeconds(c.standSeconds);
        if (c.leaveBeforeClose) Leave(first);
        const bool launched = c.indexAfter < 0;
        if (launched) {
            // Read before the restart, while the first rocket's flight is still under way: the
            // launch is saved when it is paid, not when the rocket lands.
            auto record = Stored(first);
            ASSERT_TRUE(record);
            EXPECT_TRUE(record->IsLaunched) << "the record says launched as soon as the last stage is paid";
        }

        auto record = Restart(first);
        // The second rocket gets the same stages, because the saved index and remaining amounts
        // have a meaning only against the same list.
        Rocket second = MakeRocket(stages);
        Load(second, record);
        Step();
        if (launched) {
            EXPECT_FALSE(second.rocket->gameObject()->activeSelf()) << "a flown rocket is gone";
            ASSERT_TRUE(closedArea);
            EXPECT_TRUE(closedArea->gameObject()->activeSelf()) << "its area is open at once";
            EXPECT_FALSE(second.gather->canGatherResources);
            // A second is given for a late report to arrive. The first rocket stood for at most 4
            // s, too short for its own launch to reach the opening, so an "opened 2" here would
            // come from the loading.
            RunSeconds(1.0f);
            EXPECT_EQ(std::count(journal.begin(), journal.end(), "opened 2"), 0)
                << "opening a launched rocket's area at start tells nobody";
        } else {
            EXPECT_TRUE(second.rocket->gameObject()->activeSelf());
            EXPECT_FALSE(closedArea->gameObject()->activeSelf());
            EXPECT_EQ(second.gather->CurrentIndex(), c.indexAfter);
            EXPECT_EQ(Remaining(second), c.remainingAfter);
        }
        // For 8 money at index 1 with 2 remaining, the rocket has booked 1 * 5 + (5 - 2) = 8, so
        // the store must hold 0. A launched rocket of two stages has booked 2 * 5 = 10.
        EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money),
                  std::max(0, c.money - (launched ? c.stages * 5 : c.indexAfter * 5 + (5 - c.remainingAfter))))
            << "what the store lost is what the rocket booked";
        // Rocket, area, player and sequence are all cleared here, so that the next case starts
        // with none of them left over.
        engine::Destroy(second.rocket->gameObject());
        if (closedArea) engine::Destroy(closedArea->gameObject());
        closedArea = nullptr;
        if (player.object) engine::Destroy(player.object);
        player = {};
        GameSequenceController::OnGameSequenceCompleted();
        Step();
    }
}

TEST_F(PumpMachineRocketTest, TheLaunchFliesToTheClosedAreaAndOpensIt) {
    SetMoney(10);
    Rocket r = MakeRocket({MoneyStage(5), MoneyStage(5)});
    Load(r);
    Enter(r);
    // The journal is empty until the launch event, so its first entry marks the launch, and later
    // times are counted from this step.
    ASSERT_TRUE(StepUntil([&] { return !journal.empty(); }, 10.0f)) << "the last stage queues the launch";
    const float launchedAt = engine::Time::time();
    EXPECT_TRUE(r.rocket->IsLaunched());
    EXPECT_FALSE(r.gather->canGatherResources);
    EXPECT_TRUE(GameSequenceController::IsRunning());
    const auto keys = analytics.DesignKeys();
    // The numbers in the keys match the setup: levelID 1, pumpMachineRocketId 3 and, for the
    // completed quests, the stage indexes 0 and 1.
    for (const char* key : {"PumpMachineRocket:QuestCompleted:1:3:0", "PumpMachineRocket:QuestCompleted:1:3:1",
                            "PumpMachineRocket:Launched:1:3", "Funnel:Planet1_PumpMachineRocket3Launched"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;

    // Up to the flight height, across, down onto the area.
    RunSeconds(0.5f + 1.0f);
    // The lift-off comes 0.5 s after the launch, so the body has been rising for 1 s of 2. At a
    // linear ease towards 5 it is near 2.5, well above the limit.
    EXPECT_GT(r.body->position().y, 0.5f) << "rising";
    RunSeconds(4.0f);
    // Now 5 s into the flight, the 2 s rise and the 3 s pause are over. The jump across came at
    // the top, so z is exact although the descent has hardly begun.
    EXPECT_NEAR(r.body->position().z, 30.0f, 1e-3f) << "across to the area";
    EXPECT_FALSE(closedArea->gameObject()->activeSelf());
    // A changed parent is the sign of the separation. It is expected at touch-down, about 2 s from
    // here, and the 4 s limit leaves room.
    ASSERT_TRUE(StepUntil([&] { return r.fuses[0]->transform()->parent() != r.body; }, 4.0f)) << "boosters drop";
    EXPECT_NEAR(r.body->position().y, 0.0f, 1e-3f) << "landed";

    // The area opens 2 s after the boosters drop; it reports done 3 s later and the rocket goes.
    ASSERT_TRUE(StepUntil([&] { return closedArea->gameObject()->activeSelf(); }, 2.5f));
    // The body is hidden when the area opens, but the rocket's object stays active until the area
    // reports that it is done.
    EXPECT_FALSE(r.body->gameObject()->activeSelf());
    EXPECT_TRUE(r.rocket->gameObject()->activeSelf());
    // The second entry is the area's report, after the launch in the first.
    ASSERT_TRUE(StepUntil([&] { return journal.size() == 2; }, 4.0f));
    EXPECT_EQ(journal.back(), "opened 2");
    // Start delay 0.5, flight 7, wait after the boosters 2 and area initialization 3 make 12.5 s.
    // The 0.2 s margin takes up the rounding to whole frames.
    EXPECT_NEAR(engine::Time::time() - launchedAt, 0.5f + 7.0f + 2.0f + 3.0f, 0.2f);
    EXPECT_FALSE(r.rocket->gameObject()->activeSelf());
    EXPECT_FALSE(GameSequenceController::IsRunning()) << "the sequence has ended in the queue";
}

TEST_F(PumpMachineRocketTest, AFocusLossWritesWhatHasBeenPaidSoFar) {
    SetMoney(3);
    Rocket r = MakeRocket({MoneyStage(5), MoneyStage(5)});
    Load(r);
    Enter(r);
    RunSeconds(1.2f);
    ASSERT_EQ(Remaining(r), 2) << "paid in part, before the first 2 s save";
    // This has to hold for the test to mean anything: with a record already written by the timer,
    // the focus loss would prove nothing.
    EXPECT_FALSE(Stored(r)) << "nothing written yet";
    engine::Engine::Current().SetApplicationFocus(false);
    auto record = Stored(r);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->CurrentIndexOfNeededResources, 0);
    // The map holds what is still to pay, not what was paid: 5 - 3 = 2.
    EXPECT_EQ(record->LastNeededResourceTypesAndAmounts, (std::map<ResourceType, int>{{ResourceType::Money, 2}}));
    engine::Engine::Current().SetApplicationFocus(true);
}

TEST_F(PumpMachineRocketTest, BoostersBelongToThePlanetTheyFallOn) {
    struct Case {
        const char* name;
        float drag;
        bool settles;
    };
    // Only the drag differs. At 8 the thrown booster slows down and counts as settled; at 0 it
    // keeps its speed, so it must still be there after 5 s.
    const std::vector<Case> cases = {
        {"a booster that comes to rest sinks and goes", 8.0f, true},
        {"a booster that never slows down stays until its planet goes", 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rocket r = MakeRocket({MoneyStage(5)}, c.drag);
        Step();
        // Drops the boosters directly, without a payment or a flight.
        r.rocket->SeparateTest();
        // Refs instead of plain pointers, because a booster may be destroyed during the run and
        // the checks below ask whether it still exists.
        std::vector<engine::Ref<engine::GameObject>> boosters;
        for (auto* f : r.fuses) {
            EXPECT_EQ(f->transform()->parent(), planet->transform()) << "handed to the planet, not the scene";
            boosters.emplace_back(f->gameObject());
        }
        RunSeconds(5.0f);
        for (const auto& b : boosters) EXPECT_EQ(static_cast<bool>(b), !c.settles);
        engine::Destroy(planet->gameObject());
        Step();
        for (const auto& b : boosters) EXPECT_FALSE(b) << "nothing of the planet outlives it";
        // The next case needs a planet to build on. The closed area was a child of the old one and
        // went with it, so its pointer is cleared too.
        planet = engine::GameObject::Create("Planet", nullptr, false)->AddComponent<Planet>();
        planet->levelID = 1;
        planet->gameObject()->SetActive(true);
        closedArea = nullptr;
    }
}

TEST_F(PumpMachineRocketTest, WithoutACameraPointTheCameraWatchesFromBehindTheArea) {
    SetMoney(5);
    Rocket r = MakeRocket({MoneyStage(5)});
    Load(r);
    // The rig starts away from the expected place in x and z, so those checks show a real move,
    // while its height of 20 and its pitch of 50 are values that must survive it.
    auto* rig = engine::GameObject::Create("Camera Rig", nullptr, false);
    rig->transform()->SetPosition({4, 20, -10});
    rig->transform()->SetRotation(engine::Quaternion::Euler(50, 0, 0));
    engine::GameObject::Create("Main Camera", rig->transform())->AddComponent<engine::Camera>();
    auto* camera = rig->AddComponent<CameraController>();
    camera->followTarget = engine::GameObject::Create("Marker")->transform();
    rig->SetActive(true);
    // Following is switched off so that the marker doesn't pull the rig away from its start before
    // the launch moves it.
    camera->SetCanFollow(false, 0.0f);
    Enter(r);
    ASSERT_TRUE(StepUntil([&] { return !journal.empty(); }, 5.0f));
    // Lift-off after 0.5 s, the camera's flight 0.5 s later and over 1 s.
    RunSeconds(2.2f);
    // The area stands at (0, 0, 30), so x goes from 4 to 0 and z ends kCameraBackOffset short of
    // 30.
    EXPECT_NEAR(rig->transform()->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(rig->transform()->position().y, 20.0f, 1e-3f) << "at its own height";
    EXPECT_NEAR(rig->transform()->position().z, 30.0f - PumpMachineRocket::kCameraBackOffset, 1e-3f);
    EXPECT_NEAR(rig->transform()->eulerAngles().x, 50.0f, 1e-2f) << "and its own angle";
}

}  // namespace
