/*
 * Drives the scheduler through whole engine frames and checks when routines resume and when their
 * locals die. Small coroutines mark a Host with an event and the frame number, so an expected
 * entry such as "after@4" fixes both order and timing. A Token passed into a coroutine counts the
 * destruction of its frame, which shows that a stopped routine is torn down once. Tests start a
 * routine, advance with Step or RunSeconds, then compare the log, the counter or the scheduler's
 * active count.
 */
#include "engine/routines/routine.h"

#include <gtest/gtest.h>

#include "engine/routines/routine_scheduler.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using testing::EngineTest;

// Counts its own destruction once, however often it is moved.
struct Token {
    std::shared_ptr<int> destroyed;
    explicit Token(std::shared_ptr<int> counter) : destroyed(std::move(counter)) {}
    // Moving empties the source, so the temporaries on the way into the coroutine frame add
    // nothing; the count rises when the frame's own Token dies.
    Token(Token&& o) noexcept : destroyed(std::move(o.destroyed)) {}
    Token(const Token&) = delete;
    ~Token() {
        if (destroyed) ++*destroyed;
    }
};

// Every mark also goes to a journal that outlives the hosts.
std::vector<std::string> g_journal;

class Host : public Component {
public:
    std::vector<std::string> log;
    void Mark(const std::string& s) {
        log.push_back(s + "@" + std::to_string(Time::frameCount()));
        g_journal.push_back(log.back());
    }
};

Routine WaitFrames(Host* h, int n) {
    h->Mark("begin");
    co_await Frames(n);
    h->Mark("after");
}

Routine WaitNext(Host* h) {
    h->Mark("begin");
    co_await NextFrame();
    h->Mark("next");
    co_await NextFrame();
    h->Mark("next");
}

Routine WaitSeconds(Host* h, float s) {
    co_await Seconds(s);
    h->Mark("done");
}

Routine WaitRealtime(Host* h, float s) {
    co_await SecondsRealtime(s);
    h->Mark("done");
}

Routine WaitUntil(Host* h, bool* flag) {
    h->Mark("begin");
    co_await Until([flag] { return *flag; });
    h->Mark("until");
}

// Has no end of its own, so its Token is counted only when something outside destroys the
// coroutine frame.
Routine Forever(Host* h, Token t) {
    (void)t;
    for (;;) {
        co_await NextFrame();
        h->Mark("tick");
    }
}

Routine DestroysItsOwner(Host* h, Token t) {
    (void)t;
    co_await NextFrame();
    Destroy(h->gameObject());
    h->Mark("after-destroy");  // runs: the routine ends at its next wait
    co_await NextFrame();
    h->Mark("never");
}

Routine Child(Host* h, int frames) {
    h->Mark("child-begin");
    co_await Frames(frames);
    h->Mark("child-end");
}

// The first child suspends for two frames and the second for none, which covers both results of
// ChildAwaiter::await_suspend.
Routine Parent(Host* h) {
    h->Mark("parent-begin");
    co_await Child(h, 2);
    h->Mark("parent-after-child");
    co_await Child(h, 0);
    h->Mark("parent-end");
}

Routine FixedWaiter(Host* h) {
    co_await FixedStep();
    h->Mark("fixed");
}

Routine Throws(Host* h) {
    co_await NextFrame();
    h->Mark("throwing");
    throw std::runtime_error("boom");
}

class RoutineTest : public EngineTest {
protected:
    Host* MakeHost() { return GameObject::Create("host")->AddComponent<Host>(); }
};

TEST_F(RoutineTest, FramesAndNextFrame) {
    Host* h = MakeHost();
    Step();  // frame 1
    h->StartRoutine(WaitFrames(h, 3));
    Step(3);
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin@1", "after@4"}));
    h->log.clear();
    // Started in frame 4, its two waits end in 5 and 6; the third step finds nothing to resume.
    h->StartRoutine(WaitNext(h));
    Step(3);
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin@4", "next@5", "next@6"}));
}

struct SecondsCase {
    // Frame lengths in seconds, used in turn and started over when the wait outlasts them.
    std::vector<float> dts;
    float seconds;
    int resumeFrame;  // counted from the frame after the start
};

// The tight case is 0.3 at 0.1 per frame: three floats of 0.1 add up to about 0.3000000045, while
// the float 0.3 is about 0.3000000119. The sum falls short by about 7e-9, which the tolerance of
// about 1e-6 covers, so the routine resumes on the third frame and not the fourth.
TEST_F(RoutineTest, SecondsResumeOnTheFrameThatReachesTheWait) {
    const std::vector<SecondsCase> cases = {
        {{0.0625f}, 0.25f, 4},                // exact in binary, on the boundary
        {{0.1f}, 0.3f, 3},                    // 0.1 is not exact in binary: the boundary still counts
        {{0.1f}, 0.5f, 5},
        {{1.0f / 60.0f}, 1.0f, 60},           // a second at 60 frames per second
        {{1.0f / 30.0f}, 0.5f, 15},
        {{0.02f, 0.05f, 0.03f}, 0.1f, 3},     // uneven frames that sum to the wait
        {{0.1f}, 0.25f, 3},                   // not on a boundary: the first frame past it
        {{0.1f}, 0.0f, 1},                    // zero waits one frame
        {{0.25f}, 0.5f, 5},                   // long frames are clamped to 0.1 s
    };
    for (const SecondsCase& c : cases) {
        Host* h = MakeHost();
        Step();
        h->StartRoutine(WaitSeconds(h, c.seconds));
        const int start = Time::frameCount();
        int frames = 0;
        // The cap turns a wait that never ends into a failed count instead of a hang.
        while (h->log.empty() && frames < 1000) {
            Step(1, c.dts[static_cast<size_t>(frames) % c.dts.size()]);
            ++frames;
        }
        EXPECT_EQ(frames, c.resumeFrame) << "wait " << c.seconds << " from frame " << start;
        Destroy(h->gameObject());
    }
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsOnly) {
    Host* scaled = MakeHost();
    Host* real = MakeHost();
    Step();
    Time::SetTimeScale(0.0f);
    scaled->StartRoutine(WaitSeconds(scaled, 0.5f));
    real->StartRoutine(WaitRealtime(real, 0.5f));
    // Scaled frame time is 0 here, so the scaled wait gains nothing while the real one passes 0.5.
    RunSeconds(2.0f);
    EXPECT_TRUE(scaled->log.empty());
    ASSERT_EQ(real->log.size(), 1u);
    Time::SetTimeScale(1.0f);
    RunSeconds(0.6f);
    EXPECT_EQ(scaled->log.size(), 1u);
}

TEST_F(RoutineTest, UntilIsTestedAtOnceThenEachFrame) {
    Host* h = MakeHost();
    Step();
    bool flag = true;
    h->StartRoutine(WaitUntil(h, &flag));
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin@1", "until@1"}));  // no frame passes
    h->log.clear();
    flag = false;
    // Still frame 1: the flag is false now, so the routine suspends, stays through frames 2 and 3,
    // and resumes in 4 once the flag is true.
    h->StartRoutine(WaitUntil(h, &flag));
    Step(2);
    EXPECT_EQ(h->log.size(), 1u);
    flag = true;
    Step();
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin@1", "until@4"}));
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsTheRoutineAndItsLocalsOnce) {
    auto destroyed = std::make_shared<int>(0);
    Host* h = MakeHost();
    h->StartRoutine(Forever(h, Token(destroyed)));
    Step(2);
    EXPECT_EQ(h->log.size(), 2u);
    EXPECT_EQ(*destroyed, 0);
    Destroy(h->gameObject());
    // Checked before another step: Destroy ends the routine at once, not at the end of the frame.
    EXPECT_EQ(*destroyed, 1);
    EXPECT_EQ(engine().routines().ActiveCount(), 0u);
    Step(3);
    EXPECT_EQ(*destroyed, 1);
}

TEST_F(RoutineTest, DeactivationStopsButDisablingDoesNot) {
    auto destroyed = std::make_shared<int>(0);
    Host* h = MakeHost();
    h->StartRoutine(Forever(h, Token(destroyed)));
    h->SetEnabled(false);
    Step(2);
    EXPECT_EQ(h->log.size(), 2u);  // a disabled component's routine goes on
    h->gameObject()->SetActive(false);
    EXPECT_EQ(*destroyed, 1);
    h->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(h->log.size(), 2u);  // and does not come back
}

TEST_F(RoutineTest, DeactivatingAParentStopsChildRoutines) {
    GameObject* parent = GameObject::Create("parent");
    Host* h = GameObject::Create("child", parent->transform())->AddComponent<Host>();
    auto destroyed = std::make_shared<int>(0);
    h->StartRoutine(Forever(h, Token(destroyed)));
    parent->SetActive(false);
    EXPECT_EQ(*destroyed, 1);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndDoesNothing) {
    auto destroyed = std::make_shared<int>(0);
    Host* h = MakeHost();
    h->gameObject()->SetActive(false);
    const RoutineHandle handle = h->StartRoutine(Forever(h, Token(destroyed)));
    EXPECT_FALSE(handle);
    // The refused routine's frame is released right away, and the Token in it as well.
    EXPECT_EQ(*destroyed, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "game object 'host' is inactive"));
    EXPECT_EQ(engine().routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnerEndsAtItsNextWait) {
    auto destroyed = std::make_shared<int>(0);
    g_journal.clear();
    Host* h = MakeHost();
    h->StartRoutine(DestroysItsOwner(h, Token(destroyed)));
    Step();
    // Read from the journal, because the host and its log are destroyed along the way. Destroy is
    // called inside the running routine, so the scheduler only flags it; the routine goes on to
    // its next co_await, and its frame is destroyed there.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"after-destroy@1"}));
    EXPECT_EQ(*destroyed, 1);
    Step(2);  // h's memory is freed at the end of the frame; nothing touches it
    EXPECT_EQ(engine().routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, StopRoutineAndStopAll) {
    auto destroyed = std::make_shared<int>(0);
    Host* h = MakeHost();
    const RoutineHandle one = h->StartRoutine(Forever(h, Token(destroyed)));
    // Shares the counter with the first routine, so it reads 1 after one stop and 2 after both.
    h->StartRoutine(Forever(h, Token(destroyed)));
    Step();
    h->StopRoutine(one);
    EXPECT_EQ(*destroyed, 1);
    EXPECT_EQ(engine().routines().ActiveCount(h), 1u);
    h->StopAllRoutines();
    EXPECT_EQ(*destroyed, 2);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAsAChild) {
    Host* h = MakeHost();
    Step();
    h->StartRoutine(Parent(h));
    Step(3);
    // The first child waits from frame 1 to 3, and its end resumes the parent within the same
    // pass. The second child ends in its first run, so everything after that is stamped 3 too.
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent-begin@1", "child-begin@1", "child-end@3",
                                                "parent-after-child@3", "child-begin@3", "child-end@3",
                                                "parent-end@3"}));
}

TEST_F(RoutineTest, FixedStepWaitsForTheNextFixedStep) {
    Host* h = MakeHost();
    Step();  // 1/60 s: no fixed step yet
    h->StartRoutine(FixedWaiter(h));
    EXPECT_TRUE(h->log.empty());
    // The start marked 0 completed steps; frame 2 completes the first, and 1 > 0 resumes the
    // routine.
    Step();  // 2/60 s crosses 0.02 s
    EXPECT_EQ(h->log, (std::vector<std::string>{"fixed@2"}));
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    Host* h = MakeHost();
    h->StartRoutine(Throws(h));
    // Polled after the throwing routine in the same pass, so it shows that the pass goes on past
    // the exception.
    h->StartRoutine(WaitFrames(h, 2));
    Step(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(h->log.back(), "after@2");
    EXPECT_EQ(engine().routines().ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine
