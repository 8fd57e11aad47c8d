// Punches, shakes, jumps and paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/testing/scripted_random.h"
#include "engine/testing/tween_fixture.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

using testing::ScriptedRandom;
using testing::TweenTest;

// Starts away from zero on every axis, so an effect that settles on zero instead of its start
// value fails.
class TweenEffects : public TweenTest {
protected:
    const Vector3 kStartPos{1, 2, 3};
    const Quaternion kStartRot = Quaternion::Euler(10, 20, 30);

    Transform* MakeAtRest(const std::string& name = "thing") {
        Transform* t = GameObject::Create(name)->transform();
        t->SetLocalPosition(kStartPos);
        t->SetLocalRotation(kStartRot);
        return t;
    }
};

// Every effect comes back to rest exactly, and never strays further than asked on the way.
TEST_F(TweenEffects, EndAtRestWithinTheirStrength) {
    struct Row {
        const char* name;
        std::function<Tween(Transform*)> make;
        Vector3 bound;       // the largest offset allowed per axis (degrees for rotations)
        bool rotation;       // offsets read as Euler degrees from the start rotation
        Vector3 finalPos;    // where the position ends
    };
    const Vector3 rest = kStartPos;
    // The jump is the one row that ends elsewhere: it may stray by its 4 units of travel on x and
    // its hop height of 2 on y.
    const Row rows[] = {
        {"punch position", [](Transform* t) { return Tween::PunchPosition(t, {0, 1, 0}, 0.5f); }, {0, 1, 0}, false,
         rest},
        {"punch position, yoyo twice",
         [](Transform* t) { return Tween::PunchPosition(t, {0.5f, 0, 0}, 0.3f, 20, 0.5f).SetLoops(2, LoopType::Yoyo); },
         {0.5f, 0, 0}, false, rest},
        {"punch rotation", [](Transform* t) { return Tween::PunchRotation(t, {0, 0, 30}, 0.4f); }, {0, 0, 30}, true,
         rest},
        {"shake position, full", [](Transform* t) { return Tween::ShakePosition(t, 0.5f, Vector3(1, 0, 2)); },
         {1, 0, 2}, false, rest},
        {"shake position, harmonic, no fade",
         [](Transform* t) {
             return Tween::ShakePosition(t, 0.5f, Vector3(1, 1, 1), 25, 120, false, false, ShakeRandomness::Harmonic);
         },
         {1, 1, 1}, false, rest},
        {"shake rotation about z, harmonic",
         [](Transform* t) {
             return Tween::ShakeRotation(t, 1.0f, Vector3(0, 0, 15), 25, 120, true, ShakeRandomness::Harmonic);
         },
         {0, 0, 15}, true, rest},
        {"jump", [](Transform* t) { return Tween::Jump(t, {5, 2, 3}, 2.0f, 3, 0.6f); }, {4, 2, 0}, false,
         {5, 2, 3}},
    };
    ScriptedRandom random(3);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Transform* t = MakeAtRest();
        Tween tween = r.make(t);
        Vector3 worst;
        for (int i = 0; i < 90 && tween.IsActive(); ++i) {
            Step(1, 1.0f / 60.0f);
            Vector3 off = t->localPosition() - kStartPos;
            if (r.rotation) {
                // The rotation since the start; DeltaAngle then folds each angle to its signed
                // distance from 0, so 350 degrees counts as 10 and not as out of bounds.
                const Vector3 e = (Quaternion::Inverse(kStartRot) * t->localRotation()).eulerAngles();
                off = {Mathf::DeltaAngle(0, e.x), Mathf::DeltaAngle(0, e.y), Mathf::DeltaAngle(0, e.z)};
            }
            worst = Vector3::Max(worst, {std::fabs(off.x), std::fabs(off.y), std::fabs(off.z)});
        }
        EXPECT_FALSE(tween.IsActive());
        EXPECT_LE(worst.x, r.bound.x + 1e-3f);
        EXPECT_LE(worst.y, r.bound.y + 1e-3f);
        EXPECT_LE(worst.z, r.bound.z + 1e-3f);
        // Guards against passing by standing still: the largest offsets must make up a vector
        // longer than 0.1.
        EXPECT_GT(worst.sqrMagnitude(), 0.01f) << "it moved";
        const Vector3 p = t->localPosition();
        // Compared exactly: the curves return the start or end value itself at full progress, so
        // not even a rounding error is allowed.
        EXPECT_EQ(p.x, r.finalPos.x);
        EXPECT_EQ(p.y, r.finalPos.y);
        EXPECT_EQ(p.z, r.finalPos.z);
        const Quaternion q = t->localRotation();
        // Component by component, so that no tolerance in a quaternion comparison can hide a small
        // drift.
        EXPECT_TRUE(q.x == kStartRot.x && q.y == kStartRot.y && q.z == kStartRot.z && q.w == kStartRot.w);
    }
}

TEST_F(TweenEffects, PunchScaleSettlesOnTheStartScale) {
    Transform* t = MakeAtRest();
    t->SetLocalScale({2, 2, 2});
    // OutBack passes 1 before the tween ends; PunchCurve gives the start value from there on, so
    // the overshoot adds no swing.
    Tween::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.3f).SetEase(Ease::OutBack);
    Advance(0.5f);
    EXPECT_EQ(t->localScale().x, 2.0f);
    EXPECT_EQ(t->localScale().z, 2.0f);
}

TEST_F(TweenEffects, PunchSwingsFollowVibratoAndElasticity) {
    struct Row {
        int vibrato;
        float elasticity;
        bool goesPastRest;
        int turns;  // times the motion changes direction
    };
    // 1 s punches of +1 on y, linear so the swings keep even time.
    const Row rows[] = {{0, 1.0f, false, 1}, {4, 0.0f, false, 3}, {4, 1.0f, true, 4}, {10, 0.5f, true, 10}};
    // Vibrato 0 still makes one swing, with one turn at its peak. With 4 swings and no elasticity
    // the second and fourth are flat, so up, down, up, down has 3 turns. With elasticity each
    // swing has a peak of its own: 4 and 10 turns.
    for (const Row& r : rows) {
        SCOPED_TRACE("vibrato " + std::to_string(r.vibrato) + ", elasticity " + std::to_string(r.elasticity));
        Transform* t = MakeAtRest();
        Tween::PunchPosition(t, {0, 1, 0}, 1.0f, r.vibrato, r.elasticity).SetEase(Ease::Linear);
        float lowest = 0.0f, highest = 0.0f, last = 0.0f, lastStep = 0.0f;
        int turns = 0;
        for (int i = 0; i < 64; ++i) {
            Step(1, kFrame);
            const float y = t->localPosition().y - kStartPos.y;
            const float step = y - last;
            if (step * lastStep < 0.0f) ++turns;
            // Flat stretches keep the last direction, so the turn from the fall of one swing to
            // the rise after a flat one is counted.
            if (step != 0.0f) lastStep = step;
            last = y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
        EXPECT_EQ(lowest < -1e-4f, r.goesPastRest);
        EXPECT_NEAR(highest, 1.0f, 0.01f) << "the first swing reaches the whole punch";
        EXPECT_EQ(turns, r.turns);
    }
}

TEST_F(TweenEffects, ShakesDrawTheirDirectionsWhenMade) {
    ScriptedRandom random;
    Transform* t = MakeAtRest();
    Tween::ShakePosition(t, 0.5f, 1.0f);  // 10 jolts a second: 5 jolts
    // The first jolt takes a direction from the sphere; each of the 4 after it draws the roll of
    // its axis and then its turn: 9 draws before a single frame has run.
    const std::vector<std::string> full = {"OnUnitSphere",  "Range(0,360)", "Range(-90,90)", "Range(0,360)",
                                           "Range(-90,90)", "Range(0,360)", "Range(-90,90)", "Range(0,360)",
                                           "Range(-90,90)"};
    EXPECT_EQ(random.draws(), full);

    random.ClearDraws();
    Tween::ShakeRotation(t, 0.5f, 30.0f, 10, 40.0f, true, ShakeRandomness::Harmonic);
    // Of 5 jolts the second and fourth reverse without a draw; the third and fifth draw a roll and
    // a turn within 40 degrees.
    const std::vector<std::string> harmonic = {"OnUnitSphere", "Range(0,360)", "Range(-40,40)", "Range(0,360)",
                                               "Range(-40,40)"};
    EXPECT_EQ(random.draws(), harmonic) << "every other jolt is a plain reversal";

    random.ClearDraws();
    Tween::PunchPosition(t, {1, 1, 1}, 0.5f);
    Tween::Jump(t, {3, 0, 0}, 1.0f, 2, 0.5f);
    Advance(1.0f);
    EXPECT_TRUE(random.draws().empty()) << "punches and jumps are not random";
}

TEST_F(TweenEffects, ShakeFollowsTheDrawnDirectionsAndFades) {
    ScriptedRandom random;
    random.QueueVectors({{1, 0, 0}});
    random.QueueFloats({0, 0, 0, 0});  // no turn: each jolt straight back
    Transform* t = MakeAtRest();
    // 4 jolts a second for 0.75 s: 3 jolts of 2, 4/3 and 2/3, then rest, a leg every 0.1875 s.
    Tween::ShakePosition(t, 0.75f, Vector3(2, 0, 0), 4).SetEase(Ease::Linear);
    const float expected[] = {2.0f, -4.0f / 3.0f, 2.0f / 3.0f, 0.0f};
    for (float x : expected) {
        // Lands on the end of a leg, where the shake is at a jolt, or at rest after the last, and
        // not between two.
        Advance(0.1875f);
        EXPECT_NEAR(t->localPosition().x - kStartPos.x, x, 1e-5f);
    }
}

TEST_F(TweenEffects, TheSameSeedShakesTheSameWay) {
    ScriptedRandom random;
    Transform* a = MakeAtRest("a");
    Transform* b = MakeAtRest("b");
    Random::InitState(7);
    Tween::ShakePosition(a, 0.5f, 1.0f, 20);
    Random::InitState(7);
    Tween::ShakePosition(b, 0.5f, 1.0f, 20);
    int differing = 0;
    bool moved = false;
    for (int i = 0; i < 32; ++i) {
        Step(1, kFrame);
        if (a->localPosition() != b->localPosition()) ++differing;
        if (a->localPosition() != kStartPos) moved = true;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(moved);
}

TEST_F(TweenEffects, JumpArcsKeepTimeWhileTheEasePacesTheGround) {
    Transform* linear = GameObject::Create("linear")->transform();
    Transform* eased = GameObject::Create("eased")->transform();
    Tween::Jump(linear, {6, 0, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    Tween::Jump(eased, {6, 0, 0}, 2.0f, 2, 1.0f);  // the default OutQuad
    // A quarter of the way, 2 jumps are at f = 0.5, the top of the first hop, for both transforms.
    // Only the ground differs: 6 * 0.25 = 1.5 when linear, while OutQuad gives 1 - 0.75 * 0.75 =
    // 0.4375 of 6.
    Advance(0.25f);
    EXPECT_EQ(linear->position(), Vector3(1.5f, 2, 0)) << "top of the first hop";
    EXPECT_FLOAT_EQ(eased->position().x, 6.0f * 0.4375f);
    EXPECT_FLOAT_EQ(eased->position().y, 2.0f);
    Advance(0.25f);
    EXPECT_EQ(linear->position(), Vector3(3, 0, 0)) << "down between the hops";
    Advance(0.5f);
    EXPECT_EQ(linear->position(), Vector3(6, 0, 0));
    EXPECT_EQ(eased->position(), Vector3(6, 0, 0));

    // Relative: hop by an offset from wherever it stands when it starts.
    linear->SetPosition({1, 1, 1});
    Tween::Jump(linear, {0, 0, 2}, 1.0f, 1, 0.25f).SetRelative();
    // The offset is added to the start value read when the tween begins, after the move to {1, 1,
    // 1}: z goes from 1 to 3.
    Advance(0.25f);
    EXPECT_EQ(linear->position(), Vector3(1, 1, 3));
}

TEST_F(TweenEffects, LinearPathsMoveAtAnEvenSpeed) {
    Transform* t = GameObject::Create("walker")->transform();
    // 7 units in 0.875 s: 8 units a second.
    Tween path = Tween::Path(t, {{3, 0, 0}, {3, 4, 0}}, 0.875f, PathType::Linear).SetEase(Ease::Linear);
    // The corner comes after 3 of 7 units. Sharing the time equally between the two segments would
    // put it at x = 2.57 here, since 3/7 of the time is 6/7 of the first half.
    Advance(0.375f);
    EXPECT_EQ(t->position(), Vector3(3, 0, 0));
    Advance(0.0625f);
    EXPECT_EQ(t->position(), Vector3(3, 0.5f, 0));
    Advance(0.4375f);
    EXPECT_EQ(t->position(), Vector3(3, 4, 0));

    Tween timed = Tween::Path(t, {{3, 0, 0}}, 2.0f, PathType::Linear).SetSpeedBased();
    // Duration holds the speed until a step starts the tween and measures the path, here from {3,
    // 4, 0} down to {3, 0, 0}.
    Step();
    EXPECT_FLOAT_EQ(timed.Duration(), 2.0f) << "4 units at 2 a second";
}

TEST_F(TweenEffects, CurvedPathsPassEveryWaypointAtAnEvenSpeed) {
    Transform* t = GameObject::Create("pickup")->transform();
    const std::vector<Vector3> waypoints = {{2, 2, 0}, {4, 0, 1}, {6, 2, 0}};
    Tween::Path(t, waypoints, 1.0f).SetEase(Ease::Linear);
    std::vector<Vector3> frames;
    for (int i = 0; i < 64; ++i) {
        Step(1, kFrame);
        frames.push_back(t->position());
    }
    for (const Vector3& w : waypoints) {
        // Frames rarely fall right on a waypoint. The path is about 9 units long, so frames lie
        // roughly 0.14 apart and the nearest is within about half of that.
        float nearest = 1e9f;
        for (const Vector3& p : frames) nearest = std::min(nearest, Vector3::Distance(p, w));
        EXPECT_LT(nearest, 0.1f) << "passes near " << w.x << "," << w.y << "," << w.z;
    }
    float shortest = 1e9f, longest = 0.0f;
    // Leaves out the step into the last frame, where reaching the end can cut the distance short.
    for (size_t i = 1; i + 1 < frames.size(); ++i) {
        const float d = Vector3::Distance(frames[i - 1], frames[i]);
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
    }
    EXPECT_LT(longest / shortest, 1.25f) << "10 samples a segment keep the speed even";
    EXPECT_EQ(frames.back(), waypoints.back());
}

// A floating loop around a rest point: local waypoints that come back to the start, restarting
// forever after a delay.
TEST_F(TweenEffects, LocalPathLoopsAroundItsRestPoint) {
    GameObject* parent = GameObject::Create("pile");
    parent->transform()->SetPosition({100, 0, 0});
    Transform* t = GameObject::Create("oxygen", parent->transform())->transform();
    const Vector3 l{0, 1, 0};
    t->SetLocalPosition(l);
    const Vector3 f = Vector3::forward(), u = Vector3::up();
    Tween floating = Tween::LocalPath(t,
                                      {l + 0.5f * f - 0.25f * u, l + 0.5f * f + 0.25f * u, l, l - 0.5f * f - 0.25f * u,
                                       l - 0.5f * f + 0.25f * u, l},
                                      1.0f)
                         .SetEase(Ease::Linear)
                         .SetLoops(-1)
                         .SetDelay(0.25f);
    // Uses up the delay exactly: the path begins with no time left over, so the frames below count
    // from its first point.
    Advance(0.25f);
    EXPECT_EQ(t->localPosition(), l) << "still waiting out the delay";
    float furthest = 0.0f;
    for (int i = 0; i < 64; ++i) {
        Step(1, kFrame);
        furthest = std::max(furthest, Vector3::Distance(t->localPosition(), l));
    }
    // The outer waypoints lie sqrt(0.5 * 0.5 + 0.25 * 0.25), about 0.56, from l; the curve may
    // bulge a little beyond them.
    EXPECT_GT(furthest, 0.4f);
    EXPECT_LT(furthest, 0.75f);
    // At the full second the tween already shows the next loop at progress 0, which is the start
    // point.
    EXPECT_EQ(t->localPosition(), l) << "each loop ends where it began";
    EXPECT_TRUE(floating.IsPlaying());
    Advance(0.5f);
    // The waypoints have no x part, so world x stays at the parent's 100; read as world positions
    // they would put it near 0.
    EXPECT_NEAR(t->position().x, 100.0f, 0.01f) << "in the parent's space, not the world's";
    EXPECT_EQ(floating.CompletedLoops(), 1);
}

}  // namespace
}  // namespace engine
