/*
 * Drives a citizen built by the rig through Idle, Grind and Drop and checks when it moves on, what
 * it claims and what it gives back. Tests create deposits first, then the area that lists them,
 * then the citizen, which is initialized against the current `area`. Frames are then stepped by
 * hand, and the outcome is read from the state machine, the area's free deposits and the box's
 * journal.
 */
#include "actors/citizens/citizen_state_controller.h"

#include <gtest/gtest.h>

#include "actors/aiming/aim_controller.h"
#include "actors/citizens/testing/citizen_rig.h"
#include "actors/player/collectable_item_magnet.h"
#include "economy/providers/breakable_resource_provider.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace {

using citizen_testing::CitizenTest;
using engine::Vector3;

class CitizenStateControllerTest : public CitizenTest {
protected:
    bool StandsAt(Citizen* c, Vector3 p, float within) {
        const Vector3 here = c->transform()->position();
        return std::hypot(here.x - p.x, here.z - p.z) <= within;
    }
};

// Puts the machine into a given state, arranges bag, box and deposits, and lets a single frame
// pick the next state. Bags of 10 and 11 units sit on both sides of the limit: 10 keeps grinding,
// 11 goes to drop. An unavailable box outranks a full bag, so eleven units then stay Idle.
TEST_F(CitizenStateControllerTest, EachStateLeavesByTheFirstConditionThatHolds) {
    struct Case {
        const char* name;
        const char* from;
        int bag;
        bool boxAvailable;
        bool depositFree;
        const char* to;
    };
    const Case cases[] = {
        {"idle, ten units, work to do", "Idle", 10, true, true, "Grind"},
        {"idle, eleven units", "Idle", 11, true, true, "Drop"},
        {"idle, eleven units, box full", "Idle", 11, false, true, "Idle"},
        {"idle, nothing free", "Idle", 0, true, false, "Idle"},
        {"drop, emptied", "Drop", 0, true, true, "Grind"},
        {"drop, still emptying", "Drop", 5, true, true, "Drop"},
        {"drop, emptied, nothing free", "Drop", 0, true, false, "Idle"},
        {"drop, box gone full", "Drop", 5, false, true, "Idle"},
        {"grind, eleven units", "Grind", 11, true, true, "Drop"},
        {"grind, ten units", "Grind", 10, true, true, "Grind"},
        {"grind, box gone full", "Grind", 3, false, true, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BreakableResourceProvider* deposit = MakeDeposit({5, 0, 0});
        BreakableResourceProvider* spare = MakeDeposit({-5, 0, 3});
        MakeArea({deposit, spare});
        Citizen* citizen = MakeCitizen();
        auto* machine = Machine(citizen);
        machine->ChangeState(machine->GetStateByID(c.from));
        ASSERT_EQ(State(citizen), c.from);
        // The bag is filled after the state is entered, so the frame stepped below makes its
        // decision on these units.
        Fill(citizen, c.bag);
        box->carried = !c.boxAvailable;
        if (!c.depositFree) {
            // Both deposits go to other workers.
            if (Grind(citizen)->Target()) machine->ChangeState(machine->GetStateByID("Idle"));
            area->AssignCitizenToResourceProvider(deposit);
            area->AssignCitizenToResourceProvider(spare);
        }
        Step(1);
        EXPECT_EQ(State(citizen), c.to);
        // Box, dome and pump are children of the area and go with it; the deposits have no parent
        // and need their own calls.
        engine::Destroy(area->gameObject());
        engine::Destroy(deposit->gameObject());
        engine::Destroy(spare->gameObject());
        Step(1);
    }
}

TEST_F(CitizenStateControllerTest, ACitizenGrindsADepositThenEmptiesItsBagAtTheBoxAndGoesBack) {
    BreakableResourceProvider* deposit = MakeDeposit({5, 0, 0});
    MakeArea({deposit});
    Citizen* citizen = MakeCitizen();
    auto* aim = citizen->GetComponent<AimController>();
    auto* magnet = citizen->GetComponent<CollectableItemMagnet>();
    // Switched off by hand so that the check after arrival shows that grinding turned it on.
    magnet->SetObjectActive(false);

    Step(1);
    ASSERT_EQ(State(citizen), "Grind");
    EXPECT_EQ(Grind(citizen)->Target(), deposit);
    EXPECT_FALSE(area->IsThereAnyResourceProviderAvailable()) << "the deposit is taken";
    ASSERT_TRUE(StepUntil([&] { return Grind(citizen)->IsArrived(); }, 5.0f));
    EXPECT_EQ(aim->AimTarget(), deposit->gameObject());
    EXPECT_TRUE(magnet->isActive);
    EXPECT_EQ(State(citizen), "Grind") << "the last free deposit is still its own to work on";

    Fill(citizen, 11);
    Step(1);
    ASSERT_EQ(State(citizen), "Drop");
    EXPECT_EQ(aim->AimTarget(), nullptr);
    EXPECT_FALSE(magnet->isActive);
    EXPECT_TRUE(area->IsThereAnyResourceProviderAvailable()) << "the deposit is offered again";

    ASSERT_TRUE(StepUntil([&] { return box->Count("Add") == 1; }, 8.0f));
    const float distance = (citizen->transform()->position() - box->BoxPosition()).magnitude();
    EXPECT_GE(distance, 0.5f);
    EXPECT_LE(distance, 2.0f);
    EXPECT_EQ(box->journal, (std::vector<std::string>{"Add", "Open"}));

    // The box takes one unit a frame, so 11 units need about 11 frames, under 0.2 s at 60 frames a
    // second; two seconds leave ample room.
    ASSERT_TRUE(StepUntil([&] { return State(citizen) == "Grind"; }, 2.0f));
    EXPECT_EQ(box->stored, 11);
    EXPECT_EQ(citizen->GetResourceBag()->CurrentAmount(), 0);
    // Leaving Drop takes the collector off before the cover closes, just as entering registered it
    // before the cover opened.
    EXPECT_EQ(box->journal, (std::vector<std::string>{"Add", "Open", "Remove", "Close"}));
}

TEST_F(CitizenStateControllerTest, ABoxFillingUpCallsTheWorkerOffItsDeposit) {
    BreakableResourceProvider* deposit = MakeDeposit({5, 0, 0});
    BreakableResourceProvider* other = MakeDeposit({-5, 0, 3});
    MakeArea({deposit, other});
    Citizen* citizen = MakeCitizen();
    ASSERT_TRUE(StepUntil([&] { return Grind(citizen)->IsArrived(); }, 5.0f));
    // Either deposit may have been chosen, and the target is cleared on leaving Grind, so it is
    // read here while still held.
    BreakableResourceProvider* taken = Grind(citizen)->Target();
    ASSERT_NE(taken, nullptr);

    box->stored = box->capacity;
    Step(1);
    EXPECT_EQ(State(citizen), "Idle");
    EXPECT_EQ(Grind(citizen)->Target(), nullptr);
    EXPECT_EQ(citizen->GetComponent<AimController>()->AimTarget(), nullptr);
    EXPECT_EQ(area->AvailableResourceProviders().size(), 2u);
}

TEST_F(CitizenStateControllerTest, ADepositBrokenBeforeTheCitizenArrivesSendsItToAnother) {
    BreakableResourceProvider* first = MakeDeposit({8, 0, 0});
    BreakableResourceProvider* second = MakeDeposit({-5, 0, 3});
    MakeArea({first, second});
    Citizen* citizen = MakeCitizen();
    Step(1);
    BreakableResourceProvider* taken = Grind(citizen)->Target();
    ASSERT_NE(taken, nullptr);
    BreakableResourceProvider* left = taken == first ? second : first;
    ASSERT_FALSE(Grind(citizen)->IsArrived());

    // The default strength is 50, so 1000 damage breaks the deposit in one blow while the citizen
    // is still walking.
    taken->GetDamage(1000.0f, nullptr, {0, 0, 1}, taken->transform()->position());
    ASSERT_TRUE(taken->IsDestroyed());
    // Losing the target costs one frame to fall back to Idle and a second one to claim the other
    // deposit.
    Step(1);
    EXPECT_EQ(State(citizen), "Idle");
    Step(1);
    EXPECT_EQ(State(citizen), "Grind");
    EXPECT_EQ(Grind(citizen)->Target(), left);
}

TEST_F(CitizenStateControllerTest, TheTimeAtADepositFollowsTheWeaponAndHasAnEnd) {
    struct Case {
        const char* name;
        float rate;
        float damage;
        float health;
        float limit;
        bool logged;
    };
    // The limits fit health / damage * rate plus one more shot: 50 / 10 * 1 + 1 = 6 and 100 / 25 *
    // 0.5 + 0.5 = 2.5. Breaking 5000 health at 2 s a shot would take 10000 s, so the limit stops
    // at 60. Without damage there is nothing to divide by: the limit is 60 again and an error is
    // logged.
    const Case cases[] = {
        {"one shot a second, ten a shot, health fifty", 1.0f, 10.0f, 50.0f, 6.0f, false},
        {"quick and strong", 0.5f, 25.0f, 100.0f, 2.5f, false},
        {"a weapon that does no damage", 1.0f, 0.0f, 50.0f, 60.0f, true},
        {"a deposit that would take hours", 2.0f, 1.0f, 5000.0f, 60.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        BreakableResourceProvider* deposit = MakeDeposit({5, 0, 0}, c.health);
        MakeArea({deposit});
        Citizen* citizen = MakeCitizen({0, 0, 0}, 20, c.rate, c.damage);
        Step(1);
        ASSERT_EQ(Grind(citizen)->Target(), deposit);
        EXPECT_FLOAT_EQ(Grind(citizen)->TimeLimit(), c.limit);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "rate of fire and damage"), c.logged);
        engine::Destroy(area->gameObject());
        engine::Destroy(deposit->gameObject());
        Step(1);
    }
}

// Rate 1, damage 10 and health 50 give a limit of 6 s, and the deposit stays whole, so time alone
// ends the work.
TEST_F(CitizenStateControllerTest, AfterItsTimeTheCitizenLetsTheDepositGoEvenUnbroken) {
    BreakableResourceProvider* deposit = MakeDeposit({3, 0, 0}, 50.0f);
    MakeArea({deposit});
    Citizen* citizen = MakeCitizen();
    ASSERT_TRUE(StepUntil([&] { return Grind(citizen)->IsArrived(); }, 5.0f));
    const Vector3 arrivedAt = citizen->transform()->position();
    RunSeconds(2.1f);
    // Two shots' time with the deposit untouched: the citizen shuffles back a little, once.
    EXPECT_NEAR((citizen->transform()->position() - arrivedAt).magnitude(), 0.1f, 0.02f);
    RunSeconds(1.0f);
    EXPECT_NEAR((citizen->transform()->position() - arrivedAt).magnitude(), 0.1f, 0.02f);

    float idleAt = -1.0f;
    // The runs above used 2.1 + 1.0 s since arrival, so the clock starts at 3.1 and moves one 1/60
    // s frame per step. If Idle is not reached, `idleAt` stays -1 and the check fails.
    for (float t = 3.1f; t < 7.0f && idleAt < 0.0f; t += 1.0f / 60.0f) {
        Step(1);
        if (State(citizen) == "Idle") idleAt = t;
    }
    EXPECT_NEAR(idleAt, 6.0f, 0.05f) << "six seconds counted from arrival";
    EXPECT_FALSE(deposit->IsDestroyed());
    EXPECT_TRUE(area->IsThereAnyResourceProviderAvailable()) << "let go for the next worker";
}

TEST_F(CitizenStateControllerTest, EmptiedAtTheBoxWithNoFreeDepositTheCitizenStandsIdle) {
    BreakableResourceProvider* deposit = MakeDeposit({5, 0, 0});
    MakeArea({deposit}, {-2, 0, 0});
    Citizen* citizen = MakeCitizen({-1, 0, 0});
    Fill(citizen, 12);
    Step(1);
    ASSERT_EQ(State(citizen), "Drop");
    area->AssignCitizenToResourceProvider(deposit);  // another worker has it
    // The bag may empty and the state change within the same frame, so either sign ends the wait.
    ASSERT_TRUE(StepUntil([&] { return citizen->GetResourceBag()->CurrentAmount() == 0 || State(citizen) != "Drop"; }, 8.0f));
    Step(2);
    EXPECT_EQ(State(citizen), "Idle");
}

TEST_F(CitizenStateControllerTest, ABagTooSmallToEverDropIsReported) {
    struct Case {
        int capacity;
        bool logged;
    };
    // Dropping needs more than 10 units, which a bag of 10 can never hold; 11 is the smallest that
    // can.
    for (const Case& c : {Case{10, true}, Case{11, false}}) {
        SCOPED_TRACE(c.capacity);
        log.Clear();
        MakeArea({});
        MakeCitizen({0, 0, 0}, c.capacity);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "must hold more than 10"), c.logged);
        engine::Destroy(area->gameObject());
        Step(1);
    }
}

TEST_F(CitizenStateControllerTest, NamingAStateChangesNothing) {
    MakeArea({MakeDeposit({5, 0, 0})});
    Citizen* citizen = MakeCitizen();
    auto* controller = citizen->GetComponent<CitizenStateController>();
    // The machine's own ChangeState does switch states, as the tests above rely on; this one takes
    // a name and leaves the citizen in Idle.
    controller->ChangeState("Drop");
    EXPECT_EQ(State(citizen), "Idle");
    // A second initialize keeps the one machine it built.
    controller->Initialize();
    EXPECT_EQ(Machine(citizen)->AllStates().size(), 3u);
}

}  // namespace
