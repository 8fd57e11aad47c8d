/*
 * Pins down the numeric conventions of the math types: rotation order and sign, tolerances,
 * clamping, interval ends and what degenerate input returns. Expected values are written out by
 * hand, so a changed convention fails here even when the code still agrees with itself. The tests
 * are independent of each other, and the one that replaces the shared random source puts the old
 * one back.
 */
#include <gtest/gtest.h>

#include "engine/core/color.h"
#include "engine/core/geometry.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/quaternion.h"
#include "engine/core/random.h"

namespace engine {
namespace {

// Compares component by component as plain numbers, so 0 and 360 degrees count as different. A
// failure is reported at these lines, not at the caller's.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct EulerCase {
    Vector3 in;
    // Differs from the input when an angle is negative or above a full turn: -10 reads back as
    // 350, and 370 as 10.
    Vector3 readBack;  // in [0, 360)
};

TEST(Quaternion, EulerRoundTrips) {
    const std::vector<EulerCase> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 0, 0}, {30, 0, 0}},
        {{0, 45, 0}, {0, 45, 0}},
        {{0, 0, 60}, {0, 0, 60}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{80, 200, 10}, {80, 200, 10}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 180, 90}, {45, 180, 90}},
        {{359, 1, 359}, {359, 1, 359}},
    };
    for (const EulerCase& c : cases) {
        // Checks the angles first and then the rotation, so a wrong read-back is told apart from
        // another set of angles for the same rotation.
        const Quaternion q = Quaternion::Euler(c.in);
        ExpectNear(q.eulerAngles(), c.readBack);
        // The read-back angles describe the same rotation.
        EXPECT_TRUE(Quaternion::Euler(q.eulerAngles()) == q) << c.in.x << "," << c.in.y << "," << c.in.z;
    }
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const Quaternion q = Quaternion::Euler(90, 90, 0);
    // X by 90 takes forward to down; Y by 90 leaves down alone.
    ExpectNear(q * Vector3::forward(), Vector3::down());
    // With X applied before Z, right would be left alone by X and end at up, so this case tells
    // the two orders apart.
    const Quaternion zx = Quaternion::Euler(90, 0, 90);
    // Z first: right goes to up, then X by 90 takes up to forward.
    ExpectNear(zx * Vector3::right(), Vector3::forward());
    // Straight up or down keeps a usable read-back.
    const Quaternion gimbal = Quaternion::Euler(90, 30, 0);
    // At X = 90 the Y and Z turns share an axis, so many angle pairs fit; only the rotation is
    // compared, not the angles.
    EXPECT_TRUE(Quaternion::Euler(gimbal.eulerAngles()) == gimbal);
}

TEST(Quaternion, LookRotationAndFriends) {
    ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
    ExpectNear(Quaternion::LookRotation({0, 0, -1}).eulerAngles(), {0, 180, 0});
    // A zero direction has no heading, so the result is identity rather than NaN.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
    // Looking along the up axis leaves the roll undefined, but forward must still land on the
    // requested direction.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {0, 1, 0}) * Vector3::right(), Vector3::up());
    // Opposite vectors have a zero cross product, so the rotation axis can't come from it and has
    // to be chosen another way.
    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3::right(), Vector3::left());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    const Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    ExpectNear(half.eulerAngles(), {0, 45, 0});
    // The last argument caps the turn in degrees: 30 of the 90 are covered.
    const Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 30.0f);
    ExpectNear(step.eulerAngles(), {0, 30, 0});
    ExpectNear((Quaternion::Inverse(Quaternion::Euler(10, 20, 30)) * Quaternion::Euler(10, 20, 30)).eulerAngles(), {0, 0, 0});
}

TEST(Vector, NormalizeThresholdAndEquality) {
    // The cut-off for normalizing lies between lengths 1e-6 and 2e-5; below it the result is zero
    // instead of a unit vector.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_FLOAT_EQ(Vector3(2e-5f, 0, 0).normalized().x, 1.0f);
    // Vector equality is approximate: a difference of about 5e-6 passes and 1e-4 does not. The
    // EXPECT_EQ checks on vectors below use this same operator.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000005f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.0001f));
    EXPECT_FLOAT_EQ(Vector3::Angle({1, 0, 0}, {0, 1, 0}), 90.0f);
    // A zero-length vector gives angle 0 rather than NaN.
    EXPECT_FLOAT_EQ(Vector3::Angle({0, 0, 0}, {0, 1, 0}), 0.0f);
    // Positive angles about up turn forward towards right, so going from right to forward is
    // negative.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle({1, 0, 0}, {0, 0, 1}, Vector3::up()), -90.0f);
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
    // The remaining distance of 1 is less than the step of 3, so the move stops on the target.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2.0f), Vector3(10, 0, 0));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 2.0f), Vector3(20, 0, 0));
    // Slerp follows the arc and keeps length 1; a straight lerp would give 0.5 in both components.
    ExpectNear(Vector3::Slerp({1, 0, 0}, {0, 0, 1}, 0.5f), {0.7071f, 0, 0.7071f});
    EXPECT_EQ(Vector3::ProjectOnPlane({1, 1, 0}, Vector3::up()), Vector3(1, 0, 0));
}

TEST(Vector, SmoothDampSettlesWithoutOvershoot) {
    Vector3 v;
    Vector3 pos;
    float maxX = 0.0f;
    // 600 steps of 1/60 make ten seconds, long against the 0.3 smooth time. The velocity v has to
    // carry over from step to step.
    for (int i = 0; i < 600; ++i) {
        pos = Vector3::SmoothDamp(pos, {10, 0, 0}, v, 0.3f, 1.0f / 60.0f);
        maxX = std::max(maxX, pos.x);
    }
    // There is no tolerance here, so even a tiny overshoot on one step fails.
    EXPECT_LE(maxX, 10.0f);
    EXPECT_NEAR(pos.x, 10.0f, 1e-3f);
    float fv = 0.0f;
    float f = 0.0f;
    for (int i = 0; i < 600; ++i) f = Mathf::SmoothDamp(f, 5.0f, fv, 0.2f, 1.0f / 60.0f);
    EXPECT_NEAR(f, 5.0f, 1e-3f);
}

TEST(Mathf, AnglesAndClamps) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1.0f);
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);  // half to even
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_FLOAT_EQ(Mathf::Sign(0.0f), 1.0f);
    // An empty range returns 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Deg2Rad, 0.017453292f);
    EXPECT_FLOAT_EQ(Mathf::Rad2Deg, 57.29578f);
}

TEST(Geometry, BoundsPlanesRaysAndMatrices) {
    // The arguments are centre and full size, so this box runs from -1 to 1 on each axis.
    Bounds b({0, 0, 0}, {2, 2, 2});
    // Only the maximum x has to grow, which moves the box's centre to x = 1.
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    EXPECT_TRUE(b.Contains({2, 0, 0}));
    EXPECT_FLOAT_EQ(*b.IntersectRay(Ray({-5, 0, 0}, {1, 0, 0})), 4.0f);
    // A ray that starts inside the box hits at distance 0, not at the exit face.
    EXPECT_FLOAT_EQ(*b.IntersectRay(Ray({0, 0, 0}, {1, 0, 0})), 0.0f);
    EXPECT_FALSE(b.IntersectRay(Ray({-5, 5, 0}, {1, 0, 0})).has_value());
    Plane ground(Vector3::up(), Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({0, 3, 0}), 2.0f);
    EXPECT_FLOAT_EQ(*ground.Raycast(Ray({0, 5, 0}, {0, -1, 0})), 4.0f);
    // The plane lies behind this ray, so there is no hit rather than a negative distance.
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {0, 1, 0})).has_value());
    // Unequal scales combined with a rotation exercise the full inverse, which a transpose of the
    // rotation part couldn't replace.
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    ExpectNear((m.inverse() * m).MultiplyPoint({5, 6, 7}), {5, 6, 7});
    ExpectNear(m.MultiplyPoint3x4({0, 0, 0}), {1, 2, 3});
    Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({10, 0}));  // the maximum edge is outside
    Color c;
    // ASSERT stops the test on a failed parse, since the next check reads c. Alpha comes last in
    // the text: 80 is 128 and 40 is 64.
    ASSERT_TRUE(Color::TryParseHtml("#FF800040", c));
    EXPECT_EQ(Color32(c), Color32(255, 128, 0, 64));
    EXPECT_FALSE(Color::TryParseHtml("#F8", c));
}

TEST(Random, RangesAndState) {
    XorShiftRandom r(42);
    bool sawMin = false;
    for (int i = 0; i < 20000; ++i) {
        // Integer ranges leave out the upper bound, while the float range below may return either
        // end.
        const int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        const float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        // Shows that the lower bound is really reached, which the range checks alone would not
        // prove.
        sawMin |= v == 0;
        const int down = r.Range(5, 2);  // reversed bounds: (2, 5]
        ASSERT_GT(down, 2);
        ASSERT_LE(down, 5);
        // The extra 0.0001 leaves room for rounding in the length.
        ASSERT_LE(r.InsideUnitSphere().magnitude(), 1.0001f);
        ASSERT_LE(r.InsideUnitCircle().magnitude(), 1.0001f);
        ASSERT_NEAR(r.OnUnitSphere().magnitude(), 1.0f, 1e-4f);
    }
    EXPECT_TRUE(sawMin);
    // Equal bounds return that value although the half-open range is empty.
    EXPECT_EQ(r.Range(7, 7), 7);
    // The state is taken before the draw, so restoring it must replay exactly the same value.
    const RandomState s = r.GetState();
    const float a = r.Value();
    r.SetState(s);
    EXPECT_EQ(r.Value(), a);
    XorShiftRandom x(9), y(9);
    EXPECT_EQ(x.NextUInt(), y.NextUInt());
    // The shared generator can be swapped and put back.
    IRandomSource* before = Random::SetSource(&x);
    EXPECT_EQ(&Random::Source(), &x);
    // x is a local, so the old source has to be back before x goes out of scope.
    Random::SetSource(before);
    EXPECT_NE(&Random::Source(), &x);
}

}  // namespace
}  // namespace engine
