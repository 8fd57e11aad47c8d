/*
 * Checks the vector, float and bool helpers against results worked out by hand. Calls that return
 * a vector or a float sit in tables of labelled cases, each run by one loop with a small
 * tolerance. Results that a tolerance cannot express, such as NaN, infinity and true or false, are
 * checked one by one in the later tests. To cover another ordinary result, add a row to the
 * matching table.
 */
#include "framework/utility/vector_extensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace Brindle::Extensions;
using engine::Vector2;
using engine::Vector3;

struct VectorCase {
    const char* what;
    // Stored as a function so that the call happens inside the checking loop, next to its label.
    std::function<Vector3()> run;
    Vector3 expected;
};

// Compares axis by axis, so a failure shows which component is off and which case it came from.
// The tolerance absorbs rounding, for example the cosine of 90 degrees, which comes out as a tiny
// number instead of 0. NaN fails every such check, so cases expecting NaN cannot go through here.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(Vector3Extensions, VectorResults) {
    using V = Vector3Extensions;
    // Several rows pin down edge cases: halves that round to even, a zero direction, a zero normal
    // and a limit that is exactly reached. In the last one, (5, 1, 0) with limit 5 must come back
    // unchanged because only a larger part is clamped.
    const std::vector<VectorCase> cases = {
        {"Round halves to even", [] { return V::Round({0.5f, 1.5f, -2.5f}); }, {0, 2, -2}},
        {"Round otherwise nearest", [] { return V::Round({2.4f, -2.6f, 3.5f}); }, {2, -3, 4}},
        {"InDirection keeps the length", [] { return V::InDirection({3, 4, 0}, {0, 0, 2}); }, {0, 0, 5}},
        {"InDirection of zero", [] { return V::InDirection({3, 4, 0}, {}); }, {0, 0, 0}},
        {"ClampMagnitudeInDirection clamps", [] { return V::ClampMagnitudeInDirection({5, 1, 0}, {1, 0, 0}, 2); },
         {2, 1, 0}},
        {"ClampMagnitudeInDirection within", [] { return V::ClampMagnitudeInDirection({5, 1, 0}, {1, 0, 0}, 5); },
         {5, 1, 0}},
        {"RotateY 90", [] { return V::RotateY({0, 0, 1}, 90); }, {1, 0, 0}},
        {"RotateX 90", [] { return V::RotateX({0, 1, 0}, 90); }, {0, 0, 1}},
        {"RotateZ 90", [] { return V::RotateZ({1, 0, 0}, 90); }, {0, 1, 0}},
        {"RotateRight90", [] { return V::RotateRight90({1, 2, 3}); }, {3, 2, -1}},
        {"RotateLeft90", [] { return V::RotateLeft90({1, 2, 3}); }, {-3, 2, 1}},
        {"CreateXZWithDegrees 90", [] { return V::CreateXZWithDegrees(90); }, {1, 0, 0}},
        {"DirectionFromPitchAndYaw", [] { return V::DirectionFromPitchAndYaw(0, 90); }, {1, 0, 0}},
        {"Reflect", [] { return V::Reflect({1, -1, 0}, {0, 2, 0}); }, {-1, -1, 0}},
        {"Reflect with zero normal", [] { return V::Reflect({1, -1, 0}, {}, 0.5f); }, {-0.5f, 0.5f, 0}},
        {"Reject", [] { return V::Reject({1, 2, 3}, {0, 1, 0}); }, {1, 0, 3}},
        {"Project", [] { return V::Project({1, 2, 3}, {0, 1, 0}); }, {0, 2, 0}},
        {"ProjectOnPlane", [] { return V::ProjectOnPlane({1, 5, 1}, engine::Plane({0, 1, 0}, -2.0f)); }, {1, 2, 1}},
        {"NearestPointOnAxis", [] { return V::NearestPointOnAxis({0, 0, 2}, {3, 1, 4}); }, {0, 0, 4}},
        {"NearestPointOnLine", [] { return V::NearestPointOnLine({1, 0, 0}, {3, 1, 4}, {0, 0, 4}, true); }, {3, 0, 4}},
        {"Reciprocal", [] { return V::Reciprocal({2, 4, -0.5f}); }, {0.5f, 0.25f, -2}},
        {"Abs", [] { return V::Abs({-1, 2, -3}); }, {1, 2, 3}},
        {"AddMagnitude", [] { return V::AddMagnitude({3, 4, 0}, 5); }, {6, 8, 0}},
    };
    for (const auto& c : cases) ExpectNear(c.run(), c.expected, c.what);
}

struct ScalarCase {
    const char* what;
    std::function<float()> run;
    float expected;
};

TEST(Vector3Extensions, ScalarResults) {
    using V = Vector3Extensions;
    // The rows for measuring across a direction mostly share the step (0, -1, 3) and direction +Y,
    // so their results can be compared: 3 across, 9 squared, 1 along, and -3 once the sign of the
    // part along is applied. With a zero direction nothing is removed, so (0, 3, 4) keeps its full
    // length of 5.
    const std::vector<ScalarCase> cases = {
        {"signed distance across, sign along", [] { return V::SignedDistanceAgainstDirection({}, {0, -1, 3}, {0, 1, 0}); },
         -3.0f},
        {"degrees across", [] { return V::DegreesAgainstDirection({1, 5, 0}, {0, -2, 1}, {0, 1, 0}); }, 90.0f},
        {"signed degrees across", [] { return V::SignedDegreesAgainstDirection({1, 5, 0}, {0, -2, 1}, {0, 1, 0}); },
         -90.0f},
        {"angle direction ahead", [] { return V::AngleDirection({0, 0, 1}, {0, 0, 1}, {0, 1, 0}); }, 0.0f},
        {"angle direction to +X", [] { return V::AngleDirection({0, 0, 1}, {1, 0, 0}, {0, 1, 0}); }, -1.0f},
        {"distance in direction", [] { return V::DistanceInDirection({}, {0, -1, 3}, {0, 2, 0}); }, 1.0f},
        {"distance across", [] { return V::DistanceAgainstDirection({}, {0, -1, 3}, {0, 1, 0}); }, 3.0f},
        {"squared distance across", [] { return V::SqrDistanceAgainstDirection({}, {0, -1, 3}, {0, 1, 0}); }, 9.0f},
        {"across with a zero direction", [] { return V::DistanceAgainstDirection({}, {0, 3, 4}, {}); }, 5.0f},
        {"flattened separately", [] { return V::SignedDirectionAgainstDirection({1, 5, 0}, {2, -3, 0}, {0, 1, 0}); },
         2.0f},
        {"pitch looking down", [] { return V::GetPitch({0, -1, 1}); }, 45.0f},
        {"yaw", [] { return V::GetYaw({1, 0, 0}); }, 90.0f},
        {"DistanceXZ ignores Y", [] { return V::DistanceXZ({0, 10, 0}, {3, -5, 4}); }, 5.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.run(), c.expected, 1e-4f) << c.what;
}

TEST(Vector3Extensions, EqualityAverageAndSequences) {
    // The same gap of 0.05 passes under a limit of 0.1 and fails under 0.01.
    EXPECT_TRUE(Vector3Extensions::NearlyEqual({}, {0.05f, 0, 0}, 0.1f));
    EXPECT_FALSE(Vector3Extensions::NearlyEqual({}, {0.05f, 0, 0}, 0.01f));
    EXPECT_TRUE(Vector3Extensions::NearlyEqual({}, {5e-6f, 0, 0}, 0.0f));  // equal whatever the limit
    // The sum (2, 4, 6) is divided by 2, as the zero vector counts as a member too.
    const Vector3 avg = Vector3Extensions::Average(std::vector<Vector3>{{0, 0, 0}, {2, 4, 6}});
    EXPECT_EQ(avg, Vector3(1, 2, 3));
    const Vector3 none = Vector3Extensions::Average({});
    EXPECT_TRUE(std::isnan(none.x) && std::isnan(none.y) && std::isnan(none.z));
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(Vector3Extensions::AsEnumerable({1, 2, 3}), (std::array<float, 3>{1, 2, 3}));
    // The type is spelled out here because XZ has one overload for each vector type and a bare
    // brace list would not say which is meant.
    EXPECT_EQ(Vector3Extensions::XZ(Vector3(1, 2, 3)), Vector2(1, 3));
    EXPECT_EQ(Vector3Extensions::XZ(Vector2(1, 3)), Vector3(1, 0, 3));
    EXPECT_TRUE(std::isinf(Vector3Extensions::Reciprocal({0, 1, 1}).x));
    // A zero vector has no direction to extend, so dividing by its length gives 0 / 0.
    const Vector3 nan = Vector3Extensions::AddMagnitude({}, 1);
    EXPECT_TRUE(std::isnan(nan.x));
    // The cosine of 90 degrees is not exactly 0 in floats, so this passes only because Vector2's
    // == accepts a tiny difference.
    EXPECT_EQ(Vector2Extensions::Rotate({1, 0}, 90), Vector2(0, 1));
    EXPECT_EQ(Vector2Extensions::SetZ({1, 2}, 3), Vector3(1, 2, 3));
}

TEST(FloatExtensions, Ranges) {
    // The value sits on the lower bound, the one place where the exclusive and inclusive checks
    // disagree.
    EXPECT_FALSE(FloatExtensions::IsBetween(1, 1, 2));
    EXPECT_TRUE(FloatExtensions::IsBetweenInclusive(1, 1, 2));
    EXPECT_TRUE(FloatExtensions::IsMultipleOf(6, 3));
    // The remainder of a negative number is -0 here, which still compares equal to 0.
    EXPECT_TRUE(FloatExtensions::IsMultipleOf(-6, 3));
    EXPECT_FALSE(FloatExtensions::IsMultipleOf(7, 3));
    EXPECT_FALSE(FloatExtensions::IsMultipleOf(6, 0));  // NaN remainder
    EXPECT_FALSE(FloatExtensions::IsMultipleOf(0, 0));
    // The sign does not matter, as only the fraction is tested: -3 has none, while 2.5 leaves 0.5.
    EXPECT_TRUE(FloatExtensions::IsWhole(-3));
    EXPECT_FALSE(FloatExtensions::IsWhole(2.5f));
    EXPECT_EQ(BoolExtensions::ToInt(true), 1);
    EXPECT_EQ(BoolExtensions::ToInt(false), 0);
}

}  // namespace
