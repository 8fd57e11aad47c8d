/*
 * Tests the spaceship's repair from payment to launch pad, including what a restart brings back.
 * MakeShip builds a ship whose stages cost 5 Money each and whose repairs write to the shared
 * `repairs` journal, so a test can see which stages ran, in what order and with or without
 * effects. Load must come before Enter where a ship has a savable object, and Restart passes its
 * record through a save file so that a second ship can load it. The last two tests turn to the
 * real repair behaviours and to the ring on the pad.
 */
#include "world/spaceship/spaceship.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "actors/player/player_movement_controller.h"
#include "economy/transfer/resource_gather_controller.h"
#include "engine/core/engine.h"
#include "engine/core/type_info.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "services/testing/tessera_recorder.h"
#include "world/spaceship/spaceship_launch_controller.h"
#include "world/spaceship/spaceship_repair_behaviour.h"
#include "world/testing/staged_payment_fixture.h"

namespace spaceship_testing {

// Writes "<id> now" (restored at load) or "<id> shown" (a paid stage) to a shared journal.
class RecordingRepair : public SpaceshipRepairBehaviour {
public:
    int id = 0;
    std::vector<std::string>* journal = nullptr;
    // Only the id is a setting; the journal pointer is set by hand in MakeShip, and a repair
    // without one records nothing.
    static void Describe(engine::Settings<RecordingRepair>& s) { s.Field("id", &RecordingRepair::id); }
    void Execute(bool immediately) override {
        if (journal) journal->push_back(std::to_string(id) + (immediately ? " now" : " shown"));
    }
};

}  // namespace spaceship_testing

ENGINE_REGISTER_COMPONENT(spaceship_testing::RecordingRepair);

namespace {

using economytest::CollectorParts;
using spaceship_testing::RecordingRepair;
using world::testing::MoneyStage;
using world::testing::StagedPaymentTest;
using Kind = Brindle::PoolManager::Pools::Types;

class SpaceshipTest : public StagedPaymentTest {
protected:
    // savable is null for a ship built without one; Stored and Restart must not be called on such
    // a ship.
    struct Ship {
        Spaceship* ship = nullptr;
        ResourceGatherController* gather = nullptr;
        SpaceshipLaunchController* launch = nullptr;
        InteractionArea* area = nullptr;
        InteractionArea* pad = nullptr;
        engine::GameObject* ring = nullptr;
        engine::Image* fill = nullptr;
        SavableObject* savable = nullptr;
    };

    // A ship of `stages` Money stages of 5, each with a recording repair.
    Ship MakeShip(int stages, bool withSavable = true) {
        Ship s;
        // Stays inactive until the gathering, the pad and the repairs are wired, so that the
        // components first wake with everything in place.
        auto* go = engine::GameObject::Create("Spaceship", nullptr, false);
        s.area = engine::GameObject::Create("Gather Area", go->transform())->AddComponent<InteractionArea>();
        s.pad = engine::GameObject::Create("Launch Area", go->transform())->AddComponent<InteractionArea>();
        s.ring = engine::GameObject::Create("Ring", go->transform());
        s.fill = engine::GameObject::Create("Fill", s.ring->transform())->AddComponent<engine::Image>();
        if (withSavable) s.savable = go->AddComponent<SavableObject>();
        s.gather = AddGatherController(go, s.area, std::vector(static_cast<size_t>(stages), MoneyStage(5)));
        s.launch = go->AddComponent<SpaceshipLaunchController>();
        s.launch->launchArea = s.pad;
        s.launch->launchAreaFillHolder = s.ring;
        s.launch->launchAreaFiller = s.fill;
        s.ship = go->AddComponent<Spaceship>();
        for (int i = 0; i < stages; ++i) {
            auto* repair = engine::GameObject::Create("Repair", go->transform())->AddComponent<RecordingRepair>();
            // The id equals the stage index, so the journal shows directly which stage's repair
            // ran.
            repair->id = i;
            repair->journal = &repairs;
            s.ship->repairBehaviours.emplace_back(repair);
        }
        go->SetActive(true);
        ship = s.ship;
        return s;
    }

    // A null record stands for a first start with nothing stored.
    void Load(Ship& s, std::shared_ptr<ObjectSaveData> record = nullptr) { LoadRecord(s.savable, std::move(record)); }
    void Enter(Ship& s) { EnterArea(s.area); }
    void Leave(Ship& s) { LeaveArea(s.area); }

    // Empty until the ship has written its record, which lets a test tell "never saved" from
    // "saved with nothing paid".
    static std::optional<SpaceshipSaveData> Stored(const Ship& s) {
        return s.savable->GetObjectSaveData()->GetValueByKey<SpaceshipSaveData>(Spaceship::kSaveKey);
    }
    static std::shared_ptr<ObjectSaveData> RecordOf(const SpaceshipSaveData& data) {
        auto record = std::make_shared<ObjectSaveData>();
        record->SetGenericValue(Spaceship::kSaveKey, data);
        return record;
    }
    static int Remaining(const Ship& s) { return RemainingIn(s.gather); }
    // The record after a save file round trip, the old ship gone.
    std::shared_ptr<ObjectSaveData> Restart(Ship& s) {
        // The record is taken before the ship is destroyed, so anything its teardown might write
        // does not count.
        std::shared_ptr<ObjectSaveData> back = ThroughTheSaveFile(s.savable);
        engine::Destroy(s.ship->gameObject());
        Step();
        return back;
    }
public:
    // These are public because a TEST_F body belongs to a derived class, and C++ does not let it
    // form &SpaceshipTest::OnAllGathered for a protected member.
    void OnAllGathered() { ++allGathered; }
    void OnLaunched() { ++launched; }

protected:

    services::testing::TesseraRecorder analytics;
    Spaceship* ship = nullptr;
    std::vector<std::string> repairs;
    int allGathered = 0;
    int launched = 0;
};

// Runs each saved state through a new ship of four stages and compares the repairs replayed, the
// stage asked for and the amount still due. Every replayed repair must read "now", the form
// without effects.
TEST_F(SpaceshipTest, ALoadRestoresTheRepairsDoneWithoutEffects) {
    struct Case {
        const char* name;
        std::optional<SpaceshipSaveData> saved;
        std::vector<std::string> repairs;
        int index;      // the stage asked for, -1 when repaired
        int remaining;
    };
    // The replayed repairs are those before the current stage. Index 2 replays 0 and 1, and the
    // saved 3 Money stays due. An index out of range is clamped: 9 becomes 3, the last of four
    // stages, and -2 becomes 0; with no amounts stored, the stage then asks for its full 5.
    const std::vector<Case> cases = {
        {"a fresh ship", std::nullopt, {}, 0, 5},
        {"after stage 2 of 4, part of it paid", SpaceshipSaveData{{{ResourceType::Money, 3}}, 2, false},
         {"0 now", "1 now"}, 2, 3},
        {"a stage beyond the list is the last", SpaceshipSaveData{{}, 9, false}, {"0 now", "1 now", "2 now"}, 3, 5},
        {"a negative stage is the first", SpaceshipSaveData{{}, -2, false}, {}, 0, 5},
        {"fully repaired", SpaceshipSaveData{{}, 4, true}, {"0 now", "1 now", "2 now", "3 now"}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All ships of the fixture share this journal, so the previous case's entries have to go.
        repairs.clear();
        Ship s = MakeShip(4);
        // One step before loading shows that the pad is hidden from the start, not only once a
        // record has been read.
        Step();
        EXPECT_FALSE(s.pad->gameObject()->activeSelf()) << "the pad waits for the repair";
        EXPECT_FALSE(s.ring->activeSelf());
        Load(s, c.saved ? RecordOf(*c.saved) : nullptr);
        EXPECT_EQ(repairs, c.repairs);
        if (c.index < 0) {
            EXPECT_FALSE(s.gather->canGatherResources);
            EXPECT_TRUE(s.pad->gameObject()->activeSelf()) << "a repaired ship shows its pad at once";
            EXPECT_TRUE(s.ring->activeSelf());
        } else {
            EXPECT_TRUE(s.gather->canGatherResources);
            EXPECT_EQ(s.gather->CurrentIndex(), c.index);
            EXPECT_EQ(Remaining(s), c.remaining);
            EXPECT_FALSE(s.pad->gameObject()->activeSelf());
        }
        // The step lets the destruction take effect before the next case builds its ship.
        engine::Destroy(s.ship->gameObject());
        Step();
    }
}

// Pays for some seconds, ends the session in one of three ways and loads the result into a second
// ship. What that ship asks for shows what had been written by then.
TEST_F(SpaceshipTest, PaymentsAreWrittenEveryTwoSecondsOnLeavingAndOnFocusLoss) {
    struct Case {
        const char* name;
        int money;
        float standSeconds;
        const char* then;  // "leave", "focus loss" or "kill" (the process dies: only what was written counts)
        bool written;
        int index;
        int remaining;
        int lost;  // paid to the store but not yet in the ship's record
    };
    // In the first case 3 Money is spent but the process dies at 1.5 s, before the first timed
    // save, so the new ship asks for all 5 and 3 are lost. A completed stage does not wait for the
    // timer: it is already stored at 1 s. In the last case 7 Money pays one stage and 2 of the
    // next, leaving 3 due. Where nothing was paid, neither leaving nor losing focus writes a
    // record.
    const std::vector<Case> cases = {
        {"part paid, killed before the first 2 s save", 3, 1.5f, "kill", false, 0, 5, 3},
        {"part paid, killed after the 2 s save", 3, 2.2f, "kill", true, 0, 2, 0},
        {"part paid, focus lost before 2 s", 3, 1.2f, "focus loss", true, 0, 2, 0},
        {"part paid, left before 2 s", 3, 1.2f, "leave", true, 0, 2, 0},
        {"nothing paid, left", 0, 3.0f, "leave", false, 0, 5, 0},
        {"nothing paid, focus lost", 0, 3.0f, "focus loss", false, 0, 5, 0},
        {"a stage paid, killed during its repair delay", 5, 1.0f, "kill", true, 1, 5, 0},
        {"a stage and a part, killed after the next save", 7, 4.3f, "kill", true, 1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMoney(c.money);
        Ship s = MakeShip(3);
        Load(s);
        Enter(s);
        RunSeconds(c.standSeconds);
        const std::string then = c.then;
        // "kill" matches neither branch: the ship gets no chance to save, and only what is already
        // stored goes on.
        if (then == "leave") Leave(s);
        if (then == "focus loss") {
            engine::Engine::Current().SetApplicationFocus(false);
            // Focus is given back at once so that the rest of the case and the next ones run with
            // it.
            engine::Engine::Current().SetApplicationFocus(true);
        }
        EXPECT_EQ(Stored(s).has_value(), c.written);
        auto record = Restart(s);
        Ship again = MakeShip(3);
        Load(again, record);
        EXPECT_EQ(again.gather->CurrentIndex(), c.index);
        EXPECT_EQ(Remaining(again), c.remaining);
        // Turns the restored state back into Money. Index 1 with 3 due gives 5 + 2 = 7, which must
        // equal what left the store, apart from the amount the case expects to lose.
        const int booked = c.index * 5 + (5 - c.remaining);
        EXPECT_EQ(booked + c.lost, c.money - resources->GetResourceAmount(ResourceType::Money))
            << "the ship's record holds the payments the store took";
        engine::Destroy(again.ship->gameObject());
        engine::Destroy(player.object);
        // Resetting the handle after the destruction keeps the next case from reusing a player
        // that is gone.
        player = {};
        Step();
    }
}

// Follows two stages on a single visit: the money covers exactly both, and the collector stays in
// the area, so the second stage is paid without entering again.
TEST_F(SpaceshipTest, EachStageRepairsThenTheLastShowsThePad) {
    SetMoney(10);
    Ship s = MakeShip(2);
    s.ship->AllResourcesGathered.Add(this, &SpaceshipTest::OnAllGathered);
    Load(s);
    Enter(s);
    ASSERT_TRUE(StepUntil([&] { return repairs.size() == 1; }, 3.0f));
    EXPECT_EQ(repairs.back(), "0 shown");
    EXPECT_FALSE(s.gather->canGatherResources) << "no payment during the repair";
    EXPECT_TRUE(s.ship->IsRepairing());
    // StepUntil stopped at the repair itself, so 0.9 s and then 0.2 s more fall on either side of
    // the 1 s repair delay.
    RunSeconds(0.9f);
    EXPECT_FALSE(s.gather->canGatherResources);
    RunSeconds(0.2f);
    EXPECT_TRUE(s.gather->canGatherResources) << "the next stage opens after the repair delay";

    ASSERT_TRUE(StepUntil([&] { return repairs.size() == 2; }, 3.0f));
    EXPECT_EQ(repairs.back(), "1 shown");
    // Leaving at once, within the delay: the record already says repaired.
    Leave(s);
    auto record = Stored(s);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->AreAllNeededResourcesGathered);
    // The record is ahead of the scene here: it already says repaired, while the event and the pad
    // wait for the delay. A restart within that second would lose no payment.
    EXPECT_EQ(allGathered, 0);
    EXPECT_FALSE(s.pad->gameObject()->activeSelf());
    RunSeconds(1.1f);
    EXPECT_EQ(allGathered, 1);
    EXPECT_TRUE(s.pad->gameObject()->activeSelf()) << "the pad appears when the delay ends";
    EXPECT_FALSE(s.gather->canGatherResources);
    // Looks only for the presence of one key per paid stage; other keys and their order are left
    // open.
    const auto keys = analytics.DesignKeys();
    for (const char* key : {"Spaceship:QuestCompleted:0:0", "Spaceship:QuestCompleted:0:1"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    // The listener is this test object, so it is taken off while the ship still exists.
    s.ship->AllResourcesGathered.Remove(this, &SpaceshipTest::OnAllGathered);
}

// There is nothing to load, so two steps start the ship instead. The 4 s limit has to cover both
// the payment and the 1 s repair delay before the pad shows; leaving afterwards checks the exit
// path of a ship with nowhere to save.
TEST_F(SpaceshipTest, WithoutASavableObjectTheShipWorksButKeepsNothing) {
    SetMoney(5);
    Ship s = MakeShip(1, false);
    Step(2);
    Enter(s);
    ASSERT_TRUE(StepUntil([&] { return s.pad->gameObject()->activeSelf(); }, 4.0f));
    Leave(s);
    EXPECT_EQ(repairs, std::vector<std::string>{"0 shown"});
}

// Calls Execute on the two real behaviours directly, with no Spaceship involved, once with effects
// and once as a restart would.
TEST_F(SpaceshipTest, TheRepairKindsChangeTheModel) {
    struct Case {
        const char* name;
        bool parts;  // false: the model swap
        bool immediately;
        Kind puff;
        bool effects;  // particles shown or pooled puffs, and parts popping in
    };
    const std::vector<Case> cases = {
        {"swap with its effect", false, false, Kind::None, true},
        {"swap restored at load", false, true, Kind::None, false},
        {"parts popping in with puffs", true, false, Kind::Money, true},
        {"parts popping in without a puff kind", true, false, Kind::None, true},
        {"parts restored at load", true, true, Kind::Money, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* go = engine::GameObject::Create("Ship", nullptr, false);
        auto* broken = engine::GameObject::Create("Broken", go->transform());
        auto* repaired = engine::GameObject::Create("Repaired", go->transform());
        auto* particles = engine::GameObject::Create("Particles", go->transform())->AddComponent<engine::ParticleSystem>();
        auto* partA = engine::GameObject::Create("Fin", go->transform());
        auto* partB = engine::GameObject::Create("Engine", go->transform());
        // The parts behaviour has no Awake to hide its new parts, so the test does it; the swap
        // hides its repaired model itself.
        partA->SetActive(false);
        partB->SetActive(false);
        SpaceshipRepairBehaviour* behaviour = nullptr;
        if (c.parts) {
            auto* open = go->AddComponent<OpenSpaceshipPartsRepairBehaviour>();
            open->particleOpenParticlePoolType = c.puff;
            open->partsToOpen = {partA, partB};
            open->partsToClose = {broken};
            behaviour = open;
        } else {
            auto* change = go->AddComponent<ChangeSpaceshipRepairBehaviour>();
            change->changeParticles = particles;
            change->brokenSpaceship = broken;
            change->repairedSpaceship = repaired;
            behaviour = change;
        }
        go->SetActive(true);
        if (!c.parts) {
            EXPECT_FALSE(repaired->activeSelf()) << "the repaired model waits";
            EXPECT_FALSE(particles->gameObject()->activeSelf());
        }
        // Puffs of an earlier case may still be active, so only the difference is compared.
        const int puffsBefore = ActiveCopies(Kind::Money);
        behaviour->Execute(c.immediately);
        EXPECT_FALSE(broken->activeSelf());
        if (c.parts) {
            EXPECT_TRUE(partA->activeSelf());
            EXPECT_TRUE(partB->activeSelf());
            // One puff is due for each of the two parts, and only when effects are wanted and a
            // kind is set.
            EXPECT_EQ(ActiveCopies(Kind::Money) - puffsBefore, c.effects && c.puff != Kind::None ? 2 : 0);
            if (c.effects) {
                EXPECT_LT(partA->transform()->localScale().x, 0.01f) << "popping in from nothing";
                // Together the two waits make 1.1 s, just past the 1 s opening. The OutBack ease
                // overshoots on its way, so an exact scale of 1 can be expected only at the end.
                RunSeconds(0.5f);
                EXPECT_GT(partA->transform()->localScale().x, 0.5f);
                RunSeconds(0.6f);
            }
            EXPECT_FLOAT_EQ(partA->transform()->localScale().x, 1.0f);
        } else {
            EXPECT_TRUE(repaired->activeSelf());
            EXPECT_EQ(particles->gameObject()->activeSelf(), c.effects);
        }
        engine::Destroy(go);
        Step();
    }
}

TEST_F(SpaceshipTest, ThePadRingFillsForThePlayerAndEmptiesWhenTheyStepOff) {
    Ship s = MakeShip(1);
    // The loaded record marks the single stage as done, so the pad is up without any payment.
    Load(s, RecordOf(SpaceshipSaveData{{}, 1, true}));
    ASSERT_TRUE(s.pad->gameObject()->activeSelf());
    Brindle::EventManager::Get<SpaceshipLaunched>().AddListener(this, &SpaceshipTest::OnLaunched);

    // Someone who is not the player fills nothing.
    CollectorParts stranger = MakeCollector("Stranger", {0, 0, 0}, 0);
    s.pad->InteractionAreaUserEnteredArea.Raise(stranger.object);
    // Two seconds is longer than the 1.5 s fill, so a stranger who counted would have launched the
    // ship by now.
    RunSeconds(2.0f);
    EXPECT_FLOAT_EQ(s.fill->fillAmount(), 0.0f);
    EXPECT_EQ(launched, 0);

    auto* walker = engine::GameObject::Create("Player", nullptr, false);
    walker->AddComponent<PlayerMovementController>();
    walker->SetActive(true);
    s.pad->InteractionAreaUserEnteredArea.Raise(walker);
    RunSeconds(1.0f);
    EXPECT_NEAR(s.fill->fillAmount(), 1.0f / 1.5f, 0.03f);
    s.pad->InteractionAreaUserExitedArea.Raise(walker);
    EXPECT_FLOAT_EQ(s.fill->fillAmount(), 0.0f) << "stepping off empties the ring";
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(s.fill->fillAmount(), 0.0f);
    // The two visits add up to 2 s, more than a full fill, yet the ring reads 1 / 1.5 again and
    // nothing launches. Only the further 0.6 s, making 1.6 s in one visit, fills it.
    s.pad->InteractionAreaUserEnteredArea.Raise(walker);
    RunSeconds(1.0f);
    EXPECT_NEAR(s.fill->fillAmount(), 1.0f / 1.5f, 0.03f) << "coming back starts again from empty";
    EXPECT_EQ(launched, 0);
    RunSeconds(0.6f);
    EXPECT_EQ(launched, 1) << "a full ring starts the launch";
    EXPECT_TRUE(s.launch->IsLaunchStarted());
    s.pad->InteractionAreaUserExitedArea.Raise(walker);
    EXPECT_FLOAT_EQ(s.fill->fillAmount(), 1.0f) << "once started, leaving changes nothing";
    // The event is reached through the event manager and is not owned by the fixture, so the
    // listener is removed by hand before the test object goes.
    Brindle::EventManager::Get<SpaceshipLaunched>().RemoveListener(this, &SpaceshipTest::OnLaunched);
}

}  // namespace
