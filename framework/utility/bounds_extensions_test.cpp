/*
 * Checks the box helpers and the geometry formulas against small cases worked out by hand. The box
 * tests pass a box through one helper and compare centre, size or corners exactly, while the line
 * test runs a table of cases and allows a small error for the square roots. The random test sets
 * up a scripted generator before the call, because it checks which ranges are drawn and in what
 * order as well as the resulting point.
 */
#include "framework/utility/bounds_extensions.h"

#include <gtest/gtest.h>

#include "engine/testing/scripted_random.h"

namespace {

using namespace Brindle::Extensions;
using Brindle::Helpers::GeometryHelper;
using engine::Bounds;
using engine::Plane;
using engine::Vector3;

TEST(BoundsExtensions, BuildingAndBlendingBoxes) {
    // The points span -1..1, 0..2 and 3..5, so each axis has size 2 and the centre lies halfway.
    const Bounds around = BoundsExtensions::CreateEncapsulating(std::vector<Vector3>{{1, 2, 3}, {-1, 0, 5}});
    EXPECT_EQ(around.center, Vector3(0, 1, 4));
    EXPECT_EQ(around.size(), Vector3(2, 2, 2));
    EXPECT_EQ(BoundsExtensions::CreateEncapsulating(std::vector<Vector3>{}), Bounds(Vector3(), Vector3()));
    EXPECT_EQ(BoundsExtensions::CreateEncapsulating(std::vector<Bounds>{}), Bounds(Vector3(), Vector3()));
    const Bounds both = BoundsExtensions::CreateEncapsulating(
        std::vector<Bounds>{Bounds({0, 0, 0}, {2, 2, 2}), Bounds({4, 0, 0}, {2, 2, 2})});
    EXPECT_EQ(both.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(both.max(), Vector3(5, 1, 1));

    const Bounds a({0, 0, 0}, {1, 1, 1});
    const Bounds b({10, 0, 0}, {3, 3, 3});
    // The factor is held to 0..1, so 2 gives the end box and -1 the start box.
    EXPECT_EQ(BoundsExtensions::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(BoundsExtensions::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(BoundsExtensions::Lerp(a, b, 0.5f), Bounds({5, 0, 0}, {2, 2, 2}));
    EXPECT_EQ(BoundsExtensions::MoveTowards(a, b, 100.0f), b);
    // The two limits act apart: the centre goes 1 of its 10 units, and a size limit of 0 keeps the
    // size.
    const Bounds step = BoundsExtensions::MoveTowards(a, b, 1.0f, 0.0f);
    EXPECT_EQ(step.center, Vector3(1, 0, 0));
    EXPECT_EQ(step.size(), a.size());
    EXPECT_EQ(BoundsExtensions::CreateMinMax({-1, -2, -3}, {1, 2, 3}), Bounds({0, 0, 0}, {2, 4, 6}));
}

TEST(BoundsExtensions, CornersInTheirOrder) {
    const auto v = BoundsExtensions::GetVertices(Bounds({0, 0, 0}, {2, 4, 6}));
    // Lowest corner, highest corner, then the three with one axis at its maximum and the three
    // with two. A reordering fails here even though the set of corners is the same.
    const std::array<Vector3, 8> expected = {Vector3(-1, -2, -3), Vector3(1, 2, 3),   Vector3(-1, -2, 3),
                                             Vector3(-1, 2, -3),  Vector3(1, -2, -3), Vector3(-1, 2, 3),
                                             Vector3(1, -2, 3),   Vector3(1, 2, -3)};
    EXPECT_EQ(v, expected);
    const auto point = BoundsExtensions::GetVertices(Bounds({1, 1, 1}, {0, 0, 0}));
    for (const Vector3& p : point) EXPECT_EQ(p, Vector3(1, 1, 1));
}

// in and out are distances from `from` towards `to`; they are not compared when hit is false.
struct LineCase {
    Vector3 from, to;
    bool hit;
    float in, out;
};

// From x = -5 the faces at -1 and 1 lie 4 and 6 away. On the diagonal the centre is 7.071 away and
// the corners 1.414 on either side of it, hence 5.657 and 8.485.
TEST(BoundsExtensions, LineThroughTheBox) {
    const Bounds box({0, 0, 0}, {2, 2, 2});
    const std::vector<LineCase> cases = {
        {{-5, 0, 0}, {5, 0, 0}, true, 4, 6},
        {{5, 0, 0}, {10, 0, 0}, true, -6, -4},  // behind the start still counts
        {{-5, 3, 0}, {5, 3, 0}, false, 0, 0},
        {{-5, -5, 0}, {5, 5, 0}, true, 5.656854f, 8.485281f},
    };
    for (const LineCase& c : cases) {
        float in = 0, out = 0;
        EXPECT_EQ(BoundsExtensions::IntersectRay(box, c.from, c.to, in, out), c.hit);
        if (c.hit) {
            EXPECT_NEAR(in, c.in, 1e-4f);
            EXPECT_NEAR(out, c.out, 1e-4f);
        }
    }
    float in = 0, out = 0;
    EXPECT_TRUE(BoundsExtensions::IntersectRay(box, engine::Ray({0, -5, 0}, {0, 1, 0}), in, out));
    EXPECT_FLOAT_EQ(in, 4.0f);
    EXPECT_FLOAT_EQ(out, 6.0f);
}

TEST(BoundsExtensions, RandomPointDrawsXThenYThenZ) {
    engine::testing::ScriptedRandom rnd;
    rnd.QueueFloats({1.0f, -2.0f, 3.0f});
    const Vector3 p = BoundsExtensions::GetRandomPointInBounds(Bounds({0, 0, 0}, {2, 4, 6}));
    EXPECT_EQ(rnd.draws(), (std::vector<std::string>{"Range(-1,1)", "Range(-2,2)", "Range(-3,3)"}));
    EXPECT_EQ(p, Vector3(1, -2, 3));
}

TEST(GeometryHelper, FormulasAndPlanes) {
    EXPECT_FLOAT_EQ(GeometryHelper::SphereVolumeFromRadius(2), 8 * 4.1887903f);
    EXPECT_FLOAT_EQ(GeometryHelper::SphereSurfaceAreaFromRadius(2), 4 * 12.566371f);
    EXPECT_FLOAT_EQ(GeometryHelper::CircleCircumferenceFromRadius(2), 2 * 6.2831855f);
    EXPECT_FLOAT_EQ(GeometryHelper::CircleAreaFromRadius(2), 4 * 3.1415927f);
    EXPECT_FLOAT_EQ(GeometryHelper::ConeVolume(1, 3), 3.1415927f);
    // A unit cube of planes facing inwards, and a seventh that would reject everything.
    std::vector<Plane> planes = {Plane({1, 0, 0}, 1.0f),  Plane({-1, 0, 0}, 1.0f), Plane({0, 1, 0}, 1.0f),
                                 Plane({0, -1, 0}, 1.0f), Plane({0, 0, 1}, 1.0f),  Plane({0, 0, -1}, 1.0f),
                                 Plane({1, 0, 0}, -100.0f)};
    EXPECT_TRUE(GeometryHelper::TestPlanesPoint(planes, {0, 0, 0}));
    EXPECT_TRUE(GeometryHelper::TestPlanesPoint(planes, {1, 0, 0}));  // on a plane is inside
    // The plane facing -x gives -1.1 + 1 = -0.1 here, which is below zero; at x = 1 it gives
    // exactly 0.
    EXPECT_FALSE(GeometryHelper::TestPlanesPoint(planes, {1.1f, 0, 0}));
}

}  // namespace
