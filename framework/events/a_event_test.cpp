/*
 * Plays adds, removals and raises on small event classes and compares the order of handler calls
 * with an expected list of strings. Handlers on Ear components and two free functions append lines
 * to the shared g_heard; Take hands that log over and empties it, so an assertion sees just what
 * was raised since the previous Take. MakeEar creates the targets, and their tags tell the lines
 * apart. Later tests destroy or deactivate targets and subscribers between raises, and one test
 * goes through the hub, whose events outlive it.
 */
#include "framework/events/a_event.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/events/event_manager.h"
#include "engine/testing/engine_fixture.h"

namespace {

using Brindle::EventManager::AEvent;
using engine::testing::EngineTest;

// Global because the free functions have no object to write to. The fixture's constructor empties
// it, so lines left by one test do not reach the next.
std::vector<std::string> g_heard;

// Events with zero, one and two payload values. Tests build them on the stack, so their handler
// lists end with the test, unlike those of events fetched from the hub.
class Ping : public AEvent<> {};
class Count : public AEvent<int> {};
class Pair : public AEvent<int, std::string> {};

// Hears both kinds of event; every call leaves "<tag>.<Handler>" in g_heard.
class Ear : public engine::Component {
public:
    std::string tag = "e";
    std::function<void()> during;  // extra work inside OnDuring

    void OnPing() { g_heard.push_back(tag + ".OnPing"); }
    void OnOther() { g_heard.push_back(tag + ".OnOther"); }
    void OnDuring() {
        // Logged before the extra work, so the lines of a nested raise come after this one.
        g_heard.push_back(tag + ".OnDuring");
        // Calling an empty std::function throws std::bad_function_call, and an Ear starts without
        // one.
        if (during) during();
    }
    // The value follows the name with no separator: OnCount(2) on the tag "stays" leaves
    // "stays.OnCount2".
    void OnCount(int v) { g_heard.push_back(tag + ".OnCount" + std::to_string(v)); }
    void OnOtherCount(int v) { g_heard.push_back(tag + ".OnOtherCount" + std::to_string(v)); }
    void OnPair(int v, std::string s) { g_heard.push_back(tag + ".OnPair" + std::to_string(v) + s); }
};

void FreePing() { g_heard.push_back("free.OnPing"); }
void FreeCount(int v) { g_heard.push_back("free.OnCount" + std::to_string(v)); }

class EventBusTest : public EngineTest {
protected:
    EventBusTest() { g_heard.clear(); }

    // The returned pointer owns nothing: a test ends an Ear by destroying its gameObject().
    Ear* MakeEar(const std::string& tag, engine::Transform* parent = nullptr) {
        auto* e = engine::GameObject::Create(tag, parent)->AddComponent<Ear>();
        e->tag = tag;
        return e;
    }
    // Swapping with an empty local vector returns the log and clears it in one step.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(g_heard);
        return out;
    }
};

// One operation on a handler list, written once and played on a payload-less and a payload event.
struct Op {
    enum Kind { Add, Remove } kind;
    int ear;       // index of the target; -1 for the free function
    // Ignored when ear is -1, as the free function has no second variant.
    bool other;    // the second member function of the same target
};

struct ListCase {
    const char* name;
    std::vector<Op> ops;
    std::vector<std::string> heard;  // with "X" standing for Ping / Count1
};

// A case plays its operations on a Ping and a Count in step and is judged by one raise of each.
// For example, add a, add b, add a, remove a must leave a, b: the removal takes the later copy of
// a, where taking the first would leave b, a.
TEST_F(EventBusTest, HandlerListRulesHoldForEveryVariant) {
    const std::vector<ListCase> cases = {
        {"in the order added", {{Op::Add, 0, false}, {Op::Add, 1, false}, {Op::Add, -1, false}},
         {"a.OnX", "b.OnX", "free.OnX"}},
        {"added twice runs twice", {{Op::Add, 0, false}, {Op::Add, 0, false}}, {"a.OnX", "a.OnX"}},
        {"one removal leaves one copy", {{Op::Add, 0, false}, {Op::Add, 0, false}, {Op::Remove, 0, false}},
         {"a.OnX"}},
        {"a removal takes the last equal handler",
         {{Op::Add, 0, false}, {Op::Add, 1, false}, {Op::Add, 0, false}, {Op::Remove, 0, false}},
         {"a.OnX", "b.OnX"}},
        {"removing what is not there changes nothing",
         {{Op::Add, 0, false}, {Op::Remove, 1, false}, {Op::Remove, 0, true}, {Op::Remove, -1, false}},
         {"a.OnX"}},
        {"the same target with another member is another handler",
         {{Op::Add, 0, false}, {Op::Add, 0, true}, {Op::Remove, 0, false}}, {"a.OnOtherX"}},
        {"free functions compare by function",
         {{Op::Add, -1, false}, {Op::Add, 0, false}, {Op::Add, -1, false}, {Op::Remove, -1, false}},
         {"free.OnX", "a.OnX"}},
    };
    Ear* ears[] = {MakeEar("a"), MakeEar("b")};

    for (const ListCase& c : cases) {
        // New events for each case, so no handler carries over; the two Ears are shared by the
        // cases.
        Ping ping;
        Count count;
        for (const Op& op : c.ops) {
            if (op.ear < 0) {
                if (op.kind == Op::Add) {
                    ping.AddListener(&FreePing);
                    count.AddListener(&FreeCount);
                } else {
                    ping.RemoveListener(&FreePing);
                    count.RemoveListener(&FreeCount);
                }
                // Leaves before the member path, where ears[-1] would be out of bounds.
                continue;
            }
            Ear* e = ears[op.ear];
            auto pm = op.other ? &Ear::OnOther : &Ear::OnPing;
            auto cm = op.other ? &Ear::OnOtherCount : &Ear::OnCount;
            if (op.kind == Op::Add) {
                ping.AddListener(e, pm);
                count.AddListener(e, cm);
            } else {
                ping.RemoveListener(e, pm);
                count.RemoveListener(e, cm);
            }
        }
        std::vector<std::string> wantPing, wantCount;
        for (const std::string& h : c.heard) {
            std::string p = h, n = h;
            // An expected string needs an X: without one, find gives npos and replace throws
            // std::out_of_range.
            p.replace(p.find('X'), 1, "Ping");
            n.replace(n.find('X'), 1, "Count1");
            // "a.OnOtherX" turns into "a.OnOtherPing", but the payload-less second handler logs
            // plain "OnOther", so this name is mapped back. The payload form needs no such step,
            // as "a.OnOtherCount1" is what is logged. Just a's tag is matched, so a case expecting
            // b's second handler would need its own mapping.
            wantPing.push_back(p == "a.OnOtherPing" ? "a.OnOther" : p);
            wantCount.push_back(n);
        }
        ping.Execute();
        EXPECT_EQ(Take(), wantPing) << c.name << " (no payload)";
        count.Execute(1);
        EXPECT_EQ(Take(), wantCount) << c.name << " (payload)";
    }
}

TEST_F(EventBusTest, ARaiseRunsTheListAsItStoodWhenItBegan) {
    Ping ping;
    Ear* a = MakeEar("a");
    Ear* b = MakeEar("b");
    Ear* c = MakeEar("c");
    // a removes c and adds b's other handler; both changes wait for the next raise.
    a->during = [&] {
        ping.RemoveListener(c, &Ear::OnPing);
        ping.AddListener(b, &Ear::OnOther);
    };
    ping.AddListener(a, &Ear::OnDuring);
    ping.AddListener(c, &Ear::OnPing);
    ping.Execute();
    // c was removed before its turn came and still runs this once.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDuring", "c.OnPing"}));
    // Clears the hook so that the second raise shows the changed list without changing it again,
    // which would add b's handler a second time.
    a->during = nullptr;
    ping.Execute();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDuring", "b.OnOther"}));
}

TEST_F(EventBusTest, AHandlerMayRaiseTheSameEventAgain) {
    Ping ping;
    Ear* a = MakeEar("a");
    Ear* b = MakeEar("b");
    int depth = 0;
    a->during = [&] {
        // The counter goes up before the nested raise, so the inner OnDuring sees 1 and the
        // recursion stops at two levels.
        if (depth++ == 0) ping.Execute();  // the inner raise finishes before the outer goes on
    };
    ping.AddListener(a, &Ear::OnDuring);
    ping.AddListener(b, &Ear::OnPing);
    ping.Execute();
    // In order: outer a, inner a, inner b, outer b.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDuring", "a.OnDuring", "b.OnPing", "b.OnPing"}));
}

TEST_F(EventBusTest, HandlersOfDestroyedTargetsAreNeverCalled) {
    Ping ping;
    Count count;
    Pair pair;
    Ear* gone = MakeEar("gone");
    Ear* stays = MakeEar("stays");
    // The doomed target is added first to all three events, so a call into it would show up ahead
    // of the survivor's line.
    for (Ear* e : {gone, stays}) {
        ping.AddListener(e, &Ear::OnPing);
        count.AddListener(e, &Ear::OnCount);
        pair.AddListener(e, &Ear::OnPair);
    }
    // Destroyed without taking its handlers out, and its memory freed at the end of the frame.
    engine::Destroy(gone->gameObject());
    Step();
    ping.Execute();
    count.Execute(2);
    pair.Execute(3, "x");
    EXPECT_EQ(Take(), (std::vector<std::string>{"stays.OnPing", "stays.OnCount2", "stays.OnPair3x"}));
    // The dead handler must leave the count too, not merely be skipped. The counts are read after
    // the raises, so the test leaves open whether it goes at the destruction or during the raise.
    EXPECT_EQ(ping.ListenerCount(), 1u);
    EXPECT_EQ(count.ListenerCount(), 1u);
    EXPECT_EQ(pair.ListenerCount(), 1u);
}

TEST_F(EventBusTest, ATargetDestroyedByAnEarlierHandlerIsSkippedInTheSameRaise) {
    Ping ping;
    Ear* killer = MakeEar("killer");
    Ear* victim = MakeEar("victim");
    Ear* after = MakeEar("after");
    // No Step runs between this destruction and victim's turn, so being destroyed must be enough
    // to skip the handler, even though the raise has already begun with victim in its list.
    killer->during = [victim] { engine::Destroy(victim->gameObject()); };
    ping.AddListener(killer, &Ear::OnDuring);
    ping.AddListener(victim, &Ear::OnPing);
    ping.AddListener(after, &Ear::OnPing);
    ping.Execute();
    EXPECT_EQ(Take(), (std::vector<std::string>{"killer.OnDuring", "after.OnPing"}));
    EXPECT_EQ(ping.ListenerCount(), 2u);
}

// Payload-less listeners recorded with a subscriber object.
TEST_F(EventBusTest, SubscribersThatLeaveTheActiveHierarchyLoseTheirHandlerForGood) {
    Ping ping;
    engine::GameObject* parent = engine::GameObject::Create("parent");
    Ear* child = MakeEar("child", parent->transform());
    Ear* other = MakeEar("other");
    ping.AddListener(child, &Ear::OnPing, child->gameObject());
    ping.AddListener(other, &Ear::OnPing, other->gameObject());

    parent->SetActive(false);  // the subscriber is inactive through its parent
    // The pruning happens in this raise, not in SetActive: Execute finds the subscriber out of the
    // active hierarchy and removes its record and handler. Had the parent been switched back on
    // before a raise, child would have kept both.
    ping.Execute();
    EXPECT_EQ(Take(), (std::vector<std::string>{"other.OnPing"}));

    parent->SetActive(true);
    ping.Execute();
    EXPECT_EQ(Take(), (std::vector<std::string>{"other.OnPing"}));

    // The record is gone too: the object may subscribe again.
    ping.AddListener(child, &Ear::OnOther, child->gameObject());
    ping.Execute();
    // child comes last because subscribing again puts its handler at the end.
    EXPECT_EQ(Take(), (std::vector<std::string>{"other.OnPing", "child.OnOther"}));
}

TEST_F(EventBusTest, ASubscriberHoldsOneHandler) {
    struct SubscriberCase {
        const char* name;
        // Receives the event, the target Ear and a subscriber that is not the Ear's own object, so
        // target and subscriber cannot be mixed up.
        std::function<void(Ping&, Ear*, engine::GameObject*)> ops;
        std::vector<std::string> heard;
    };
    const std::vector<SubscriberCase> cases = {
        {"a second handler with a recorded subscriber adds nothing",
         [](Ping& p, Ear* e, engine::GameObject* s) {
             p.AddListener(e, &Ear::OnPing, s);
             // The line above recorded s, so this call must be ignored and the first handler kept,
             // not replaced.
             p.AddListener(e, &Ear::OnOther, s);
         },
         {"e.OnPing"}},
        {"removing with an unrecorded subscriber removes nothing, even a listed handler",
         [](Ping& p, Ear* e, engine::GameObject* s) {
             p.AddListener(e, &Ear::OnPing);
             // s is live but has no record, the one situation in which Forget returns false, so
             // the handler stays although it is in the list.
             p.RemoveListener(e, &Ear::OnPing, s);
         },
         {"e.OnPing"}},
        {"removing with the recorded subscriber removes the handler given",
         [](Ping& p, Ear* e, engine::GameObject* s) {
             p.AddListener(e, &Ear::OnPing, s);
             p.AddListener(e, &Ear::OnOther);
             // The record was made with OnPing, yet OnOther goes: the handler argument decides
             // what is removed, not the record.
             p.RemoveListener(e, &Ear::OnOther, s);
         },
         {"e.OnPing"}},
        {"without a subscriber the same handler may stand twice",
         [](Ping& p, Ear* e, engine::GameObject* s) {
             p.AddListener(e, &Ear::OnPing, s);
             // The limit binds a subscriber, not a handler, so an equal handler goes in beside the
             // first.
             p.AddListener(e, &Ear::OnPing);
         },
         {"e.OnPing", "e.OnPing"}},
    };
    for (const SubscriberCase& c : cases) {
        Ping ping;
        Ear* e = MakeEar("e");
        engine::GameObject* subscriber = engine::GameObject::Create("subscriber");
        c.ops(ping, e, subscriber);
        ping.Execute();
        EXPECT_EQ(Take(), c.heard) << c.name;
    }
}

TEST_F(EventBusTest, ADestroyedSubscriberCountsAsNone) {
    Ping ping;
    Ear* e = MakeEar("e");
    engine::GameObject* subscriber = engine::GameObject::Create("subscriber");
    engine::Destroy(subscriber);
    // Record returns true for a subscriber that is not live and stores nothing. No Step runs in
    // this test, so the destroyed object's memory has not been freed when the pointer is used.
    ping.AddListener(e, &Ear::OnPing, subscriber);
    ping.AddListener(e, &Ear::OnOther, subscriber);  // no record, so no one-handler limit
    ping.Execute();
    EXPECT_EQ(Take(), (std::vector<std::string>{"e.OnPing", "e.OnOther"}));
    // Forget also returns true for a dead subscriber, so the removal works as if none had been
    // given.
    ping.RemoveListener(e, &Ear::OnPing, subscriber);
    ping.Execute();
    EXPECT_EQ(Take(), (std::vector<std::string>{"e.OnOther"}));
}

TEST_F(EventBusTest, ASubscriberDestroyedAfterItsTargetPrunesNothingElse) {
    // The recorded handler's target dies first; when the subscriber goes, another object's
    // handler with the same member must stay, even when the new object took the freed memory
    // (which the allocator usually hands back for an object of the same size).
    Ping ping;
    Ear* first = MakeEar("first");
    engine::GameObject* subscriber = engine::GameObject::Create("subscriber");
    ping.AddListener(first, &Ear::OnPing, subscriber);
    engine::Destroy(first->gameObject());
    Step();
    // Created after the Step, so it can land on first's old address. A removal that compared bare
    // addresses would then take second's handler for first's.
    Ear* second = MakeEar("second");
    ping.AddListener(second, &Ear::OnPing);
    engine::Destroy(subscriber);
    // This raise finds the subscriber dead and runs the removal kept in its record, which must
    // match nothing now.
    ping.Execute();
    EXPECT_EQ(Take(), (std::vector<std::string>{"second.OnPing"}));
}

TEST_F(EventBusTest, GetGivesOneInstancePerClassForTheWholeRun) {
    // Classes used by this test alone, so their instances in the hub start without listeners and
    // other tests' events are left untouched.
    class BusOnlyPing : public AEvent<> {};
    class BusOnlyCount : public AEvent<int> {};
    BusOnlyPing& first = Brindle::EventManager::Get<BusOnlyPing>();
    BusOnlyPing& second = Brindle::EventManager::Get<BusOnlyPing>();
    EXPECT_EQ(&first, &second);
    // The free Get remembers the address in a static while the hub's Get searches its table; both
    // must lead to the same object.
    EXPECT_EQ(&Brindle::EventManager::Hub().Get<BusOnlyPing>(), &first);
    // The pointers have unrelated class types, so they are compared as void*.
    EXPECT_NE(static_cast<void*>(&Brindle::EventManager::Get<BusOnlyCount>()), static_cast<void*>(&first));

    Ear* e = MakeEar("e");
    first.AddListener(e, &Ear::OnPing);
    second.Execute();
    EXPECT_EQ(Take(), (std::vector<std::string>{"e.OnPing"}));
    // Added through one reference and removed through the other. This also leaves the hub's
    // instance, which outlives the test, with an empty list.
    second.RemoveListener(e, &Ear::OnPing);
    first.Execute();
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventBusTest, PayloadAndPayloadLessListsNeverCross) {
    Count count;
    Ear* e = MakeEar("e");
    // A payload event is an AEvent<> as well. Through this reference AddListener and Execute are
    // the payload-less ones, which work on a list of their own.
    AEvent<>& base = count;
    base.AddListener(e, &Ear::OnPing);
    count.AddListener(e, &Ear::OnCount);
    count.Execute(7);
    EXPECT_EQ(Take(), (std::vector<std::string>{"e.OnCount7"}));
    base.Execute();
    EXPECT_EQ(Take(), (std::vector<std::string>{"e.OnPing"}));
}

}  // namespace
