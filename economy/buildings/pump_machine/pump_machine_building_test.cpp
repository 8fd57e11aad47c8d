/*
 * Plays pump upgrades from payment to grown dome, and separately a shock wave effect. MakePump
 * wires a pump to its dome, Open starts it and loads a record, and Enter puts a paying player into
 * its area; the tests then step time until a sequence begins or ends. A journal collects input and
 * sequence events so that their order can be compared. Paid stages, dome size and the height of
 * the top part move together: two stages take the dome from 10 to 20 to 30 and the top from 4 to 2
 * to 0.
 */
#include "economy/buildings/pump_machine/pump_machine_building.h"

#include <gtest/gtest.h>

#include "economy/testing/economy_fixture.h"
#include "economy/transfer/resource_gather_controller.h"
#include "economy/transfer/resource_gather_movement.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "framework/sequences/game_sequence_controller.h"
#include "services/testing/tessera_recorder.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "world/dome/dome.h"

namespace {

using economytest::CollectorParts;
using economytest::EconomyTest;

ResourceTypesAndAmounts Stage(std::vector<ResourceTypeResourceAmountEntry> entries) {
    ResourceTypesAndAmounts s;
    s.resourceTypeResourceAmountEntries = std::move(entries);
    return s;
}

class PumpMachineBuildingTest : public EconomyTest {
protected:
    PumpMachineBuildingTest() {
        MakeSaveStore();
        MakeResourceStore();
        MakePools();
        Brindle::EventManager::Get<DomeSizeIncreaseSequenceCallback>().AddListener(
            this, &PumpMachineBuildingTest::OnInputCallback);
    }
    // The event is reached through a static getter and may outlive the fixture, so a listener left
    // behind could be called on a destroyed object by a later test.
    ~PumpMachineBuildingTest() override {
        Brindle::EventManager::Get<DomeSizeIncreaseSequenceCallback>().RemoveListener(
            this, &PumpMachineBuildingTest::OnInputCallback);
    }
    // Turns the flag into words, giving entries such as "input closed 4" that the tests compare in
    // order.
    void OnInputCallback(int domeId, bool closing) {
        journal.push_back(std::string(closing ? "input closed " : "input open ") + std::to_string(domeId));
    }

    // Raw handles to the parts of one pump, usable only until a test destroys the pump or the
    // dome.
    struct Pump {
        PumpMachineBuilding* pump = nullptr;
        ResourceGatherController* gather = nullptr;
        InteractionArea* area = nullptr;
        SavableObject* savable = nullptr;
        engine::Transform* top = nullptr;
        Dome* dome = nullptr;
    };

    // A pump of two stages (Money 5 each; the dome 10 → 20 → 30) beside a dome of id `domeId`.
    Pump MakePump(int domeId, std::vector<ResourceTypesAndAmounts> stages = {Stage({{ResourceType::Money, 5}}),
                                                                             Stage({{ResourceType::Money, 5}})},
                  std::vector<float> sizes = {20.0f, 30.0f}) {
        Pump p;
        engine::GameObject* domeObject = engine::GameObject::Create("Dome " + std::to_string(domeId));
        // The configured size of stage 0, which paid stages then replace with 20 and 30.
        domeObject->transform()->SetLocalScale({10, 10, 10});
        p.dome = domeObject->AddComponent<Dome>();
        p.dome->domeId = domeId;
        p.area = engine::GameObject::Create("Area")->AddComponent<InteractionArea>();

        // Stays inactive until the parts are wired, so the components start with their settings in
        // place.
        engine::GameObject* go = engine::GameObject::Create("Pump " + std::to_string(domeId), nullptr, false);
        engine::GameObject* base = engine::GameObject::Create("Base", go->transform());
        engine::GameObject* top = engine::GameObject::Create("Top", go->transform());
        // Height 4 over a base at 0: with two stages, each paid one lowers the top by 4 / 2 = 2.
        top->transform()->SetLocalPosition({0, 4, 0});
        p.top = top->transform();
        auto* mover = go->AddComponent<PumpMachineTopPartMover>();
        mover->topPart = top->transform();
        mover->basePart = base->transform();
        p.savable = go->AddComponent<SavableObject>();
        p.gather = go->AddComponent<ResourceGatherController>();
        p.gather->resourcesNeeded = std::move(stages);
        p.gather->gatheringArea = p.area;
        p.gather->resourceGatherMovement = go->AddComponent<StraightResourceGatherMovement>();
        p.gather->resourceCollectionPoint = go->transform();
        p.pump = go->AddComponent<PumpMachineBuilding>();
        p.pump->dome = p.dome;
        p.pump->domeSizes = std::move(sizes);
        go->SetActive(true);
        PumpMachineBuilding* raw = p.pump;
        // The id is captured by value because the handlers run long after MakePump has returned.
        raw->DomeSizeIncreaseSequenceStarted.Connect([this, domeId] { journal.push_back("started " + std::to_string(domeId)); });
        raw->DomeSizeIncreaseSequenceCompleted.Connect([this, domeId] { journal.push_back("completed " + std::to_string(domeId)); });
        return p;
    }

    // The pump opens with the planet and finds its record (none: a fresh start).
    void Open(Pump& p, std::shared_ptr<ObjectSaveData> record = nullptr) {
        p.pump->Initialize(true, 0.0f);
        // Even a fresh start goes through Load with an empty record, because the pump waits for
        // its record to come in.
        p.savable->Load(record ? record : std::make_shared<ObjectSaveData>());
        Step(3);
    }

    CollectorParts Enter(Pump& p) {
        CollectorParts c = MakeCollector("Player", {0, 0, 0}, 100);
        p.area->InteractionAreaUserEnteredArea.Raise(c.object);
        return c;
    }

    // Reads the pump's own entry out of the save data; the result is empty while no such entry
    // exists.
    static std::optional<PumpMachineBuildingSaveData> Stored(const Pump& p) {
        return p.savable->GetObjectSaveData()->GetValueByKey<PumpMachineBuildingSaveData>(PumpMachineBuilding::kSaveKey);
    }

    // Closes a sequence that a test may have left running, so that the next test doesn't start
    // behind it.
    void TearDown() override { GameSequenceController::OnGameSequenceCompleted(); }

    std::vector<std::string> journal;
};

TEST_F(PumpMachineBuildingTest, APaidStageGrowsTheDomeInItsSequenceAndIsSavedAtOnce) {
    Pump p = MakePump(4);
    Open(p);
    EXPECT_FLOAT_EQ(p.dome->transform()->localScale().x, 10.0f) << "stage 0 keeps the configured size";
    // Far more than both stages cost, so the player standing in the area pays for the second one
    // without entering again.
    resources->IncreaseResourceAmount(ResourceType::Money, 100);
    Enter(p);
    ASSERT_TRUE(StepUntil([&] { return p.pump->IsInSequence(); }, 5.0f));
    // Input closes before the sequence reports its start, and at the end it opens again before
    // completion is reported.
    EXPECT_EQ(journal, (std::vector<std::string>{"input closed 4", "started 4"}));
    EXPECT_FALSE(p.gather->canGatherResources) << "nothing is taken during the sequence";
    auto record = Stored(p);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->CurrentIndexOfNeededResources, 1) << "the payment is in the record before the sequence ends";
    // The record already describes the next stage: index 1, with its full price of 5 still owed.
    EXPECT_EQ(record->LastNeededResourceTypesAndAmounts, (std::map<ResourceType, int>{{ResourceType::Money, 5}}));

    // Dome growth and top part over 1 s, 1 s of looking, then back.
    RunSeconds(0.5f);
    // Halfway through the second of growth, so the size lies strictly between both stages.
    EXPECT_GT(p.dome->transform()->localScale().x, 10.0f);
    EXPECT_LT(p.dome->transform()->localScale().x, 20.0f);
    ASSERT_TRUE(StepUntil([&] { return !p.pump->IsInSequence(); }, 4.0f));
    EXPECT_FLOAT_EQ(p.dome->transform()->localScale().x, 20.0f);
    EXPECT_NEAR(p.top->localPosition().y, 2.0f, 1e-4f) << "one step of two toward the base";
    EXPECT_TRUE(p.gather->canGatherResources);
    EXPECT_EQ(journal.back(), "completed 4");
    EXPECT_EQ(journal[journal.size() - 2], "input open 4");

    // The last stage: all gathered at once, the top part lands, gathering stays off.
    ASSERT_TRUE(StepUntil([&] { return p.pump->IsInSequence(); }, 5.0f));
    record = Stored(p);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->AreAllNeededResourcesGathered);
    // Two is one past the last stage index; together with AreAllNeededResourcesGathered it means
    // finished, not a stage to pay.
    EXPECT_EQ(record->CurrentIndexOfNeededResources, 2);
    ASSERT_TRUE(StepUntil([&] { return !p.pump->IsInSequence(); }, 5.0f));
    EXPECT_FLOAT_EQ(p.dome->transform()->localScale().x, 30.0f);
    EXPECT_NEAR(p.top->localPosition().y, 0.0f, 1e-4f);
    EXPECT_FALSE(p.gather->canGatherResources);
    // The store starts with 50 Money, 100 were added and the two stages took 5 each.
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 50 + 100 - 10);
}

TEST_F(PumpMachineBuildingTest, ARestartInTheMiddleOfASequenceKeepsThePaidStage) {
    Pump p = MakePump(1);
    Open(p);
    resources->IncreaseResourceAmount(ResourceType::Money, 5);
    Enter(p);
    ASSERT_TRUE(StepUntil([&] { return p.pump->IsInSequence(); }, 5.0f));
    // 0.3 s into the one-second growth, so the dome is still between two sizes when the pump
    // disappears.
    RunSeconds(0.3f);
    // The game dies here: only what was handed to the store survives.
    auto saved = std::make_shared<ObjectSaveData>(*p.savable->GetObjectSaveData());
    engine::Destroy(p.pump->gameObject());
    engine::Destroy(p.dome->gameObject());
    // Tells the sequence controller that the sequence is over, in place of the pump destroyed
    // halfway through it.
    GameSequenceController::OnGameSequenceCompleted();
    Step();

    Pump again = MakePump(1);
    Open(again, saved);
    EXPECT_FLOAT_EQ(again.dome->transform()->localScale().x, 20.0f) << "the dome at the paid stage's size";
    EXPECT_EQ(again.gather->CurrentIndex(), 1);
    EXPECT_EQ(again.gather->CurrentNeededResourcesAndAmounts(),
              (ResourceGatherController::NeededAmounts{{ResourceType::Money, 5}}));
    EXPECT_NEAR(again.top->localPosition().y, 2.0f, 1e-4f);
}

// The player can walk into the dome before the pump's record has come in: that entry must neither
// write a fresh record over the stored one nor be forgotten.
TEST_F(PumpMachineBuildingTest, AnEntryBeforeTheRecordLoadsKeepsThePaidStageAndIsReportedOnce) {
    Pump p = MakePump(4);
    Open(p);
    resources->IncreaseResourceAmount(ResourceType::Money, 5);
    Enter(p);
    ASSERT_TRUE(StepUntil([&] { return !p.pump->IsInSequence() && p.gather->CurrentIndex() == 1; }, 10.0f));
    auto saved = std::make_shared<ObjectSaveData>(*p.savable->GetObjectSaveData());
    // The flag turns true once an entry has been recorded. It must still be false here, or the
    // check after the early entry would prove nothing.
    ASSERT_FALSE(Stored(p)->isPlayerEnteredDomeFirstTime);
    engine::Destroy(p.pump->gameObject());
    engine::Destroy(p.dome->gameObject());
    Step();

    struct Case {
        const char* name;
        bool stored;
        int stage;
    };
    for (const Case& c : {Case{"a returning player", true, 1}, Case{"a new player", false, 0}}) {
        SCOPED_TRACE(c.name);
        // A recorder per case keeps the reports of one case out of the count of the other.
        services::testing::TesseraRecorder analytics;
        Pump again = MakePump(4);
        again.dome->sendEnteredEvent = true;
        again.pump->Initialize(true, 0.0f);
        // Raised between Initialize and Load, the moment at which the pump doesn't know its stored
        // stage yet.
        again.dome->PlayerEnteredDome.Raise();
        Step();
        // The returning player loads a copy, so writes by this pump can't change the saved
        // original.
        again.savable->Load(c.stored ? std::make_shared<ObjectSaveData>(*saved) : std::make_shared<ObjectSaveData>());
        Step(3);
        EXPECT_EQ(again.gather->CurrentIndex(), c.stage);
        auto record = Stored(again);
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->isPlayerEnteredDomeFirstTime) << "the early entry counts once the record is in";
        size_t reports = 0;
        // Searching with rfind at position 0 matches only at the start, so this counts the keys
        // with that prefix, whatever follows it.
        for (const auto& k : analytics.DesignKeys())
            if (k.rfind("LevelProgression:DomeEntrance:", 0) == 0) ++reports;
        EXPECT_EQ(reports, 1u);
        // Both cases use dome 4, so the first pair must be gone before the next is made.
        engine::Destroy(again.pump->gameObject());
        engine::Destroy(again.dome->gameObject());
        Step();
    }
}

TEST_F(PumpMachineBuildingTest, SavedStagesLoadClampedIntoTheList) {
    struct Case {
        const char* name;
        int index;
        bool allGathered;
        float domeSize;
        int controllerIndex;
        float topY;
        bool gathering;
    };
    // A paid stage picks the dome size one place back: stage 1 gives sizes[0] = 20, all paid gives
    // sizes[1] = 30, and stage 0 keeps 10. The top sits at 4 - 2 × stage. An index of 7 is clamped
    // to 1, the last of the two stages, and -3 to 0.
    const Case cases[] = {
        {"stage 0 keeps the configured size", 0, false, 10.0f, 0, 4.0f, true},
        {"stage 1 takes the first size", 1, false, 20.0f, 1, 2.0f, true},
        {"beyond the last stage loads the last", 7, false, 20.0f, 1, 2.0f, true},
        {"a negative index loads stage 0", -3, false, 10.0f, 0, 4.0f, true},
        {"all paid: last size, closed, off", 2, true, 30.0f, 0, 0.0f, false},
    };
    // Each case gets its own id, because the pumps and domes of earlier cases stay alive in the
    // scene.
    int domeId = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = std::make_shared<ObjectSaveData>();
        PumpMachineBuildingSaveData data;
        data.CurrentIndexOfNeededResources = c.index;
        data.AreAllNeededResourcesGathered = c.allGathered;
        record->SetGenericValue(PumpMachineBuilding::kSaveKey, data);
        Pump p = MakePump(domeId++);
        Open(p, record);
        EXPECT_FLOAT_EQ(p.dome->transform()->localScale().x, c.domeSize);
        // With everything paid there is no current stage to compare, so the controllerIndex of
        // that row goes unchecked.
        if (!c.allGathered) {
            EXPECT_EQ(p.gather->CurrentIndex(), c.controllerIndex);
        }
        EXPECT_NEAR(p.top->localPosition().y, c.topY, 1e-4f);
        EXPECT_EQ(p.gather->canGatherResources, c.gathering);
    }
}

TEST_F(PumpMachineBuildingTest, WithoutStagesNothingCanBePaid) {
    // A pump without stages behaves like a finished one: gathering is off and the top part is at
    // 0, as after a last payment.
    Pump p = MakePump(2, {}, {});
    Open(p);
    EXPECT_FALSE(p.gather->canGatherResources);
    EXPECT_NEAR(p.top->localPosition().y, 0.0f, 1e-4f) << "the top part sits on its base";
}

TEST_F(PumpMachineBuildingTest, TwoPumpsPaidBackToBackPlayTheirSequencesOneAfterTheOther) {
    // Different resources keep the two pumps from competing for the same units.
    Pump a = MakePump(1, {Stage({{ResourceType::Money, 2}}), Stage({{ResourceType::Money, 2}})});
    Pump b = MakePump(2, {Stage({{ResourceType::Iron, 2}}), Stage({{ResourceType::Iron, 2}})});
    Open(a);
    Open(b);
    resources->IncreaseResourceAmount(ResourceType::Money, 2);
    resources->IncreaseResourceAmount(ResourceType::Iron, 2);
    Enter(a);
    CollectorParts two = MakeCollector("Citizen", {0, 0, 0}, 100);
    two.bag->ChangeCurrentAmount(ResourceType::Iron, 2);
    b.area->InteractionAreaUserEnteredArea.Raise(two.object);
    // IsInSequence turns true at the payment, even for a pump whose sequence is still waiting for
    // its turn.
    ASSERT_TRUE(StepUntil([&] { return a.pump->IsInSequence() && b.pump->IsInSequence(); }, 5.0f));
    EXPECT_EQ(journal, (std::vector<std::string>{"input closed 1", "started 1", "input closed 2", "started 2"}))
        << "both close the input at their payment";
    ASSERT_TRUE(StepUntil([&] { return a.dome->transform()->localScale().x >= 20.0f; }, 5.0f));
    RunSeconds(0.9f);  // the first is still looking at its grown dome
    ASSERT_TRUE(a.pump->IsInSequence());
    EXPECT_FLOAT_EQ(b.dome->transform()->localScale().x, 10.0f) << "the second waits for the first";
    ASSERT_TRUE(StepUntil([&] { return !b.pump->IsInSequence(); }, 5.0f));
    EXPECT_FLOAT_EQ(b.dome->transform()->localScale().x, 20.0f);
}

TEST_F(PumpMachineBuildingTest, StagesAndTheFirstDomeEntryAreReportedOnce) {
    services::testing::TesseraRecorder analytics;
    Pump p = MakePump(3);
    Open(p);
    resources->IncreaseResourceAmount(ResourceType::Money, 5);
    Enter(p);
    ASSERT_TRUE(StepUntil([&] { return p.pump->IsInSequence(); }, 5.0f));
    // One copy is searched, so that both iterators belong to the same list.
    const auto keys = analytics.DesignKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "PumpMachine:QuestCompleted:0:3:0"), keys.end());
    analytics.Clear();

    struct Case {
        bool sendEnteredEvent;
        int entries;
        size_t reports;
    };
    // Without sendEnteredEvent two entries give no report; with it three entries give one, since
    // only the first counts.
    for (const Case& c : {Case{false, 2, 0}, Case{true, 3, 1}}) {
        analytics.Clear();
        // Gives the ids 22 and 23, apart from pump 3, which is still alive.
        Pump q = MakePump(20 + c.entries);
        q.dome->sendEnteredEvent = c.sendEnteredEvent;
        Open(q);
        for (int i = 0; i < c.entries; ++i) q.dome->PlayerEnteredDome.Raise();
        size_t reports = 0;
        for (const auto& k : analytics.DesignKeys())
            if (k.rfind("LevelProgression:DomeEntrance:", 0) == 0) ++reports;
        EXPECT_EQ(reports, c.reports) << "sendEnteredEvent " << c.sendEnteredEvent;
        auto record = Stored(q);
        // The flag is stored only where the entry was reported; a pump that has written nothing
        // has no record, which also counts as not set.
        EXPECT_EQ(record && record->isPlayerEnteredDomeFirstTime, c.reports == 1);
    }
}

TEST_F(PumpMachineBuildingTest, PayingIsSavedEveryTwoSecondsOnlyAfterAPayment) {
    // A price of 200 can't be met in this test, so a save can't come from a completed stage.
    Pump p = MakePump(5, {Stage({{ResourceType::Money, 200}}), Stage({{ResourceType::Money, 5}})});
    Open(p);
    // Removes the 50 Money the store starts with, so nothing can be paid yet.
    resources->DecreaseResourceAmount(ResourceType::Money, 50);
    Enter(p);
    RunSeconds(2.5f);
    EXPECT_FALSE(Stored(p)) << "standing without paying writes nothing";
    resources->IncreaseResourceAmount(ResourceType::Money, 3);
    RunSeconds(1.0f);
    auto record = Stored(p);
    ASSERT_TRUE(record) << "the first payment after two seconds writes at once";
    // The record holds what is still owed: 200 - 3 = 197.
    EXPECT_EQ(record->LastNeededResourceTypesAndAmounts, (std::map<ResourceType, int>{{ResourceType::Money, 197}}));
    EXPECT_EQ(record->CurrentIndexOfNeededResources, 0);
}

class PumpShockWaveTest : public engine::testing::EngineTest {};

TEST_F(PumpShockWaveTest, GrowsToItsRadiusWhileFadingThenResets) {
    engine::GameObject* go = engine::GameObject::Create("Wave", nullptr, false);
    engine::GameObject* ring = engine::GameObject::Create("Ring", go->transform());
    auto* renderer = ring->AddComponent<engine::MeshRenderer>();
    auto shared = std::make_shared<engine::Material>();
    // Alpha 0.6 is the level the fading starts from and the one a reset has to restore.
    shared->SetColor({0.5f, 0.8f, 1.0f, 0.6f});
    renderer->SetSharedMaterial(engine::AssetRef<engine::Material>(shared));
    auto* wave = go->AddComponent<PumpShockWave>();
    wave->duration = 2.0f;
    go->SetActive(true);

    wave->InitializeShockWave(12.0f, 0.0f);  // 0: the wave's own duration
    EXPECT_EQ(go->transform()->localScale().x, 0.0f);
    RunSeconds(1.0f);
    // Half of the 2 s has passed, so the scale is 12 × 0.5 = 6 and the alpha 0.6 × 0.5 = 0.3, with
    // some room for the frame steps.
    EXPECT_NEAR(go->transform()->localScale().x, 6.0f, 0.3f);
    EXPECT_NEAR(renderer->material()->color().a, 0.3f, 0.02f);
    // Reset for its next use: no scale, its colour as it was, the running wave stopped.
    wave->ResetShockWave();
    EXPECT_EQ(go->transform()->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(renderer->material()->color().a, 0.6f);
    // A wave that was still running would grow again in this time.
    RunSeconds(0.5f);
    EXPECT_EQ(go->transform()->localScale().x, 0.0f);

    // A wave of its own duration ends by leaving (here, with no pool, for good).
    engine::Ref<engine::GameObject> ref(go);
    wave->InitializeShockWave(4.0f, 0.5f);
    // 0.45 s is just short of the 0.5 s passed in, which takes the place of the wave's own 2 s;
    // another 0.1 s goes past it.
    RunSeconds(0.45f);
    EXPECT_TRUE(ref);
    RunSeconds(0.1f);
    EXPECT_FALSE(ref);
}

}  // namespace
