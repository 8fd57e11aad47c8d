#include "framework/sequences/game_sequence_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/engine_fixture.h"

namespace {

using engine::LogLevel;

const std::string kStartedNow = "New Sequence Started Immediately!";
const std::string kQueued = "New Sequence Queued!";
const std::string kCompleted = "Current Sequence Completed!";
const std::string kNext = "Next Sequence Started!";

// Everything that happened, log lines and camera work in one order.
std::vector<std::string> g_story;

class StoryLog : public engine::LogSink {
public:
    StoryLog() { engine::Log::AddSink(this); }
    ~StoryLog() override { engine::Log::RemoveSink(this); }
    void Write(const engine::LogEntry& e) override { g_story.push_back(e.message); }
};

// A building that takes the camera for a while and reports when it is done.
class Owner : public engine::Component, public ISequenceable {
public:
    std::string tag = "o";
    bool endAtOnce = false;

    void StartCamera() {
        g_story.push_back("run " + tag);
        if (endAtOnce) End();
    }
    void End() { SequenceCompleteCallback.Raise(); }
};

class SequenceTest : public engine::testing::EngineTest {
protected:
    SequenceTest() {
        g_story.clear();
        EXPECT_FALSE(GameSequenceController::IsRunning());
        EXPECT_EQ(GameSequenceController::QueuedCount(), 0u);
    }

    Owner* MakeOwner(const std::string& tag) {
        auto* o = engine::GameObject::Create(tag)->AddComponent<Owner>();
        o->tag = tag;
        return o;
    }
    static void Add(Owner* o) {
        GameSequenceController::AddNewGameSequence(
            std::make_shared<GameSequence>([o] { o->StartCamera(); }, engine::Ref<ISequenceable>(o)));
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(g_story);
        return out;
    }

    StoryLog story;
};

TEST_F(SequenceTest, SequencesRunOneAtATimeInTheOrderAdded) {
    Owner* a = MakeOwner("a");
    Owner* b = MakeOwner("b");
    Owner* c = MakeOwner("c");
    Add(a);
    Add(b);
    Add(c);
    EXPECT_EQ(Take(), (std::vector<std::string>{kStartedNow, "run a", kQueued, kQueued}));

    // Only the running sequence's owner moves the queue on.
    c->End();
    b->End();
    EXPECT_TRUE(Take().empty());

    a->End();
    EXPECT_EQ(Take(), (std::vector<std::string>{kCompleted, "run b", kNext}));
    b->End();
    EXPECT_EQ(Take(), (std::vector<std::string>{kCompleted, "run c", kNext}));
    c->End();
    EXPECT_EQ(Take(), (std::vector<std::string>{kCompleted}));
    EXPECT_FALSE(GameSequenceController::IsRunning());

    // A finished owner's later report does nothing.
    a->End();
    EXPECT_TRUE(Take().empty());
}

TEST_F(SequenceTest, ASequenceThatEndsInsideItsStartCompletesAtOnce) {
    Owner* a = MakeOwner("a");
    Owner* quick = MakeOwner("quick");
    Owner* c = MakeOwner("c");
    quick->endAtOnce = true;
    Add(a);
    Add(quick);
    Add(c);
    Take();
    a->End();
    // The next one starts inside the quick one's start, before its own start is reported.
    EXPECT_EQ(Take(), (std::vector<std::string>{kCompleted, "run quick", kCompleted, "run c", kNext, kNext}));
    EXPECT_TRUE(GameSequenceController::IsRunning());

    // Alone and idle, a quick sequence leaves the queue idle.
    c->End();
    Take();
    Add(quick);
    EXPECT_EQ(Take(), (std::vector<std::string>{kStartedNow, "run quick", kCompleted}));
    EXPECT_FALSE(GameSequenceController::IsRunning());
}

TEST_F(SequenceTest, ASequenceAddedDuringACompletionWaitsBehindTheQueue) {
    Owner* a = MakeOwner("a");
    Owner* b = MakeOwner("b");
    Owner* late = MakeOwner("late");
    // A second handler on a's report queues more camera work as a's ends.
    struct Requeue : engine::Component {
        Owner* late = nullptr;
        void OnEnd() { Add(late); }
    };
    auto* r = a->gameObject()->AddComponent<Requeue>();
    r->late = late;
    Add(a);
    a->SequenceCompleteCallback.Add(r, &Requeue::OnEnd);
    Add(b);
    Take();
    a->End();
    EXPECT_EQ(Take(), (std::vector<std::string>{kCompleted, "run b", kNext, kQueued}));
    b->End();
    EXPECT_EQ(Take(), (std::vector<std::string>{kCompleted, "run late", kNext}));
}

TEST_F(SequenceTest, OneOwnerMayQueueTwice) {
    Owner* a = MakeOwner("a");
    Add(a);
    Add(a);
    Take();
    a->End();  // the handler is attached again for the second sequence during this report
    EXPECT_EQ(Take(), (std::vector<std::string>{kCompleted, "run a", kNext}));
    a->End();
    EXPECT_EQ(Take(), (std::vector<std::string>{kCompleted}));
}

TEST_F(SequenceTest, ASequenceWithNothingToRunStillWaitsForItsOwner) {
    Owner* a = MakeOwner("a");
    Owner* b = MakeOwner("b");
    GameSequenceController::AddNewGameSequence(std::make_shared<GameSequence>(nullptr, engine::Ref<ISequenceable>(a)));
    Add(b);
    Step(5);
    EXPECT_EQ(Take(), (std::vector<std::string>{kStartedNow, kQueued}));
    a->End();
    EXPECT_EQ(Take(), (std::vector<std::string>{kCompleted, "run b", kNext}));
}

TEST_F(SequenceTest, OwnersThatAreGoneNeverHoldTheQueue) {
    const std::string kOwnerGone = "Current Sequence Owner Destroyed!";
    const std::string kSkipped = "Queued Sequence Skipped, Its Owner Is Gone!";
    Owner* a = MakeOwner("a");
    Owner* b = MakeOwner("b");
    Owner* c = MakeOwner("c");
    Owner* d = MakeOwner("d");
    Add(a);
    Add(b);
    Add(c);
    Take();

    // A waiting owner that goes is skipped when its turn comes.
    engine::Destroy(b->gameObject());
    Step();
    EXPECT_TRUE(Take().empty());
    a->End();
    EXPECT_EQ(Take(), (std::vector<std::string>{kCompleted, kSkipped, "run c", kNext}));

    // The running owner goes: by the end of the frame its sequence counts as completed.
    Add(d);
    Take();
    engine::Destroy(c->gameObject());
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{kOwnerGone, kCompleted, "run d", kNext}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, kOwnerGone));

    // A new sequence does not wait behind a gone owner, even within the frame it went.
    engine::Destroy(d->gameObject());
    Owner* e = MakeOwner("e");
    Add(e);
    EXPECT_EQ(Take(), (std::vector<std::string>{kOwnerGone, kCompleted, kStartedNow, "run e"}));

    // One whose owner is already gone is not taken at all.
    Owner* f = MakeOwner("f");
    engine::Destroy(f->gameObject());
    Add(f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"New Sequence Ignored, Its Owner Is Gone!"}));
    EXPECT_EQ(GameSequenceController::QueuedCount(), 0u);
    e->End();
    EXPECT_EQ(Take(), (std::vector<std::string>{kCompleted}));
}

TEST_F(SequenceTest, ALiveOwnerThatNeverReportsKeepsTheQueueBusy) {
    Owner* a = MakeOwner("a");
    Owner* b = MakeOwner("b");
    Add(a);
    Add(b);
    RunSeconds(10);
    EXPECT_TRUE(GameSequenceController::IsRunning());
    EXPECT_EQ(GameSequenceController::QueuedCount(), 1u);
    EXPECT_EQ(Take(), (std::vector<std::string>{kStartedNow, "run a", kQueued}));
}

}  // namespace

namespace {

// The queue outlives planets but not the engine that ran it: an engine that goes leaves no sequence
// running or waiting behind, and the next engine's first sequence starts at once.
TEST(GameSequenceControllerTeardown, AnEngineThatGoesTakesItsSequencesWithIt) {
    StoryLog story;
    auto first = std::make_unique<engine::Engine>();
    auto owner = [](const std::string& tag) {
        auto* o = engine::GameObject::Create(tag)->AddComponent<Owner>();
        o->tag = tag;
        return o;
    };
    Owner* a = owner("a");
    Owner* b = owner("b");
    for (Owner* o : {a, b})
        GameSequenceController::AddNewGameSequence(
            std::make_shared<GameSequence>([o] { o->StartCamera(); }, engine::Ref<ISequenceable>(o)));
    first->Step(1.0f / 60.0f);
    ASSERT_TRUE(GameSequenceController::IsRunning());
    ASSERT_EQ(GameSequenceController::QueuedCount(), 1u);

    first.reset();
    EXPECT_FALSE(GameSequenceController::IsRunning());
    EXPECT_EQ(GameSequenceController::QueuedCount(), 0u);

    engine::Engine second;
    g_story.clear();
    Owner* c = owner("c");
    GameSequenceController::AddNewGameSequence(
        std::make_shared<GameSequence>([c] { c->StartCamera(); }, engine::Ref<ISequenceable>(c)));
    EXPECT_EQ(g_story, (std::vector<std::string>{kStartedNow, "run c"}));
}

}  // namespace
