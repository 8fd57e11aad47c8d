/*
 * Checks the rules an Event keeps for its handler list: call order, duplicates, removal, changes
 * made during a raise, dead targets, owned connections and copies. Listener methods append their
 * tag, a method name and the raised value to the shared log g_calls, which the tests compare with
 * the exact order expected. The Connect test sums into a local instead. Tests that raise again
 * clear the log first.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using testing::EngineTest;

std::vector<std::string> g_calls;

class Listener : public Component {
public:
    std::string tag = "L";
    // Must point at the event being raised before RemoveSelf or AddB runs, as both use it without
    // a check.
    Event<int>* source = nullptr;
    void OnA(int v) { g_calls.push_back(tag + ".A" + std::to_string(v)); }
    void OnB(int v) { g_calls.push_back(tag + ".B" + std::to_string(v)); }
    // Handlers that change the list during a raise.
    void RemoveSelf(int v) {
        g_calls.push_back(tag + ".RemoveSelf" + std::to_string(v));
        source->Remove(this, &Listener::RemoveSelf);
    }
    void AddB(int v) {
        g_calls.push_back(tag + ".AddB" + std::to_string(v));
        source->Add(this, &Listener::OnB);
    }
    void DestroyOther(int v) {
        g_calls.push_back(tag + ".DestroyOther" + std::to_string(v));
        Destroy(victim);
    }
    GameObject* victim = nullptr;
};

void FreeHandler(int v) { g_calls.push_back("free" + std::to_string(v)); }

Listener* MakeListener(const std::string& tag) {
    auto* l = GameObject::Create(tag)->AddComponent<Listener>();
    l->tag = tag;
    return l;
}

class EventTest : public EngineTest {
protected:
    // The log is a global, so entries from an earlier test in the same process would otherwise
    // show up here.
    EventTest() { g_calls.clear(); }
    Event<int> ev;
};

TEST_F(EventTest, HandlerListRules) {
    Listener* a = MakeListener("a");
    Listener* b = MakeListener("b");
    ev.Add(a, &Listener::OnA);
    ev.Add(b, &Listener::OnA);
    ev.Add(a, &Listener::OnA);  // a duplicate runs twice
    ev.Add(&FreeHandler);
    ev.Raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.A1", "b.A1", "a.A1", "free1"}));

    // Removal takes the last equal handler: same target, same member.
    g_calls.clear();
    EXPECT_TRUE(ev.Remove(a, &Listener::OnA));
    EXPECT_FALSE(ev.Remove(a, &Listener::OnB));  // never added
    ev.Add(a, &Listener::OnB);
    ev.Raise(2);
    // The list is now a.OnA, b.OnA, FreeHandler, a.OnB: the first a.OnA kept its place.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.A2", "b.A2", "free2", "a.B2"}));

    g_calls.clear();
    EXPECT_TRUE(ev.Remove(&FreeHandler));
    // The Ref overload unwraps to the pointer one, so it matches a handler added by raw pointer.
    // It takes a's last OnA, so the next Remove finds nothing.
    EXPECT_TRUE(ev.Remove(Ref<Listener>(a), &Listener::OnA));
    EXPECT_FALSE(ev.Remove(a, &Listener::OnA));
    ev.Raise(3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.A3", "a.B3"}));
}

TEST_F(EventTest, ARaiseRunsTheListAsItStoodWhenItBegan) {
    Listener* a = MakeListener("a");
    Listener* b = MakeListener("b");
    a->source = &ev;
    b->source = &ev;
    ev.Add(a, &Listener::RemoveSelf);
    ev.Add(b, &Listener::AddB);
    ev.Add(a, &Listener::OnA);
    ev.Raise(1);
    // The removed handler and the added one do not change this raise.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.RemoveSelf1", "b.AddB1", "a.A1"}));
    g_calls.clear();
    ev.Raise(2);
    // This raise starts with b.AddB, a.OnA, b.OnB. AddB appends a second b.OnB, yet b.B2 is logged
    // once because the snapshot predates it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.AddB2", "a.A2", "b.B2"}));
}

TEST_F(EventTest, HandlersOfDestroyedTargetsAreSkippedAndDropped) {
    Listener* a = MakeListener("a");
    Listener* b = MakeListener("b");
    Listener* c = MakeListener("c");
    a->victim = b->gameObject();
    ev.Add(a, &Listener::DestroyOther);
    ev.Add(b, &Listener::OnA);  // destroyed by the handler before it in the same raise
    ev.Add(c, &Listener::OnA);
    ev.Raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.DestroyOther1", "c.A1"}));
    EXPECT_EQ(ev.Count(), 2u);
    Destroy(c->gameObject());
    Step();  // c's memory is gone now: the event must not call through it
    g_calls.clear();
    // b's game object is already destroyed, and DestroyOther would pass the old pointer to Destroy
    // again.
    a->victim = nullptr;
    ev.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.DestroyOther2"}));
    EXPECT_EQ(ev.Count(), 1u);
}

TEST_F(EventTest, ConnectionsTiedToAnOwnerDieWithIt) {
    Listener* a = MakeListener("a");
    int seen = 0;
    const Connection free = ev.Connect([&seen](int v) { seen += v; });
    const Connection owned = ev.Connect([&seen](int v) { seen += 10 * v; }, a);
    ev.Raise(1);
    EXPECT_EQ(seen, 11);
    Destroy(a->gameObject());
    ev.Raise(1);
    EXPECT_EQ(seen, 12);
    // This must follow the raise: Disconnect matches by id alone, and it is the raise after a's
    // destruction that takes the handler out.
    EXPECT_FALSE(ev.Disconnect(owned));  // already dropped
    EXPECT_TRUE(ev.Disconnect(free));
    ev.Raise(1);
    EXPECT_EQ(seen, 12);
}

TEST_F(EventTest, CopiesDoNotShareListeners) {
    Listener* a = MakeListener("a");
    ev.Add(a, &Listener::OnA);
    // The copy constructor starts with no handler list, so raising the copy returns at once.
    Event<int> copy = ev;
    copy.Raise(5);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(ev.Count(), 1u);
}

}  // namespace
}  // namespace engine
