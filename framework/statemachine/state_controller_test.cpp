/*
 * Checks the state machine by the order in which it calls hooks and conditions. States write their
 * hooks to shared journals and flags write each question put to them; a test sets up transitions,
 * steps the engine and compares what was written. Take and Asked empty their journals as they read
 * them, so each comparison covers just what happened since the previous read. The fixture clears
 * the journals before each test because they are globals that outlive it.
 */
#include "framework/statemachine/state_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/engine_fixture.h"

namespace {

using Brindle::StateMachine::IState;
using Brindle::StateMachine::StateController;

std::vector<std::string> g_journal;
// Kept apart from g_journal so that fixed steps falling within a frame do not disturb the exact
// hook lists the tests compare.
std::vector<std::string> g_fixed;

// States log their hooks as "<id>.<hook>"; fixed steps go to their own journal.
class Logged : public IState {
public:
    explicit Logged(std::string id) : _id(std::move(id)) {}
    std::string StateID() const override { return _id; }
    void OnEnter() override { g_journal.push_back(_id + ".OnEnter"); }
    void UpdateState() override { g_journal.push_back(_id + ".Update"); }
    void FixedUpdateState() override { g_fixed.push_back(_id + ".Fixed"); }
    void OnExit() override { g_journal.push_back(_id + ".OnExit"); }

private:
    std::string _id;
};
// Three classes: transitions belong to the class of their source.
class Idle : public Logged {
    using Logged::Logged;
};
class Chase : public Logged {
    using Logged::Logged;
};
class Attack : public Logged {
    using Logged::Logged;
};

// A condition the test switches, counting how often the machine asks it.
struct Flag {
    std::string name;
    bool holds = false;
    std::function<bool()> Condition() {
        // The lambda holds a pointer to this Flag, which lets a test change `holds` after handing
        // the condition over. The Flag must therefore stay in place for as long as a machine may
        // ask it.
        return [this] {
            g_asked.push_back(name);
            return holds;
        };
    }
    static std::vector<std::string> g_asked;
};
std::vector<std::string> Flag::g_asked;

// Gives each test one machine that knows three states but has no transitions and no current state.
// The states are built by member initialisers, which run before the constructor body, so they
// exist when SetStates receives them.
class StateMachineTest : public engine::testing::EngineTest {
protected:
    StateMachineTest() {
        g_journal.clear();
        g_fixed.clear();
        Flag::g_asked.clear();
        machine = engine::GameObject::Create("enemy")->AddComponent<StateController>();
        machine->SetStates({idle, chase, attack});
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // Swapping with an empty vector returns the entries and clears the journal in one step.
        out.swap(g_journal);
        return out;
    }
    std::vector<std::string> Asked() {
        std::vector<std::string> out;
        out.swap(Flag::g_asked);
        return out;
    }

    std::shared_ptr<IState> idle = std::make_shared<Idle>("Idle");
    std::shared_ptr<IState> chase = std::make_shared<Chase>("Chase");
    std::shared_ptr<IState> attack = std::make_shared<Attack>("Attack");
    StateController* machine = nullptr;
};

// Each row sets four flags and lists the hooks and questions expected in one frame. The list of
// questions shows where the search stopped: a condition after the first that holds must not be
// asked.
TEST_F(StateMachineTest, TheFirstTransitionThatHoldsIsTakenFromAnyBeforeOwn) {
    struct PrecedenceCase {
        const char* name;
        bool anyToChase, anyToIdle, idleToAttack, idleToChase;
        std::vector<std::string> frame;  // hooks run in the frame
        std::vector<std::string> asked;  // conditions evaluated, in order
    };
    // In the fifth row anyToIdle holds while Idle is current. The search ends there, so
    // idleToAttack is never asked although it holds, and ChangeState returns early because the
    // target is already current. What remains is a plain Idle.Update.
    const std::vector<PrecedenceCase> cases = {
        {"from-any beats the state's own", true, false, true, false,
         {"Idle.OnExit", "Chase.OnEnter", "Chase.Update"}, {"anyToChase"}},
        {"the first of two from-any", true, true, false, false,
         {"Idle.OnExit", "Chase.OnEnter", "Chase.Update"}, {"anyToChase"}},
        {"the state's own when no from-any holds", false, false, false, true,
         {"Idle.OnExit", "Chase.OnEnter", "Chase.Update"}, {"anyToChase", "anyToIdle", "idleToAttack", "idleToChase"}},
        {"within a list the one added first", false, false, true, true,
         {"Idle.OnExit", "Attack.OnEnter", "Attack.Update"}, {"anyToChase", "anyToIdle", "idleToAttack"}},
        {"a from-any into the current state holds it there", false, true, true, false,
         {"Idle.Update"}, {"anyToChase", "anyToIdle"}},
        {"nothing holds", false, false, false, false,
         {"Idle.Update"}, {"anyToChase", "anyToIdle", "idleToAttack", "idleToChase"}},
    };
    machine->SetEnabled(false);  // only each case's own machine runs
    for (const PrecedenceCase& c : cases) {
        auto* m = engine::GameObject::Create(c.name)->AddComponent<StateController>();
        Flag anyToChase{"anyToChase", c.anyToChase}, anyToIdle{"anyToIdle", c.anyToIdle};
        Flag idleToAttack{"idleToAttack", c.idleToAttack}, idleToChase{"idleToChase", c.idleToChase};
        // The order of these calls is the order of the questions, so it must match the `asked`
        // lists in the table.
        m->AddAnyTransition(chase, anyToChase.Condition());
        m->AddAnyTransition(idle, anyToIdle.Condition());
        m->AddTransition(idle, attack, idleToAttack.Condition());
        m->AddTransition(idle, chase, idleToChase.Condition());
        // Entered after the transitions are added, because the machine picks up the list of Idle's
        // class on entry.
        m->ChangeState(idle);
        // Drops the Idle.OnEnter logged by the set-up, so the journals hold the stepped frame
        // alone.
        Take();
        Asked();
        Step();
        EXPECT_EQ(Take(), c.frame) << c.name;
        EXPECT_EQ(Asked(), c.asked) << c.name;
        // The journals are shared, so a machine left running would add its entries to the next
        // row.
        engine::Destroy(m->gameObject());
    }
}

TEST_F(StateMachineTest, NothingRunsBeforeTheFirstStateButFromAnyTransitionsAreTried) {
    Flag alarm{"alarm"};
    machine->AddAnyTransition(chase, alarm.Condition());
    // This condition always holds, yet it must not fire: it belongs to the Idle class, and no Idle
    // state is current.
    machine->AddTransition(idle, attack, [] { return true; });
    Step(3);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(machine->CurrentState(), nullptr);
    EXPECT_EQ(machine->CurrentStateId, "");
    // One question per frame over three frames: the from-any list is read even without a current
    // state.
    EXPECT_EQ(Asked(), (std::vector<std::string>{"alarm", "alarm", "alarm"}));

    alarm.holds = true;
    Step();
    // The entered state also gets its update in the frame of the switch, with no OnExit since
    // nothing was left.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Chase.OnEnter", "Chase.Update"}));
    EXPECT_EQ(machine->CurrentStateId, "Chase");
}

TEST_F(StateMachineTest, SwitchingToTheCurrentStateRunsNoHooks) {
    machine->ChangeState(idle);
    machine->ChangeState(idle);
    // Two calls but one OnEnter; the second finds idle already current and returns before any
    // hook.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Idle.OnEnter"}));
    machine->ChangeState(chase);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Idle.OnExit", "Chase.OnEnter"}));
    EXPECT_EQ(machine->CurrentState(), chase.get());
}

TEST_F(StateMachineTest, TransitionsBelongToTheClassOfTheirSource) {
    auto otherIdle = std::make_shared<Idle>("Idle2");
    Flag near{"near", true};
    machine->AddTransition(idle, attack, near.Condition());
    // otherIdle was not passed to SetStates. That list serves lookup by id only, so a state
    // outside it can still be entered.
    machine->ChangeState(otherIdle);  // another object of the same class
    Take();
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Idle2.OnExit", "Attack.OnEnter", "Attack.Update"}));

    // A class without transitions stays until a from-any holds or the owner switches.
    Step(2);
    // `near` still holds, but it is tied to the Idle class and Attack has no list of its own, so
    // two frames give two updates and no switch.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Attack.Update", "Attack.Update"}));
    machine->ChangeState(chase);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Attack.OnExit", "Chase.OnEnter", "Chase.Update"}));
}

TEST_F(StateMachineTest, TheStateRunsItsFixedStepWork) {
    machine->ChangeState(idle);
    // The fixed step equals the frame time passed to Step, so six frames of 0.02 should give six
    // fixed steps.
    engine().time().fixedDeltaTime = 0.02f;
    Step(6, 0.02f);
    EXPECT_EQ(g_fixed.size(), 6u);
    EXPECT_EQ(g_fixed.front(), "Idle.Fixed");
}

TEST_F(StateMachineTest, StatesAreFoundByIdAndSurviveBeingSetAgain) {
    EXPECT_EQ(machine->GetStateByID("Chase"), chase);
    EXPECT_EQ(machine->GetStateByID("chase"), nullptr);  // exact
    EXPECT_EQ(machine->GetStateByID("Nope"), nullptr);

    // Handing the machine its own list back, or the same list twice, keeps every state.
    std::vector<std::shared_ptr<IState>> list{idle, chase};
    machine->SetStates(list);
    machine->SetStates(list);
    // SetStates takes its argument by value, so passing a named vector moves from the copy and
    // leaves the caller's two entries in place.
    EXPECT_EQ(list.size(), 2u);
    // AllStates returns a reference to the machine's own vector. The by-value parameter copies it
    // before the member is overwritten.
    machine->SetStates(machine->AllStates());
    EXPECT_EQ(machine->GetStateByID("Idle"), idle);
    EXPECT_EQ(machine->GetStateByID("Chase"), chase);

    // The first of equal ids.
    auto twin = std::make_shared<Attack>("Idle");
    // The twin differs in class but shares the id, so the lookup has to settle it by position in
    // the list.
    machine->SetStates({idle, twin});
    EXPECT_EQ(machine->GetStateByID("Idle"), idle);
}

TEST_F(StateMachineTest, ResetReturnsToTheInitialState) {
    machine->SetInitialState(idle);
    machine->ChangeState(chase);
    Take();
    machine->ResetStateController();
    // The reset is an ordinary switch, so the state being left gets its OnExit before the initial
    // one is entered.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Chase.OnExit", "Idle.OnEnter"}));
}

TEST_F(StateMachineTest, MissingStatesAreRefusedWithAnError) {
    machine->ChangeState(idle);
    Take();
    machine->ChangeState(nullptr);
    machine->AddTransition(idle, nullptr, [] { return true; });
    machine->AddAnyTransition(nullptr, [] { return true; });
    // Both refused transitions have conditions that always hold, so had either been stored, this
    // frame would have acted on it.
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Idle.Update"}));
    // One error for each of the three refused calls; the frame itself adds none.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
}

}  // namespace
