// The lifetime and control rules of single tweens.
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/tween_fixture.h"
#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

using testing::TweenProbe;
using testing::TweenTest;

// Checks what a single tween does from creation to its end: when it reads its start value, how it
// loops, completes and is killed, and which callbacks run in what order. Probe components hold the
// animated value and a journal of callback names, so a case steps time, acts on a handle, and then
// compares value, counts and handle state. Tweens are stepped after component updates in creation
// order, and those added during a step wait for the next one; several expected numbers rest on
// that. The last two cases run without the shared fixture to cover a missing or finished engine.
class TweenRules : public TweenTest {
protected:
    TweenProbe* MakeProbe(const std::string& name = "probe") {
        return GameObject::Create(name)->AddComponent<TweenProbe>();
    }
    // Binds every callback of `t` to the probe's journal.
    static Tween& Journaled(Tween& t, TweenProbe* p) {
        // The probe is passed as the owner of every callback, so destroying it would silence the
        // journal. To record how a tween ends when its target is destroyed, bind a probe on
        // another object. The update callback is left out because it would add an entry for every
        // frame.
        return t.OnStart(p, &TweenProbe::Started)
            .OnStepComplete(p, &TweenProbe::StepDone)
            .OnComplete(p, &TweenProbe::Completed)
            .OnKill(p, &TweenProbe::Killed);
    }
};

TEST_F(TweenRules, StartValueIsReadWhenTheTweenFirstRunsAfterItsDelay) {
    TweenProbe* p = MakeProbe();
    p->value = 1.0f;
    // Three start values are possible: 1 when made, 4 as the delay begins, 6 as it ends. Only the
    // last gives 8 at half time, since 6 + (10 - 6) / 2 = 8; starting from 4 would give 7.
    Tween t = p->TweenValue(10.0f, 1.0f).SetDelay(0.5f);
    p->value = 4.0f;  // changed after the tween was made
    Advance(0.25f);
    EXPECT_EQ(p->value, 4.0f) << "nothing moves during the delay";
    p->value = 6.0f;  // changed during the delay
    Advance(0.25f);
    EXPECT_EQ(p->value, 6.0f);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(p->value, 8.0f) << "halfway from 6, where it stood when the delay ended";
}

// The comparisons are exact on purpose: a tolerance would hide an end value that was computed by
// interpolation instead of being set.
TEST_F(TweenRules, CompletionSetsTheExactEndValue) {
    // Pairs where start + (end - start) misses the end in float arithmetic.
    struct Case {
        float start, end, duration;
        Ease ease;
    };
    const Case cases[] = {{-3.7f, 0.9f, 0.3f, Ease::Unset},
                          {0.7f, 0.1f, 0.1f, Ease::OutBack},
                          {100.1f, 0.3f, 0.45f, Ease::InOutSine},
                          {0.35f, 0.05f, 0.2f, Ease::OutBounce}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.end));
        TweenProbe* p = MakeProbe();
        p->value = c.start;
        p->TweenValue(c.end, c.duration).SetEase(c.ease);
        // Forty frames of 1/60 s last about 0.67 s, beyond the longest duration of 0.45 s, so
        // every case has ended by the check.
        Step(40, 1.0f / 60.0f);  // frames that do not divide the duration
        EXPECT_EQ(p->value, c.end);
    }
    // A yoyo with an even loop count ends exactly where it began.
    TweenProbe* p = MakeProbe();
    p->value = -3.7f;
    // Two passes of 0.1 s go out and come back, so the exact value due at the end is the start,
    // not 0.9.
    p->TweenValue(0.9f, 0.1f).SetLoops(2, LoopType::Yoyo);
    Step(20, 1.0f / 60.0f);
    EXPECT_EQ(p->value, -3.7f);
}

// How each way of ending a tween leaves its value and callbacks.
TEST_F(TweenRules, KillTable) {
    struct Row {
        const char* name;
        int loops;
        float delay;
        std::function<void(Tween&)> act;
        float expectedValue;  // the value right after the action and after more frames
        int completes;
        int kills;
        bool stillActive;
    };
    // Each tween runs 0 -> 10 over 1 s and is acted on at 0.5 s.
    const Row rows[] = {
        {"Kill(false) leaves the value", 1, 0.0f, [](Tween& t) { t.Kill(false); }, 5.0f, 0, 1, false},
        {"Kill(true) jumps to the end", 1, 0.0f, [](Tween& t) { t.Kill(true); }, 10.0f, 1, 1, false},
        {"Complete jumps to the end", 1, 0.0f, [](Tween& t) { t.Complete(); }, 10.0f, 1, 1, false},
        {"Complete twice completes once", 1, 0.0f,
         [](Tween& t) {
             t.Complete();
             t.Complete();
             t.Kill(true);
         },
         10.0f, 1, 1, false},
        {"Kill(true) during the delay still ends at the end", 1, 2.0f, [](Tween& t) { t.Kill(true); }, 10.0f, 1, 1,
         false},
        {"Kill(false) during the delay never moves it", 1, 2.0f, [](Tween& t) { t.Kill(false); }, 0.0f, 0, 1,
         false},
        {"an endless tween cannot complete", -1, 0.0f, [](Tween& t) { t.Complete(); }, 5.0f, 0, 0, true},
        {"Kill(true) ends an endless tween where it stands", -1, 0.0f, [](Tween& t) { t.Kill(true); }, 5.0f, 0, 1,
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TweenProbe* p = MakeProbe();
        Tween t = p->TweenValue(10.0f, 1.0f).SetLoops(r.loops).SetDelay(r.delay);
        Journaled(t, p);
        Advance(0.5f);
        r.act(t);
        EXPECT_FLOAT_EQ(p->value, r.expectedValue);
        // The endless tween that survives Complete keeps moving, so only ended tweens are checked
        // for standing still over another second.
        if (!r.stillActive) {
            Advance(1.0f);
            EXPECT_FLOAT_EQ(p->value, r.expectedValue) << "a killed tween stays put";
        }
        EXPECT_EQ(p->Count("complete"), r.completes);
        EXPECT_EQ(p->Count("kill"), r.kills);
        EXPECT_EQ(t.IsActive(), r.stillActive);
        if (r.stillActive) t.Kill();
    }
}

TEST_F(TweenRules, KillByTargetLeavesOtherTargetsRunning) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    TweenProbe* pa = a->AddComponent<TweenProbe>();
    Tween::Move(a->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Sequence s = Sequence::Create();
    // Appending makes the scale tween part of the sequence. The kill skips nested tweens and finds
    // the sequence through its targets, so the scale adds one to the count, not two.
    s.Append(Tween::Scale(a->transform(), 3.0f, 1.0f));
    pa->TweenValue(10.0f, 1.0f);  // tied to the probe, not to the transform
    Tween other = Tween::Move(b->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Advance(0.5f);

    EXPECT_EQ(Tween::KillTweensOf(a->transform()), 2) << "the move and the sequence holding the scale";
    Advance(0.25f);
    EXPECT_FLOAT_EQ(a->transform()->position().x, 5.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FLOAT_EQ(pa->value, 7.5f) << "the probe's own tween is not the transform's";
    EXPECT_FLOAT_EQ(b->transform()->position().x, 7.5f);
    EXPECT_TRUE(other.IsPlaying());

    // The probe's tween stands at 7.5; passing true completes it, so the value goes to 10 within
    // the call, before any further frame.
    EXPECT_EQ(Tween::KillTweensOf(pa, true), 1);
    EXPECT_EQ(pa->value, 10.0f);
    Advance(0.25f);
    EXPECT_EQ(b->transform()->position().x, 10.0f);
    // Tweens that have already ended are not counted again, even for a target that had some.
    EXPECT_EQ(Tween::KillTweensOf(a->transform()), 0);
}

// Deactivating the object at 0.25 s must not pause the move. The probe sits on the same inactive
// object, so this covers the callbacks as well as the motion.
TEST_F(TweenRules, KeepsRunningOnAnInactiveTarget) {
    GameObject* go = GameObject::Create("pooled");
    TweenProbe* p = go->AddComponent<TweenProbe>();
    Tween t = Tween::Move(go->transform(), {0, 4, 0}, 1.0f);
    Journaled(t, p);
    Advance(0.25f);
    go->SetActive(false);
    Advance(1.0f);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 4, 0));
    EXPECT_EQ(p->Count("complete"), 1) << "callbacks of inactive owners still run";
}

TEST_F(TweenRules, DiesSilentlyWithADestroyedTarget) {
    GameObject* go = GameObject::Create("doomed");
    TweenProbe* watcher = GameObject::Create("watcher")->AddComponent<TweenProbe>();
    Tween t = Tween::Move(go->transform(), {0, 4, 0}, 1.0f);
    // The watcher lives on another object, so its journal can still record what happens once the
    // target is gone: one kill and no completion.
    Journaled(t, watcher);
    // A value tween reaching into a component of the object: it must not write into freed memory.
    Tween value = go->AddComponent<TweenProbe>()->TweenValue(5.0f, 1.0f);
    Sequence s = Sequence::Create();
    // Only the joined scale targets the doomed object; the first one targets a survivor. The
    // appended callback marks "complete" on the watcher too, so the count of 0 below also shows
    // that the sequence did not run on to its end.
    s.Append(Tween::Scale(GameObject::Create("survivor")->transform(), 2.0f, 0.5f))
        .Join(Tween::Scale(go->transform(), 2.0f, 1.0f))
        .AppendCallback(watcher, &TweenProbe::Completed);
    Advance(0.25f);
    Destroy(go);
    // In all 1.75 s pass, more than any of these tweens needs, so one that wrongly survived would
    // have finished and left a mark in the journal or the error log.
    Advance(1.5f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_FALSE(s.IsActive()) << "a sequence goes with any target inside it";
    EXPECT_EQ(watcher->Count("complete"), 0);
    EXPECT_EQ(watcher->Count("kill"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(RunningTweens(), 0u);
}

// An owner given to a callback guards only that callback: the move has the mover as target and
// still arrives after the owner is destroyed. A delayed call has nothing but its owner to follow,
// so it ends with it.
TEST_F(TweenRules, CallbacksOfADestroyedOwnerAreSkipped) {
    GameObject* mover = GameObject::Create("mover");
    TweenProbe* owner = GameObject::Create("owner")->AddComponent<TweenProbe>();
    int lambdaCalls = 0;
    Tween t = Tween::Move(mover->transform(), {1, 0, 0}, 0.5f)
                  .OnComplete(owner, &TweenProbe::Completed)
                  .OnUpdate([&lambdaCalls] { ++lambdaCalls; }, owner);
    Tween later = Tween::DelayedCall(0.5f, owner, &TweenProbe::Completed);
    Advance(0.25f);
    const int callsBefore = lambdaCalls;
    // Without at least one call before the destroy, the equal counts further down would also hold
    // for a callback that never ran.
    EXPECT_GT(callsBefore, 0);
    Destroy(owner->gameObject());
    Advance(0.5f);
    EXPECT_EQ(mover->transform()->position(), Vector3(1, 0, 0)) << "the tween itself runs on";
    EXPECT_EQ(lambdaCalls, callsBefore);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(later.IsActive()) << "a delayed call goes with its owner";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(TweenRules, CallbacksMayKillTheirOwnTween) {
    TweenProbe* p = MakeProbe();
    Tween t = p->TweenValue(10.0f, 1.0f);
    int updates = 0;
    t.OnUpdate(
         [&] {
             if (++updates == 3) t.Kill();
         },
         p)
        .OnComplete(p, &TweenProbe::Completed);
    Advance(1.0f);
    EXPECT_EQ(updates, 3);
    // The kill comes in the third update, after that frame's value was written, so the value is
    // three frames of a 10-per-second move and stays there for the rest of the second.
    EXPECT_FLOAT_EQ(p->value, 10.0f * 3.0f * kFrame);
    EXPECT_EQ(p->Count("complete"), 0);

    // A loop end that completes its own tween: the end is reached once.
    TweenProbe* q = MakeProbe();
    // Each of the four loops adds 1, so the end is 4. The first loop end calls Kill(true), which
    // goes straight to 4 from inside the tween's own step; the rest of that step must not complete
    // it a second time.
    Tween looped = q->TweenValue(1.0f, 0.25f).SetLoops(4, LoopType::Incremental);
    looped.OnStepComplete([&looped] { looped.Kill(true); }, q).OnComplete(q, &TweenProbe::Completed);
    Advance(1.0f);
    EXPECT_EQ(q->value, 4.0f);
    EXPECT_EQ(q->Count("complete"), 1);

    // A completion that completes again does not recurse.
    TweenProbe* r = MakeProbe();
    Tween again = r->TweenValue(1.0f, 0.25f);
    again.OnComplete(
        [&again, r] {
            r->Mark("complete");
            // Both calls are made while completion is already under way. They must find the end
            // already handled, or the callback would call itself without limit.
            again.Complete();
            again.Kill(true);
        },
        r);
    Advance(0.5f);
    EXPECT_EQ(r->Count("complete"), 1);
}

TEST_F(TweenRules, CallbacksMayKillOrCreateOtherTweens) {
    TweenProbe* p = MakeProbe();
    TweenProbe* later = MakeProbe("later");
    Tween first = p->TweenValue(1.0f, 0.25f);
    Tween second = later->TweenValue(1.0f, 1.0f);  // runs after `first` in each frame
    // Declared out here because the callback fills it in. The callback captures these handles by
    // reference, so they must live as long as the tween can still run it.
    Tween follow;
    first.OnComplete(
        [&] {
            // The manager checks that a tween is alive when its turn comes. `second` is therefore
            // skipped in this very frame and ends one frame short of 0.25.
            second.Kill();
            Tween::KillTweensOf(later);  // already gone: nothing more
            // Starts where `first` ended, on the next frame.
            follow = p->TweenValue(3.0f, 0.25f).OnStart(p, &TweenProbe::Started);
        },
        p);
    Advance(0.25f);
    EXPECT_EQ(p->value, 1.0f);
    EXPECT_EQ(p->Count("start"), 0) << "a tween made in a callback waits for the next frame";
    const float secondAt = later->value;
    EXPECT_FLOAT_EQ(secondAt, 0.25f - kFrame) << "killed before its turn in the frame it was killed";
    // The new tween runs from 1 to 3 in 0.25 s, so after 0.125 s it is at 2. It was added beyond
    // the range the manager was stepping through, which is why its start had not been recorded
    // before this.
    Advance(0.125f);
    EXPECT_EQ(p->Count("start"), 1);
    EXPECT_FLOAT_EQ(p->value, 2.0f) << "halfway from 1, where the first tween left it";
    EXPECT_EQ(later->value, secondAt);
    Advance(0.125f);
    EXPECT_EQ(p->value, 3.0f);
}

TEST_F(TweenRules, TweensRunAfterUpdatesInCreationOrder) {
    class Pusher : public Component {
    public:
        float* target = nullptr;
        // Writes 100 every frame. Were tweens to run before updates, this would overwrite their
        // result and the value would read exactly 100.
        void Update() override { *target = 100.0f; }
    };
    TweenProbe* p = MakeProbe();
    p->gameObject()->AddComponent<Pusher>()->target = &p->value;
    Step();  // the pusher starts
    p->TweenValue(1.0f, 1.0f);
    std::vector<float> seen;  // what a later tween finds when its turn comes
    Tween::To([] { return 0.0f; }, [&](float) { seen.push_back(p->value); }, 1.0f, 1.0f, p);
    Step(1, kFrame);
    // One frame of a 1 s tween from 100 towards 1 covers a kFrame share of the distance of -99.
    EXPECT_FLOAT_EQ(p->value, 100.0f + (1.0f - 100.0f) * kFrame) << "it started from what Update wrote";
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], p->value) << "the earlier tween ran first";
}

// Steps count the passes finished so far, and the value comes from the time left over. At 1.25 s a
// yoyo is a quarter of the way back, so 0.75; at 2.5 s an incremental tween has added two whole
// passes and half of a third, so 2.5. Time past the last loop is dropped: 3.5 s still gives 3.
TEST_F(TweenRules, LoopTable) {
    struct Row {
        LoopType type;
        int loops;
        float at;
        float expected;
        int stepsSoFar;
    };
    // 0 -> 1 over 1 s, linear.
    const Row rows[] = {
        {LoopType::Restart, 3, 1.5f, 0.5f, 1},        {LoopType::Restart, 3, 3.0f, 1.0f, 3},
        {LoopType::Yoyo, 2, 1.25f, 0.75f, 1},         {LoopType::Yoyo, 2, 2.0f, 0.0f, 2},
        {LoopType::Yoyo, 3, 3.0f, 1.0f, 3},           {LoopType::Incremental, 3, 2.5f, 2.5f, 2},
        {LoopType::Incremental, 3, 3.5f, 3.0f, 3},    {LoopType::Restart, -1, 10.25f, 0.25f, 10},
        {LoopType::Incremental, -1, 10.25f, 10.25f, 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(EnumName(r.type)) + " x" + std::to_string(r.loops) + " at " + std::to_string(r.at));
        TweenProbe* p = MakeProbe();
        Tween t = p->TweenValue(1.0f, 1.0f).SetLoops(r.loops, r.type);
        Journaled(t, p);
        Advance(r.at);
        EXPECT_FLOAT_EQ(p->value, r.expected);
        EXPECT_EQ(p->Count("step"), r.stepsSoFar);
        EXPECT_EQ(t.CompletedLoops(), r.stepsSoFar);
        // Each loop lasts 1 s, so the loop count is also the end time in seconds. A negative count
        // is endless and must not complete, however late it is.
        const bool finished = r.loops > 0 && r.at >= static_cast<float>(r.loops);
        EXPECT_EQ(p->Count("complete"), finished ? 1 : 0);
        // The start callback belongs to the whole tween, not to each loop, so it runs once even
        // after ten passes.
        EXPECT_EQ(p->Count("start"), 1);
        t.Kill();
    }
}

TEST_F(TweenRules, CallbacksRunInOrder) {
    TweenProbe* p = MakeProbe();
    Tween t = p->TweenValue(1.0f, 2 * kFrame).SetLoops(2).SetDelay(kFrame);
    Journaled(t, p).OnUpdate(p, &TweenProbe::Updated);
    // The tween needs five frames: one in which the delay ends and two for each loop, which gives
    // the five updates. The first "step" comes before the third update, the last one after the
    // fifth. The spare frames show that nothing is journaled after "kill".
    Advance(10 * kFrame);
    // The frame the delay ends shows the start; each loop ends on the frame that reaches it.
    const std::vector<std::string> expected = {"start",  "update", "update", "step",     "update",
                                               "update", "update", "step",   "complete", "kill"};
    EXPECT_EQ(p->journal, expected);
}

TEST_F(TweenRules, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    TweenProbe* scaled = MakeProbe("scaled");
    TweenProbe* unscaled = MakeProbe("unscaled");
    scaled->TweenValue(1.0f, 0.5f);
    unscaled->TweenValue(1.0f, 0.5f).SetIgnoreTimeScale();
    // The unscaled call adds 1 and the scaled one 100, so a single number tells which of them have
    // run: 1 while time stands still, 101 once both have.
    int calls = 0;
    Tween::DelayedCall(0.25f, [&calls] { ++calls; }, unscaled).SetIgnoreTimeScale();
    Tween::DelayedCall(0.25f, [&calls] { calls += 100; }, scaled);
    Time::SetTimeScale(0.0f);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(unscaled->value, 0.5f);
    EXPECT_EQ(scaled->value, 0.0f);
    EXPECT_EQ(calls, 1);
    Advance(0.25f);
    EXPECT_EQ(unscaled->value, 1.0f);
    Time::SetTimeScale(2.0f);
    // At double speed 0.125 s counts as 0.25 s of scaled time. That is half of the 0.5 s tween and
    // just enough for the scaled delayed call.
    Advance(0.125f);
    EXPECT_FLOAT_EQ(scaled->value, 0.5f) << "scaled time runs twice as fast";
    EXPECT_EQ(calls, 101);
}

TEST_F(TweenRules, SpeedBasedDurationFollowsTheDistanceAtStart) {
    GameObject* go = GameObject::Create("walker");
    go->transform()->SetPosition({1, 0, 0});
    Tween t = Tween::Move(go->transform(), {1, 0, 4}, 2.0f).SetSpeedBased().SetEase(Ease::Linear);
    // Moved after the tween was made but before it first runs. Measured at creation the distance
    // would be 4 and the duration 2 s; measured at start it is 6 units at 2 per second, so half
    // time is 1.5 s at z = 1.
    go->transform()->SetPosition({1, 0, -2});  // 6 units away when it starts: 3 s
    Advance(1.5f);
    EXPECT_FLOAT_EQ(go->transform()->position().z, 1.0f);
    EXPECT_FLOAT_EQ(t.Duration(), 3.0f);
    Advance(1.5f);
    EXPECT_EQ(go->transform()->position(), Vector3(1, 0, 4));
    EXPECT_FALSE(t.IsActive());

    // A speed of zero cannot get anywhere: a warning, and the tween ends at once.
    Tween stuck = Tween::Move(go->transform(), {0, 0, 0}, 0.0f).SetSpeedBased();
    Step();
    EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "speed above 0"));
}

TEST_F(TweenRules, HandlesOfEndedOrMissingTweensDoNothing) {
    Tween empty;
    // The setters return the handle even when it holds no tween, so a chain on an empty handle is
    // legal and has no effect.
    empty.SetEase(Ease::OutBack).SetLoops(3).OnComplete([] { FAIL() << "an empty handle runs nothing"; }, nullptr);
    empty.Kill(true);
    empty.Complete();
    EXPECT_FALSE(empty.IsPlaying());

    Tween missing = Tween::Move(nullptr, {1, 1, 1}, 1.0f);
    EXPECT_FALSE(missing.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tween.Move: the target is missing"));

    TweenProbe* p = MakeProbe();
    Tween done = p->TweenValue(1.0f, 0.25f);
    Advance(0.5f);
    ASSERT_FALSE(done.IsActive());
    EXPECT_TRUE(done.IsComplete());
    // A callback bound after the end must not run late, whether through Kill(true), Complete or a
    // further frame. The handle still reports the tween as complete, though it is no longer
    // active.
    done.OnComplete(p, &TweenProbe::Completed).Kill(true);
    done.Complete();
    Advance(0.25f);
    EXPECT_EQ(p->Count("complete"), 0);
    EXPECT_EQ(RunningTweens(), 0u);
}

// Uses no fixture, so no engine exists and there is no manager to hold the tween. The result is an
// empty-acting handle and a logged error, not a crash.
TEST(TweenWithoutEngine, MakesNothingAndSaysSo) {
    testing::LogCapture log;
    float v = 0.0f;
    Tween t = Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f, nullptr);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no running engine"));
}

TEST(TweenHandle, OutlivesItsEngine) {
    Tween t;
    {
        // Declared before the engine, so it is destroyed after it and still captures whatever is
        // logged while the engine shuts down.
        testing::LogCapture quiet;
        Engine e;
        GameObject* go = GameObject::Create("x");
        t = Tween::Move(go->transform(), {1, 0, 0}, 1.0f).OnComplete([] { FAIL() << "engine gone"; }, nullptr);
        // A tenth of the way in, the tween is still running when the engine goes out of scope. The
        // manager's destructor marks it ended without running callbacks, so the completion
        // callback stays silent then and also for the calls made on the handle afterwards.
        e.Step(0.1f);
    }
    EXPECT_FALSE(t.IsActive());
    t.Complete();
    t.Kill(true);
}

}  // namespace
}  // namespace engine
