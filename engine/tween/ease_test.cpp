/*
 * Checks the easing curves at their ends, at hand-computed points between them, and under changed
 * shape parameters. The first test walks the enum by number and also checks that names convert
 * back to the same curve. The rest call Evaluate directly and need no engine.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndHasAName) {
    // Relies on the enumerators being numbered without gaps from 0 and on InOutBounce being the
    // last; a curve added after it would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease ease = static_cast<Ease>(i);
        const std::string_view name = EnumName(ease);
        SCOPED_TRACE(std::string(name) + " (" + std::to_string(i) + ")");
        ASSERT_FALSE(name.empty());  // content files name eases
        EXPECT_EQ(EnumFromName<Ease>(name), ease);
        EXPECT_FLOAT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f);
    }
}

// `expected` holds for the default EaseParams, as the loop passes none.
struct Golden {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from the curve definitions.
TEST(Ease, GoldenValues) {
    // At t = 0.5 an In curve and its Out partner add up to 1, such as 0.13397460 and 0.86602540
    // for Circ. InOutExpo at 0.25 is 0.5 * 2^-5 = 0.015625.
    const Golden cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.13397460f},
        {Ease::OutCirc, 0.5f, 0.86602540f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const Golden& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.ease)) + " at " + std::to_string(c.t));
        // The tolerance is absolute and leaves room for float rounding in the sines, roots and
        // powers.
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-6f);
    }
}

TEST(Ease, UnsetIsTheDefaultOutQuad) {
    // Exact equality is fair here because both labels run the same return statement.
    for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_EQ(Evaluate(Ease::Unset, t), Evaluate(Ease::OutQuad, t));
}

TEST(Ease, ShapeParametersChangeBackAndElastic) {
    // No overshoot turns OutBack into OutCubic.
    EaseParams flat;
    // With overshoot 0 the formula shrinks to u * u * u + 1, and u = -0.5 gives 0.875.
    flat.overshoot = 0.0f;
    EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, flat), 0.875f, 1e-6f);
    // A bigger overshoot goes further past the end.
    EaseParams strong;
    strong.overshoot = 3.0f;
    // At t = 0.7 the stronger curve stands at about 1.162 and the default at about 1.080.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f, strong), Evaluate(Ease::OutBack, 0.7f));
    // A longer period slows the elastic swing: it is still climbing where the default has turned.
    EaseParams slow;
    slow.period = 0.6f;
    // The default stands at 0.875 here, with its sine at -1, while the slower swing stands at
    // 1.125, with its sine at +1.
    EXPECT_NE(Evaluate(Ease::OutElastic, 0.3f, slow), Evaluate(Ease::OutElastic, 0.3f));
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutElastic, 1.0f, slow), 1.0f);
}

}  // namespace
}  // namespace engine
