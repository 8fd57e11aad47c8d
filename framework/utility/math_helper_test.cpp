/*
 * Checks the math helpers against fixed expected values, with most of the float functions driven
 * by tables and the rest by direct expectations. A table row holds a label, a closure and a
 * result, and one shared runner evaluates the rows and names the one that misses. Integers,
 * colours, vectors and rotations are compared directly, since they do not fit a float row. The
 * random helpers run against a scripted generator: a test queues the values to be drawn, calls the
 * helper, then compares both the result and the log of requested ranges.
 */
#include "framework/utility/math_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "engine/testing/scripted_random.h"

namespace {

using Brindle::Helpers::MathHelper;
using Brindle::Helpers::RandomHelper;
using engine::Vector2;
using engine::Vector3;

// One table row. The call sits in a closure so that a row can choose an overload, capture local
// data or cast a double result to float, while the runner sees only a float().
struct FloatCase {
    const char* what;
    std::function<float()> run;
    float expected;
};

// EXPECT_NEAR does not stop the test, so one failing row still lets the later ones run. The
// tolerance is absolute: near 360 neighbouring floats lie about 3e-5 apart, so with the default
// such a row has to match exactly.
void RunTable(const std::vector<FloatCase>& cases, float tol = 1e-5f) {
    for (const auto& c : cases) EXPECT_NEAR(c.run(), c.expected, tol) << c.what;
}

TEST(MathHelperInterpolation, EdgeTable) {
    using M = MathHelper;
    // Two frames at rate 0.1 leave 0.9 * 0.9 = 0.81 of the distance. The overlay rows straddle its
    // switch at 0.5: with 0.49 the result is 2 * 0.4 * 0.49 = 0.392. The lighten row passes a lerp
    // of 2, which must act as 1, or the result would overshoot to 1.0. From 350 to 10 degrees the
    // short way is +20, so halfway is 360, which is not wrapped back to 0. With strength 3 the
    // linear multiplier runs from 1/4 through 1 to 4.
    RunTable({
        {"LerpRate one frame", [] { return M::LerpRate(0.1f, 1 / 60.0f); }, 0.9f},
        {"LerpRate two frames", [] { return M::LerpRate(0.1f, 1 / 30.0f); }, 0.81f},
        {"LerpRate no rate", [] { return M::LerpRate(0.0f, 0.5f); }, 1.0f},
        {"LerpRate full rate", [] { return M::LerpRate(1.0f, 0.01f); }, 0.0f},
        {"LerpRate negative is zero", [] { return M::LerpRate(-3.0f, 0.5f); }, 1.0f},
        {"Lerp zero frame", [] { return M::Lerp(10.0f, 0.0f, 0.5f, 0.0f); }, 10.0f},
        {"Lerp one frame", [] { return M::Lerp(10.0f, 0.0f, 0.5f, 1 / 60.0f); }, 5.0f},
        {"overlay meets at 0.5", [] { return M::LerpOverlay(0.4f, 0.5f, 1); }, 0.4f},
        {"overlay below 0.5", [] { return M::LerpOverlay(0.4f, 0.49f, 1); }, 0.392f},
        {"additive", [] { return M::LerpAdditive(0.2f, 0.3f, 0.5f); }, 0.35f},
        {"multiply", [] { return M::LerpMultiply(0.5f, 0.5f, 1); }, 0.25f},
        {"screen", [] { return M::LerpScreen(0.5f, 0.5f, 1); }, 0.75f},
        {"lighten", [] { return M::LerpLighten(0.2f, 0.6f, 2); }, 0.6f},
        {"darken", [] { return M::LerpDarken(0.2f, 0.6f, 1); }, 0.2f},
        {"difference", [] { return M::LerpDifference(0.2f, 0.6f, 1); }, 0.4f},
        {"trapezoid at a", [] { return M::DoubleInverseLerp(0, 1, 2, 3, 0); }, 0.0f},
        {"trapezoid rising", [] { return M::DoubleInverseLerp(0, 1, 2, 3, 0.5f); }, 0.5f},
        {"trapezoid at b", [] { return M::DoubleInverseLerp(0, 1, 2, 3, 1); }, 1.0f},
        {"trapezoid holding", [] { return M::DoubleInverseLerp(0, 1, 2, 3, 1.9f); }, 1.0f},
        {"trapezoid falling", [] { return M::DoubleInverseLerp(0, 1, 2, 3, 2.5f); }, 0.5f},
        {"trapezoid at d", [] { return M::DoubleInverseLerp(0, 1, 2, 3, 3); }, 0.0f},
        {"trapezoid beyond", [] { return M::DoubleInverseLerp(0, 1, 2, 3, 9); }, 0.0f},
        {"angle the short way", [] { return M::LerpAngleUnclamped(350, 10, 0.5f); }, 360.0f},
        {"angle extrapolates", [] { return M::LerpAngleUnclamped(0, 90, 2); }, 180.0f},
        {"approach stays", [] { return M::Approach(5, 5, 1); }, 5.0f},
        {"approach does not pass", [] { return M::Approach(0, 10, 15); }, 10.0f},
        {"approach down", [] { return M::Approach(10, 0, 3); }, 7.0f},
        {"inverse lerp of equal bounds", [] { return static_cast<float>(M::InverseLerp(2, 2, 7)); }, 0.0f},
        {"inverse lerp clamps", [] { return static_cast<float>(M::InverseLerp(0, 10, 20)); }, 1.0f},
        {"inverse lerp unclamped", [] { return M::InverseLerpUnclamped(0, 10, 20); }, 2.0f},
        {"LerpD clamps", [] { return static_cast<float>(M::LerpD(1, 3, 2)); }, 3.0f},
        {"MapValue", [] { return M::MapValue(5, 0, 10, 100, 200); }, 150.0f},
        {"linear multiplier low", [] { return M::LinearMultipler(0, 3); }, 0.25f},
        {"linear multiplier mid", [] { return M::LinearMultipler(0.5f, 3); }, 1.0f},
        {"linear multiplier high", [] { return M::LinearMultipler(1, 3); }, 4.0f},
        {"oscillate whole", [] { return M::Oscellate(2.0f); }, 0.0f},
        {"oscillate half", [] { return M::Oscellate(0.5f); }, 1.0f},
        {"oscillate range", [] { return M::Oscellate(0.5f, 2, 4); }, 4.0f},
    });
}

TEST(MathHelperInterpolation, ByteColoursTruncate) {
    // k = 0.5 with rate 0.5 over one frame; 200 towards 100.
    const engine::Color32 half = MathHelper::Lerp(engine::Color32(200, 200, 200, 200), engine::Color32(100, 100, 100, 100),
                                                 0.5f, 1 / 60.0f);
    // 100 + (200 - 100) * 0.5 = 150. Because the channel truncates, a product even slightly below
    // 150 would read as 149.
    EXPECT_EQ(half.r, 150);
    // k = 0.333: 100 + 33.3 truncates to 133.
    const float rate = 1.0f - 0.333f;
    const engine::Color32 third = MathHelper::Lerp(engine::Color32(200, 0, 0, 0), engine::Color32(100, 0, 0, 0), rate, 1 / 60.0f);
    EXPECT_EQ(third.r, 133);
    // With no time passed the whole distance is left, so the same rate that gave 133 must return
    // the start value 200.
    EXPECT_EQ(MathHelper::Lerp(engine::Color32(200, 0, 0, 0), engine::Color32(100, 0, 0, 0), rate, 0.0f).r, 200);
    const engine::Quaternion q = MathHelper::Lerp(engine::Quaternion::Euler(0, 90, 0), engine::Quaternion::identity(),
                                                  1.0f, 1 / 60.0f);
    EXPECT_TRUE(q == engine::Quaternion::identity());  // full rate jumps to the target
}

// On a logarithmic scale 1 and 4 are equally far from 2, each by a factor of 2, so growing and
// shrinking should take mirrored paths.
TEST(MathHelperInterpolation, PowerCurveSmoothingIsSymmetric) {
    // The helper updates the speed through a reference and needs it again on the next call, so
    // each value being smoothed has its own variable, starting at rest.
    float up = 0.0f, down = 0.0f;
    double grow = 1.0, shrink = 4.0;
    for (int i = 0; i < 3; ++i) {
        grow = MathHelper::SmoothDampPowerCurveD(grow, 2.0, up, 0.3f, 1000.0f, 1 / 60.0f);
        shrink = MathHelper::SmoothDampPowerCurveD(shrink, 2.0, down, 0.3f, 1000.0f, 1 / 60.0f);
    }
    EXPECT_GT(grow, 1.0);
    EXPECT_LT(grow, 2.0);
    EXPECT_NEAR(2.0 / grow, shrink / 2.0, 1e-5);  // the same factor from either side
    // Continues from the three earlier steps with the same speed. 600 steps of 1/60 s make 10 s,
    // many times the smoothing time of 0.3 s, so the value must have settled.
    for (int i = 0; i < 600; ++i) grow = MathHelper::SmoothDampPowerCurveD(grow, 2.0, up, 0.3f, 1000.0f, 1 / 60.0f);
    EXPECT_NEAR(grow, 2.0, 1e-4);
}

TEST(MathHelperClamping, EdgeTable) {
    using M = MathHelper;
    // Both entries lie 5 away from the probe 5, so only the flag decides: true picks 0, false
    // picks 10.
    const std::vector<float> candidates = {0, 10};
    // Also a tie, seen from -5, but here the flag is true and the answer is still 0, although -10
    // is the smaller number.
    const std::vector<float> negatives = {0, -10};
    // ClampAngle shifts by one turn before clamping: -400 + 360 = -40, and 740 - 360 = 380, which
    // the limit of 400 allows. ClampDegrees first wraps 350 to -10, which already lies within -20
    // to 20. DeltaRepeating crosses the seam: 350 to 10 is +20, not -340. The captured candidate
    // lists are locals, which works because the rows run before this test returns.
    RunTable({
        {"clamp max only", [] { return M::Clamp(5.0f, 0.0f, 3.0f, false, true); }, 3.0f},
        {"clamp max only leaves low", [] { return M::Clamp(-1.0f, 0.0f, 3.0f, false, true); }, -1.0f},
        {"clamp min only", [] { return M::Clamp(-1.0f, 0.0f, 3.0f, true, false); }, 0.0f},
        {"clamp double", [] { return static_cast<float>(M::Clamp(9.0, 0.0, 3.0)); }, 3.0f},
        {"angle one turn added", [] { return M::ClampAngle(-400, -90, 90); }, -40.0f},
        {"angle one turn removed", [] { return M::ClampAngle(740, 0, 400); }, 380.0f},
        {"wrap 190", [] { return M::WrapDegrees(190); }, -170.0f},
        {"wrap 180", [] { return M::WrapDegrees(180); }, 180.0f},
        {"wrap -180", [] { return M::WrapDegrees(-180); }, -180.0f},
        {"wrap 540", [] { return M::WrapDegrees(540); }, 180.0f},
        {"clamp degrees", [] { return M::ClampDegrees(350, -20, 20); }, -10.0f},
        {"repeat in range", [] { return M::RepeatInRange(0, 10, 25); }, 5.0f},
        {"repeat in empty range", [] { return M::RepeatInRange(3, 3, 25); }, 25.0f},
        {"delta repeating up", [] { return M::DeltaRepeating(0, 360, 350, 10); }, 20.0f},
        {"delta repeating down", [] { return M::DeltaRepeating(0, 360, 10, 350); }, -20.0f},
        {"nearest half", [] { return M::RoundToNearestHalf(1.7f); }, 1.5f},
        {"nearest half negative", [] { return M::RoundToNearestHalf(-1.7f); }, -1.5f},
        {"nearest half small", [] { return M::RoundToNearestHalf(0.49f); }, 0.0f},
        {"one decimal", [] { return M::RoundToDecimal(1.234f, 1); }, 1.2f},
        // Two decimals round to hundredths (not to multiples of 0.05).
        {"two decimals", [] { return M::RoundToDecimal(1.234f, 2); }, 1.23f},
        {"two decimals up", [] { return M::RoundToDecimal(1.237f, 2); }, 1.24f},
        {"no decimals to even", [] { return M::RoundToDecimal(2.5f, 0); }, 2.0f},
        {"closest smaller on a tie", [&] { return M::RoundToClosest(5, candidates, true); }, 0.0f},
        {"closest larger on a tie", [&] { return M::RoundToClosest(5, candidates, false); }, 10.0f},
        {"negative tie keeps the earlier", [&] { return M::RoundToClosest(-5, negatives, true); }, 0.0f},
        {"closest of none", [] { return M::RoundToClosest(5, {}, true); }, 0.0f},
        {"clamp magnitude", [] { return M::ClampMagnitude(-7, 5); }, -5.0f},
        {"clamp magnitude zero", [] { return M::ClampMagnitude(0, 5); }, 0.0f},
        {"clamp 0..inf", [] { return M::Clamp0Infinity(-2.0f); }, 0.0f},
        {"clamp 1..inf", [] { return M::Clamp1Infinity(0.5f); }, 1.0f},
        {"degrees from range", [] { return M::DegreesFromRange(1, 4); }, 90.0f},
        {"radians from range", [] { return M::RadiansFromRange(1, 2); }, 3.1415927f},
        {"largest difference", [] { return M::LargestDifference(std::vector<float>{3, -1, 2}); }, 4.0f},
        {"largest difference of none", [] { return M::LargestDifference({}); }, 0.0f},
    });
}

TEST(MathHelperClamping, WholeNumbersAndComparisons) {
    using M = MathHelper;
    // The period is max - min = 10, not 11: 12 becomes 2 and -3 becomes 7.
    EXPECT_EQ(M::RepeatInclusive(12, 0, 10), 2);
    EXPECT_EQ(M::RepeatInclusive(-3, 0, 10), 7);
    EXPECT_EQ(M::RepeatInclusive(25, 0, 10), 5);
    // 20 - 10 = 10 is already inside the inclusive range, so a multiple of the period from above
    // lands on max rather than on min.
    EXPECT_EQ(M::RepeatInclusive(20, 0, 10), 10);
    // A range of one value has a period of zero, so there is nothing to divide by and the bound
    // itself comes back.
    EXPECT_EQ(M::RepeatInclusive(5, 5, 5), 5);
    // Near the ends of int the distances do not fit in an int: still inside the range.
    EXPECT_EQ(M::RepeatInclusive(INT32_MAX, -5, 5), -3);
    // -2147483648 + 2147483650 = 2, a whole number of periods of 10.
    EXPECT_EQ(M::RepeatInclusive(INT32_MIN, -5, 5), 2);
    // The width of the full int range is 2^32 - 1, too large for an int. Values already inside
    // must come back unchanged.
    EXPECT_EQ(M::RepeatInclusive(INT32_MIN, INT32_MIN, INT32_MAX), INT32_MIN);
    EXPECT_EQ(M::RepeatInclusive(7, INT32_MIN, INT32_MAX), 7);
    EXPECT_EQ(M::RepeatInclusive(INT32_MAX, 0, 10), 7);
    EXPECT_EQ(M::Clamp0Infinity(-3), 0);
    EXPECT_EQ(M::Clamp1Infinity(-3), 1);
    EXPECT_EQ(M::Difference(3, -4), 7);
    EXPECT_EQ(M::Difference(INT32_MAX, -1), INT32_MIN);  // wraps rather than trapping
    // The sum wraps in the same way as the difference above.
    EXPECT_EQ(M::Sum(std::vector<int>{INT32_MAX, 1}), INT32_MIN);
    EXPECT_TRUE(M::NearlyEqual(1, 1, 0));
    // The limit is exclusive: a difference of exactly 0.5 is not near. Equal values pass even with
    // a limit of 0, as the line before shows.
    EXPECT_FALSE(M::NearlyEqual(1, 1.5f, 0.5f));
    EXPECT_THROW(M::Min({}), std::invalid_argument);
    EXPECT_FLOAT_EQ(M::Max(std::vector<float>{1, 5, 2}), 5.0f);
    float x1 = 0, x2 = 0;
    EXPECT_TRUE(M::QuadraticSolver(1, -3, 2, x1, x2));
    // The discriminant is 9 - 8 = 1, so the roots are (3 + 1) / 2 and (3 - 1) / 2, with the larger
    // one in x1.
    EXPECT_FLOAT_EQ(x1, 2.0f);
    EXPECT_FLOAT_EQ(x2, 1.0f);
    EXPECT_FALSE(M::QuadraticSolver(1, 0, 1, x1, x2));
    // The variables still held 2 and 1 from the solved equation, so this proves that a failed
    // solve overwrites both outputs.
    EXPECT_TRUE(std::isnan(x1) && std::isnan(x2));
    // Only range, repeatability and a difference between two texts are checked; the hash value
    // itself is not pinned.
    const float h = M::HashString("oxygen");
    EXPECT_GE(h, 0.0f);
    EXPECT_LE(h, 1.0f);
    EXPECT_EQ(h, M::HashString("oxygen"));
    EXPECT_NE(h, M::HashString("oxygen2"));
    // Exact halves go to the even neighbour: 0.5 to 0, 1.5 to 2 and -2.5 to -2.
    EXPECT_EQ(M::RoundVector3({0.5f, 1.5f, -2.5f}), Vector3(0, 2, -2));
    EXPECT_EQ(M::ToKMB(1500), "1.5K");
}

TEST(MathHelperGeometry, ConventionsAndSegments) {
    using M = MathHelper;
    EXPECT_FLOAT_EQ(M::AngleBetween({1, 0}, {0, -1}), 90.0f);
    EXPECT_FLOAT_EQ(M::AngleBetween({1, 0}, {0, 1}), 270.0f);
    EXPECT_FLOAT_EQ(M::AngleBetween({1, 0}, {1, 0}), 0.0f);
    EXPECT_EQ(M::RotatePointAroundPivot({2, 0, 7}, {1, 0, 0}, 90.0f), Vector3(1, 1, 0));  // the Z is lost
    // The offset from the pivot is (1, 0, 0); a quarter turn about Y takes it to (0, 0, -1), and
    // adding the pivot gives (1, 0, -1).
    EXPECT_EQ(M::RotatePointAroundPivot({2, 0, 0}, {1, 0, 0}, Vector3(0, 90, 0)), Vector3(1, 0, -1));
    // The perpendicular foot would be at x = 5, past the end of the segment, so the result stops
    // at x = 2. The distance below is then measured to that end: 3 * 3 + 5 * 5 = 34.
    EXPECT_EQ(M::ProjectPointOnLine({5, 5, 0}, {0, 0, 0}, {2, 0, 0}), Vector3(2, 0, 0));
    EXPECT_FLOAT_EQ(M::DistanceBetweenPointAndLine({5, 5, 0}, {0, 0, 0}, {2, 0, 0}), std::sqrt(34.0f));
    // A segment of no length has no direction to project on; its single point is the answer.
    EXPECT_EQ(M::ProjectPointOnLine({5, 5, 0}, {1, 1, 1}, {1, 1, 1}), Vector3(1, 1, 1));
    // At 45 degrees both components are about 0.707 and are stretched until they reach the
    // square's edge at 1.
    EXPECT_EQ(M::CircleToSquare(3.1415927f / 4), Vector2(1, 1));
    EXPECT_EQ(M::CircleToSquare(0), Vector2(0, 1));
    // Sine comes first here, so 90 degrees is +X, while the 2D direction below puts cosine first
    // and gives +Y. Swapping the two conventions would break callers.
    EXPECT_EQ(M::DegreesToVector2(90), Vector2(1, 0));
    EXPECT_EQ(M::DirectionFromAngle2D(90, 0), Vector3(0, 1, 0));
    // The two angles are added: 45 + 45 = 90 degrees, which is +X.
    EXPECT_EQ(M::DirectionFromAngle(45, 45), Vector3(1, 0, 0));
    const Vector2 v(0.1f, 0.7f);
    const Vector2 same = M::RotateVector2(v, 0.0f);
    // Comparing bytes leaves no tolerance, so a turn by zero may not introduce any rounding.
    EXPECT_EQ(std::memcmp(&same, &v, sizeof v), 0);  // bit for bit
}

TEST(MathHelperRandom, DrawsAndChances) {
    engine::testing::ScriptedRandom rnd;
    EXPECT_EQ(MathHelper::RollADice(1), 1);
    // The upper bound of the integer draw is exclusive, so a die with one side asks for 1 up to 2.
    EXPECT_EQ(rnd.draws(), (std::vector<std::string>{"Range(1,2)"}));
    // Chance(p) passes for exactly p of the hundred draws 0..99.
    struct ChanceCase {
        int percent;
        int passes;
    };
    // Percentages outside 0 to 100 behave like the nearest end: -1 never passes and 250 always
    // does.
    for (const ChanceCase c : {ChanceCase{0, 0}, ChanceCase{1, 1}, ChanceCase{50, 50}, ChanceCase{99, 99},
                               ChanceCase{100, 100}, ChanceCase{-1, 0}, ChanceCase{250, 100}}) {
        int passes = 0;
        // Feeding in each possible draw once makes the count exact, where real random draws would
        // give only an estimate.
        for (int r = 0; r < 100; ++r) {
            rnd.QueueInts({r});
            passes += MathHelper::Chance(c.percent) ? 1 : 0;
        }
        EXPECT_EQ(passes, c.passes) << "Chance(" << c.percent << ")";
    }
    // The log still holds the draws made so far; without clearing it the full comparison at the
    // end would fail.
    rnd.ClearDraws();
    rnd.QueueVectors({Vector3(0, 0, 0)});
    // A draw at the centre has no direction to normalise; the result must be the zero vector, not
    // NaN.
    EXPECT_EQ(MathHelper::RandomPointOnCircle(3), Vector2(0, 0));
    rnd.QueueVectors({Vector3(0.3f, -0.4f, 0)});
    // The draw has length 0.5, so it is scaled to (0.6, -0.8) and then by the radius 10.
    EXPECT_EQ(MathHelper::RandomPointOnCircle(10), Vector2(6, -8));
    // Three different values show that X, Y and Z are drawn in that order.
    rnd.QueueFloats({1, 2, 3});
    EXPECT_EQ(MathHelper::RandomVector3({0, 0, 0}, {5, 5, 5}), Vector3(1, 2, 3));
    rnd.QueueFloats({0, 90, 0});
    EXPECT_TRUE(RandomHelper::GetRandomRotation() == engine::Quaternion::Euler(0, 90, 0));
    // Compares the order and bounds of the draws as well: one per circle point, three per vector
    // and three per rotation.
    EXPECT_EQ(rnd.draws(), (std::vector<std::string>{"InsideUnitCircle", "InsideUnitCircle", "Range(0,5)", "Range(0,5)",
                                                     "Range(0,5)", "Range(0,360)", "Range(0,360)", "Range(0,360)"}));
}

}  // namespace
