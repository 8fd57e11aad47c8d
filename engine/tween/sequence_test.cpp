// Sequences: where each piece lands on the time line, and what runs when.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/testing/tween_fixture.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

using testing::TweenProbe;
using testing::TweenTest;

// One step of a recipe: which operation, on a tween (or callback) named `name`.
struct Op {
    // Build turns each kind into one Sequence call: Interval becomes AppendInterval, PrependGap
    // becomes PrependInterval, Callback becomes AppendCallback and CallbackAt becomes
    // InsertCallback. The other four keep their names.
    enum Kind { Append, Join, Insert, Prepend, Interval, PrependGap, Callback, CallbackAt } kind;
    std::string name;
    // For an inserted tween this is its duration too; its place on the line comes from `at`.
    float seconds = 0.0f;  // duration, interval, or Insert's time
    float delay = 0.0f;
    int loops = 1;
    float at = 0.0f;  // Insert and CallbackAt
};

// A bound left at -1 means its callback did not run, so a piece that started but did not complete
// cannot match its expected span. The comparison is exact, without a tolerance.
struct Span {
    float start = -1.0f;
    float end = -1.0f;
    friend bool operator==(const Span&, const Span&) = default;
};

// Times count from the start of the sequence, not of the test. `length` is checked twice, against
// Duration() and against the moment of completion.
struct Recipe {
    const char* description;
    std::vector<Op> ops;
    std::map<std::string, Span> expected;  // callbacks: start and end both at their time
    float length;
};

class SequenceTimeline : public TweenTest {
protected:
    // Builds the recipe's sequence; every tween and callback writes its times into `spans`.
    Sequence Build(const std::vector<Op>& ops, std::map<std::string, Span>& spans, TweenProbe* p) {
        // Pieces go in strictly in list order, because Join, Prepend and the appending calls
        // depend on what was added before them. The callbacks write into `spans` by reference, so
        // the map must outlive the run.
        Sequence s = Sequence::Create();
        for (const Op& op : ops) {
            // Gaps have no callback to report from, so they leave no entry in `spans` and show
            // only through the times of their neighbours.
            if (op.kind == Op::Interval) {
                s.AppendInterval(op.seconds);
                continue;
            }
            if (op.kind == Op::PrependGap) {
                s.PrependInterval(op.seconds);
                continue;
            }
            if (op.kind == Op::Callback || op.kind == Op::CallbackAt) {
                // A callback takes no time, so both ends of its span get the same moment. The name
                // is copied into the closure, which leaves it independent of the recipe.
                auto mark = [&spans, name = op.name] { spans[name] = {Now(), Now()}; };
                if (op.kind == Op::Callback) s.AppendCallback(mark, p);
                else s.InsertCallback(op.at, mark, p);
                continue;
            }
            // Delay and loops are set before the tween is handed over, since the sequence places
            // its pieces by whole length: a delay of 0.0625 plus two loops of 0.125 takes 0.3125.
            Tween t = p->TweenValue(1.0f, op.seconds).SetDelay(op.delay).SetLoops(op.loops);
            // The start is reported after the delay and the end after the last loop, so a tween of
            // 0.25 delayed by 0.125 records 0.125 to 0.375.
            t.OnStart([&spans, name = op.name] { spans[name].start = Now(); }, p)
                .OnComplete([&spans, name = op.name] { spans[name].end = Now(); }, p);
            switch (op.kind) {
                case Op::Append: s.Append(t); break;
                case Op::Join: s.Join(t); break;
                case Op::Insert: s.Insert(op.at, t); break;
                case Op::Prepend: s.Prepend(t); break;
                // The remaining kinds have already left the loop body through `continue`.
                default: break;
            }
        }
        return s;
    }
};

TEST_F(SequenceTimeline, RecipesPlaceEveryPiece) {
    // The times are multiples of 1/64 s, so they fall on frames and are exact as floats. In the
    // last recipe C first lies at 0.75 to 1.0, after the interval and its own delay; prepending F
    // then moves it to 1.0 to 1.25. cb0 is inserted after that move and so stays at 0.0625, while
    // D joins the callback cb1 and starts when it runs.
    const Recipe recipes[] = {
        {"append runs one after another",
         {{Op::Append, "a", 0.25f}, {Op::Append, "b", 0.5f}},
         {{"a", {0.0f, 0.25f}}, {"b", {0.25f, 0.75f}}},
         0.75f},
        {"join starts with the last one added",
         {{Op::Append, "a", 0.25f}, {Op::Append, "b", 0.25f}, {Op::Join, "c", 0.5f}},
         {{"a", {0.0f, 0.25f}}, {"b", {0.25f, 0.5f}}, {"c", {0.25f, 0.75f}}},
         0.75f},
        {"a join after an interval starts with the interval",
         {{Op::Append, "a", 0.25f}, {Op::Interval, "", 0.25f}, {Op::Join, "b", 0.125f}},
         {{"a", {0.0f, 0.25f}}, {"b", {0.25f, 0.375f}}},
         0.5f},
        {"insert places at a time and can stretch the line",
         {{Op::Append, "a", 0.25f}, {Op::Insert, "b", 0.25f, 0.0f, 1, 0.5f}},
         {{"a", {0.0f, 0.25f}}, {"b", {0.5f, 0.75f}}},
         0.75f},
        {"prepend moves everything back by its whole length, delay and loops included",
         {{Op::Append, "a", 0.25f}, {Op::Prepend, "b", 0.125f, 0.0625f, 2}},
         {{"b", {0.0625f, 0.3125f}}, {"a", {0.3125f, 0.5625f}}},
         0.5625f},
        {"a delay inside a sequence takes its place on the line",
         {{Op::Append, "a", 0.25f, 0.125f}, {Op::Callback, "after"}},
         {{"a", {0.125f, 0.375f}}, {"after", {0.375f, 0.375f}}},
         0.375f},
        {"callbacks at the start, between pieces and at the end",
         {{Op::CallbackAt, "first", 0.0f, 0.0f, 1, 0.0f},
          {Op::Append, "a", 0.25f},
          {Op::Callback, "middle"},
          {Op::PrependGap, "", 0.125f},
          {Op::Append, "b", 0.25f},
          {Op::Callback, "last"}},
         {{"first", {0.125f, 0.125f}},
          {"a", {0.125f, 0.375f}},
          {"middle", {0.375f, 0.375f}},
          {"b", {0.375f, 0.625f}},
          {"last", {0.625f, 0.625f}}},
         0.625f},
        {"everything together",
         {{Op::Append, "A", 0.25f},
          {Op::Join, "B", 0.5f},
          {Op::Interval, "", 0.125f},
          {Op::Append, "C", 0.25f, 0.125f},
          {Op::Callback, "cb1"},
          {Op::Join, "D", 0.125f},
          {Op::Insert, "E", 0.25f, 0.0f, 1, 0.25f},
          {Op::Prepend, "F", 0.25f},
          {Op::CallbackAt, "cb0", 0.0f, 0.0f, 1, 0.0625f}},
         {{"F", {0.0f, 0.25f}},
          {"cb0", {0.0625f, 0.0625f}},
          {"A", {0.25f, 0.5f}},
          {"B", {0.25f, 0.75f}},
          {"E", {0.5f, 0.75f}},
          {"C", {1.0f, 1.25f}},
          {"cb1", {1.25f, 1.25f}},
          {"D", {1.25f, 1.375f}}},
         1.375f},
    };
    for (const Recipe& r : recipes) {
        SCOPED_TRACE(r.description);
        TweenProbe* p = GameObject::Create("host")->AddComponent<TweenProbe>();
        std::map<std::string, Span> spans;
        // The recipes share one engine clock that keeps running, so times are recorded as they
        // stand and made relative to t0 before the comparison.
        const float t0 = Now();
        Sequence s = Build(r.ops, spans, p);
        EXPECT_FLOAT_EQ(s.Duration(), r.length);
        Step(1, 0.0f);  // a frame of no time: what sits at 0 begins at t0
        bool completed = false;
        float completedAt = -1.0f;
        s.OnComplete(
            [&] {
                completed = true;
                completedAt = Now();
            },
            p);
        // The extra 0.25 s, 16 frames, makes sure that the end is passed and leaves room for a
        // late callback to show up.
        Advance(r.length + 0.25f);
        ASSERT_TRUE(completed);
        EXPECT_FLOAT_EQ(completedAt - t0, r.length);
        for (auto& [name, span] : spans) {
            span.start -= t0;
            span.end -= t0;
        }
        // Comparing whole maps also catches a piece that did not report, or one that reported
        // under an unexpected name.
        EXPECT_EQ(spans, r.expected);
    }
}

// One frame may pass many pieces: each callback still runs once, in time order.
TEST_F(SequenceTimeline, OneLongFrameRunsEachCallbackOnceInOrder) {
    TweenProbe* p = GameObject::Create("host")->AddComponent<TweenProbe>();
    GameObject* mover = GameObject::Create("mover");
    std::vector<std::string> order;
    // Builds callbacks that append a label to `order`. Capturing the bare pointer is enough
    // because the labels are string literals.
    auto mark = [&order](const char* what) { return [&order, what] { order.push_back(what); }; };
    Sequence s = Sequence::Create();
    // On the line c0 sits at 0, the first move ends at 0.02 with c1, the second ends at 0.04 with
    // c2, and the gap puts c3 at 0.06. The whole line fits inside one frame of 0.1 s.
    s.AppendCallback(mark("c0"), p)
        .Append(Tween::MoveX(mover->transform(), 1.0f, 0.02f).OnComplete(mark("move1"), p))
        .AppendCallback(mark("c1"), p)
        .Append(Tween::MoveX(mover->transform(), 2.0f, 0.02f).OnStart(mark("move2 start"), p))
        .AppendCallback(mark("c2"), p)
        .AppendInterval(0.02f)
        .AppendCallback(mark("c3"), p)
        .InsertCallback(0.01f, mark("early"), p)
        .OnComplete(mark("done"), p);
    Step(1, 0.1f);  // the frame loop's longest frame
    // "early" was added last but sits at 0.01, so it must run between c0 and the end of the first
    // move: order follows time, not the order of adding.
    const std::vector<std::string> expected = {"c0", "early", "move1", "c1", "move2 start", "c2", "c3", "done"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(mover->transform()->position().x, 2.0f) << "the second move started from the first one's end";
    // Another half second shows that a finished sequence does not run its callbacks again.
    Step(5, 0.1f);
    EXPECT_EQ(order, expected);
}

TEST_F(SequenceTimeline, CompleteRunsWhatIsLeftOnceInOrder) {
    TweenProbe* p = GameObject::Create("host")->AddComponent<TweenProbe>();
    GameObject* mover = GameObject::Create("mover");
    std::vector<std::string> order;
    Sequence s = Sequence::Create();
    s.AppendCallback([&] { order.push_back("a"); }, p)
        .Append(Tween::MoveY(mover->transform(), 5.0f, 1.0f))
        .AppendCallback([&] { order.push_back("b"); }, p)
        .Append(Tween::MoveX(mover->transform(), 3.0f, 1.0f))
        .AppendCallback([&] { order.push_back("c"); }, p)
        .OnComplete([&] { order.push_back("done"); }, p);
    // Half a second in, "a" has run and the upward move is half done; the sideways move has not
    // begun.
    Advance(0.5f);
    // Passing true finishes the line before ending it: both moves reach their ends, giving (3, 5,
    // 0), and the callbacks not yet run follow in order.
    s.Kill(true);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "done"}));
    EXPECT_EQ(mover->transform()->position(), Vector3(3, 5, 0));
}

TEST_F(SequenceTimeline, KilledMidWayRunsNothingMore) {
    TweenProbe* p = GameObject::Create("host")->AddComponent<TweenProbe>();
    int calls = 0;
    Sequence s = Sequence::Create();
    // The callback reaches the sequence through a reference to the local handle, which lives until
    // the test ends. The later callback adds 100, so if it ran at all the count would stand out
    // from the expected 1.
    s.Append(p->TweenValue(1.0f, 0.5f))
        .AppendCallback([&calls, &s] {
            ++calls;
            s.Kill();  // from inside its own callback
        }, p)
        .Append(p->TweenValue(2.0f, 0.5f))
        .AppendCallback([&calls] { calls += 100; }, p);
    // Together the steps cover 1.1 s, past the full line of 1.0 s, so the second tween would have
    // had time to finish had the kill not stopped it. The value therefore stays at the 1 reached
    // by the first tween.
    Step(1, 0.1f);
    Advance(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p->value, 1.0f);
}

TEST_F(SequenceTimeline, LoopsReplayTheLine) {
    GameObject* go = GameObject::Create("mover");
    TweenProbe* p = go->AddComponent<TweenProbe>();
    std::vector<std::string> order;
    // Resets the position and the journal, so both loop types start from the same state. The
    // sequence is 0.5 s long per loop and 1.5 s in total.
    auto build = [&](LoopType type) {
        go->transform()->SetPosition(Vector3::zero());
        order.clear();
        Sequence s = Sequence::Create();
        s.AppendCallback([&] { order.push_back("start"); }, p)
            .Append(Tween::MoveX(go->transform(), 1.0f, 0.25f).SetEase(Ease::Linear))
            .AppendCallback([&] { order.push_back("mid"); }, p)
            .Append(Tween::MoveX(go->transform(), 2.0f, 0.25f).SetEase(Ease::Linear))
            .SetLoops(3, type)
            .OnStepComplete([&] { order.push_back("loop"); }, p);
        return s;
    };

    build(LoopType::Restart);
    // One loop of 0.5 s plus 0.125 s, which is half of the first move, so a restarted line stands
    // at x = 0.5.
    Advance(0.625f);  // a quarter into the second loop
    EXPECT_FLOAT_EQ(go->transform()->position().x, 0.5f) << "the second loop starts over from 0";
    // Brings the run to 1.625 s, beyond the 1.5 s that three loops take.
    Advance(1.0f);
    EXPECT_EQ(go->transform()->position().x, 2.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "mid", "loop", "start", "mid", "loop", "start", "mid",
                                               "loop"}));

    build(LoopType::Yoyo);
    // The same 0.125 s into the second loop, now counted back from x = 2 along the second move,
    // gives 1.5.
    Advance(0.625f);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 1.5f) << "the second loop plays backwards";
    Advance(1.0f);
    EXPECT_EQ(go->transform()->position().x, 2.0f);
    // The first loop logs start, mid, loop; the second, backwards, logs mid, start, loop; the
    // third logs mid, loop. "start" is not repeated when the third loop sets off, because the
    // second has just run it at the same point.
    EXPECT_EQ(order, (std::vector<std::string>{"start", "mid", "loop", "mid", "start", "loop", "mid", "loop"}))
        << "backwards the callbacks run in reverse; the turning points run once";
}

// A spin that goes on from where each loop ended: 2.5 loops of a full turn.
TEST_F(SequenceTimeline, IncrementalLoopsGoOnFromTheLastEnd) {
    GameObject* go = GameObject::Create("spinner");
    Sequence s = Sequence::Create();
    s.Append(Tween::Rotate(go->transform(), {0, 360, 0}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Incremental);
    float total = 0.0f;  // turned so far, summed frame by frame
    float last = 0.0f;
    // 160 frames of 1/64 s make 2.5 s, which is 2.5 loops of 360 degrees, or 900 in total.
    for (int i = 0; i < 160; ++i) {
        Step(1, kFrame);
        const float now = go->transform()->eulerAngles().y;
        // The yaw wraps round after a full turn, so the turning is summed from differences between
        // frames. A frame turns 360 / 64 = 5.625 degrees, far below the half turn at which the
        // direction would become unclear.
        total += Mathf::DeltaAngle(last, now);
        last = now;
    }
    EXPECT_NEAR(total, 900.0f, 1e-2f);
    // 900 degrees are two full turns and 180 more, which is the angle left to read.
    EXPECT_NEAR(go->transform()->eulerAngles().y, 180.0f, 1e-2f);
    // With -1 loops there is no end to reach, so the sequence is still active.
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(SequenceTimeline, ItsEasePacesTheWholeLine) {
    TweenProbe* p = GameObject::Create("host")->AddComponent<TweenProbe>();
    Sequence s = Sequence::Create();
    s.Append(p->TweenValue(1.0f, 0.5f)).Append(p->TweenValue(2.0f, 0.5f)).SetEase(Ease::InQuad);
    // Half the time squared by InQuad is a quarter of the line, or 0.25 s, which is the middle of
    // the first linear tween and so a value of 0.5.
    Advance(0.5f);
    EXPECT_FLOAT_EQ(p->value, 0.5f) << "a quarter of the line at half the time";
    Advance(0.5f);
    EXPECT_EQ(p->value, 2.0f);
}

TEST_F(SequenceTimeline, NestedSequencesKeepTheirOwnLine) {
    TweenProbe* p = GameObject::Create("host")->AddComponent<TweenProbe>();
    // Keeps one time per name, so a callback that runs twice leaves its later time.
    std::map<std::string, float> at;
    Sequence inner = Sequence::Create();
    // Two loops of 0.25 s make this piece 0.5 s long. After the outer gap of 0.125 s its callback
    // falls at 0.375 and 0.625, and the outer line ends at 0.625 as well.
    inner.AppendInterval(0.25f).AppendCallback([&] { at["inner"] = Now(); }, p).SetLoops(2);
    Sequence outer = Sequence::Create();
    outer.AppendInterval(0.125f).Append(inner).AppendCallback([&] { at["outer"] = Now(); }, p);
    EXPECT_FLOAT_EQ(outer.Duration(), 0.625f);

    // The inner one belongs to the outer now: it can neither be killed nor changed on its own.
    inner.Kill();
    inner.Append(p->TweenValue(5.0f, 1.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sequence.Append: the sequence is inside another sequence"));

    // The times checked below also show that the Kill above had no effect, since the inner
    // callback still runs to its second loop.
    Advance(1.0f);
    EXPECT_FLOAT_EQ(at["inner"], 0.625f) << "the inner callback ran last in its second loop";
    EXPECT_FLOAT_EQ(at["outer"], 0.625f);
    EXPECT_FALSE(inner.IsActive()) << "it ended with the outer one";
}

TEST_F(SequenceTimeline, RefusesPiecesItCannotPlace) {
    TweenProbe* p = GameObject::Create("host")->AddComponent<TweenProbe>();
    Tween ran = p->TweenValue(1.0f, 1.0f);
    // One frame is enough for the tween to have begun, which is what makes the sequence refuse it
    // later.
    Step();

    Sequence s = Sequence::Create();
    // A refused piece adds no length: after this and the next refusal the line is still empty,
    // which is why Duration() below is just the one accepted tween.
    s.Append(s);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot hold itself"));
    s.Append(ran);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has already run"));
    EXPECT_TRUE(ran.IsPlaying()) << "a refused tween runs on by itself";

    // Endless looping has no length that could be placed on the line, so the tween counts as a
    // single pass of 0.25 s. It is accepted with a warning, while the two pieces above are turned
    // away with an error.
    s.Append(p->TweenValue(1.0f, 0.25f).SetLoops(-1));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "endless tween plays its loop once"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.25f);

    // Running a frame starts the sequence, after which its pieces are fixed. The log is cleared so
    // that the error found next can come only from AppendInterval.
    Step();
    log.Clear();
    s.AppendInterval(1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already started"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.25f);
}

TEST_F(SequenceTimeline, SpeedBasedPiecesAreMeasuredWhenAdded) {
    GameObject* go = GameObject::Create("drone");
    Sequence s = Sequence::Create();
    // With SetSpeedBased the last argument is read as units per second instead of seconds. No
    // frame has run when Duration() is read, so the distances are taken while adding: 4 / 2 + 3 /
    // 1.5 = 4 seconds.
    s.Append(Tween::MoveY(go->transform(), 4.0f, 2.0f).SetSpeedBased())
        .Append(Tween::MoveX(go->transform(), 3.0f, 1.5f).SetSpeedBased());
    EXPECT_FLOAT_EQ(s.Duration(), 4.0f) << "4 units at 2 per second, then 3 at 1.5";
}

}  // namespace
}  // namespace engine
