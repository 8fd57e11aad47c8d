/*
 * Checks the number and countdown texts with tables of cases, and the random and direction helpers
 * with scripted draws. Each table row becomes its own named test, with CaseName deriving the name
 * from the input. The scripted generator returns queued values and logs each request, so the tests
 * can verify the order and number of draws as well as the results.
 */
#include "framework/utility/utility.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/render/mesh_renderer.h"
#include "engine/testing/comma_locale.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/scripted_random.h"

namespace {

using engine::Vector3;

struct KmbCase {
    int64_t num;
    const char* text;
};
// GoogleTest finds this overload through the type's namespace and uses it to print the row when a
// test fails.
void PrintTo(const KmbCase& c, std::ostream* os) { *os << c.num << " -> \"" << c.text << '"'; }

// A case's name from its input: "-0.016" is "minus0_016", so a failure names the row.
std::string CaseName(const std::string& input) {
    // GoogleTest accepts only letters, digits and underscores in these names. They must also be
    // unique within a suite, so spelling out the minus keeps 999 and -999 apart.
    std::string out;
    for (char c : input) {
        if (c == '-') out += "minus";
        else if (std::isalnum(static_cast<unsigned char>(c))) out += c;
        else out += '_';
    }
    return out;
}

class ToKmbTable : public ::testing::TestWithParam<KmbCase> {};

TEST_P(ToKmbTable, GivesTheInterfaceText) { EXPECT_EQ(Utility::ToKMB(GetParam().num), GetParam().text); }

// The rows sit on both sides of each unit change and rounding step. For example, 999949 gives
// (9999490 + 500) / 1000 = 9999 tenths, so it stays at "999.9K", while 999999 reaches 10000 tenths
// and reads "1000K".
INSTANTIATE_TEST_SUITE_P(Rows, ToKmbTable,
                         ::testing::Values(KmbCase{0, "0"}, KmbCase{999, "999"}, KmbCase{-999, "-999"},
                                           KmbCase{1000, "1K"}, KmbCase{1050, "1.1K"}, KmbCase{-1500, "-1.5K"},
                                           KmbCase{999'949, "999.9K"}, KmbCase{999'999, "1000K"},
                                           KmbCase{1'000'000, "1M"}, KmbCase{1'234'567, "1.23M"},
                                           KmbCase{1'235'000, "1.24M"}, KmbCase{1'000'000'000, "1B"},
                                           KmbCase{2'147'483'647, "2.147B"},
                                           // Binary floating point would round these two the wrong way.
                                           KmbCase{1'005'000, "1.01M"}, KmbCase{1'150, "1.2K"},
                                           KmbCase{-1'235'000, "-1.24M"}, KmbCase{999'999'999, "1000M"},
                                           KmbCase{INT64_MIN, "-9223372036.855B"}),
                         [](const ::testing::TestParamInfo<KmbCase>& info) {
                             return CaseName(std::to_string(info.param.num));
                         });

TEST(ToKmb, IgnoresTheProcessLocale) {
    engine::testing::ScopedCommaLocale comma;
    ASSERT_TRUE(comma.active()) << comma.error();
    // Confirms that the C library itself now uses a comma; otherwise the points expected below
    // would prove nothing.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    EXPECT_EQ(Utility::ToKMB(1500), "1.5K");
    EXPECT_EQ(Utility::ToKMB(-1'234'567), "-1.23M");
    EXPECT_EQ(Utility::ToKMB(2'147'483'647), "2.147B");
}

// Shared by the minute table and the hour table; only the expected text differs in form.
struct CountdownCase {
    float seconds;
    const char* text;
};
void PrintTo(const CountdownCase& c, std::ostream* os) { *os << fmt::format("{}", c.seconds) << " s -> \"" << c.text << '"'; }

// Names come from the float's formatted value, so infinity and NaN get readable names too.
std::string CountdownName(const ::testing::TestParamInfo<CountdownCase>& info) {
    return CaseName(fmt::format("{}", info.param.seconds));
}

class MinSecTable : public ::testing::TestWithParam<CountdownCase> {};
TEST_P(MinSecTable, Text) { EXPECT_EQ(Utility::ConvertSecondsToMinSecString(GetParam().seconds), GetParam().text); }
// As a float, 1e11 is 99999997952, which is 1666666632 minutes and 32 seconds. 1e12 lies beyond
// the limit of 128849018879 seconds, so it gives the same text as infinity.
INSTANTIATE_TEST_SUITE_P(Rows, MinSecTable,
                         ::testing::Values(CountdownCase{0, "00:00"}, CountdownCase{9.99f, "00:09"},
                                           CountdownCase{59.9f, "00:59"}, CountdownCase{60, "01:00"},
                                           CountdownCase{754.5f, "12:34"}, CountdownCase{3600, "60:00"},
                                           CountdownCase{6000, "100:00"},
                                           // A timer that undershoots by a frame shows zero, not "0-1:0-5".
                                           CountdownCase{-0.016f, "00:00"},
                                           // Just under a minute is not a minute and 59 seconds.
                                           CountdownCase{59.99999f, "00:59"},
                                           CountdownCase{1e11f, "1666666632:32"},
                                           // Past what an int of minutes holds, and a timer fed by a
                                           // rate of zero: the longest time the text can show.
                                           CountdownCase{1e12f, "2147483647:59"},
                                           CountdownCase{std::numeric_limits<float>::infinity(), "2147483647:59"},
                                           CountdownCase{std::numeric_limits<float>::quiet_NaN(), "00:00"},
                                           CountdownCase{-std::numeric_limits<float>::infinity(), "00:00"}),
                         CountdownName);

class HourMinSecTable : public ::testing::TestWithParam<CountdownCase> {};
TEST_P(HourMinSecTable, Text) {
    EXPECT_EQ(Utility::ConvertSecondsToHourMinSecString(GetParam().seconds), GetParam().text);
}
// 90000 seconds show 25 hours because hours do not wrap at a day. The float nearest 1e11 leaves
// 752 seconds after 27777777 hours, hence 12:32. 1e16 is past the limit and stops at the largest
// text.
INSTANTIATE_TEST_SUITE_P(Rows, HourMinSecTable,
                         ::testing::Values(CountdownCase{0, "00:00:00"}, CountdownCase{3661, "01:01:01"},
                                           CountdownCase{86399, "23:59:59"}, CountdownCase{90000, "25:00:00"},
                                           CountdownCase{-3, "00:00:00"},
                                           CountdownCase{1e11f, "27777777:12:32"},
                                           CountdownCase{1e16f, "2147483647:59:59"},
                                           CountdownCase{std::numeric_limits<float>::infinity(), "2147483647:59:59"}),
                         CountdownName);

TEST(MapValue, IsUnclamped) {
    EXPECT_FLOAT_EQ(Utility::MapValue(5, 0, 10, 100, 200), 150.0f);
    // Inputs beyond either end continue along the same line: 20 gives 20 * 10 + 100 = 300, and -5
    // gives -50 + 100 = 50.
    EXPECT_FLOAT_EQ(Utility::MapValue(20, 0, 10, 100, 200), 300.0f);
    EXPECT_FLOAT_EQ(Utility::MapValue(-5, 0, 10, 100, 200), 50.0f);
}

using UtilityDraws = engine::testing::EngineTest;

TEST_F(UtilityDraws, RandomHelpersDrawWhatTheyShould) {
    engine::testing::ScriptedRandom rnd;
    // Equal bounds: nothing drawn, the point at 90 degrees is +X.
    const Vector3 fixed = Utility::GetRandomPositionFromPartialDonut({1, 5, 1}, 90, 90, 2, 2);
    EXPECT_TRUE(rnd.draws().empty());
    // The radius of 2 along +X is added to the centre, so x goes from 1 to 3 while y and z stay.
    EXPECT_EQ(fixed, Vector3(3, 5, 1));
    // A reversed radius pair is no range: minRadius, no draw for it.
    rnd.QueueFloats({0.0f});
    const Vector3 reversed = Utility::GetRandomPositionFromPartialDonut({}, 0, 180, 3, 1);
    EXPECT_EQ(rnd.draws(), (std::vector<std::string>{"Range(0,180)"}));
    // The only queued value serves as the angle: 0 degrees points along +Z at the radius of 3.
    EXPECT_EQ(reversed, Vector3(0, 0, 3));
    // The log accumulates, so it is cleared before each check that compares it as a whole.
    rnd.ClearDraws();
    // Radius first, then angle.
    rnd.QueueFloats({4.0f, 0.0f});
    const Vector3 ring = Utility::GetRandomPositionFromPartialDonut({}, 0, 90, 2, 5);
    EXPECT_EQ(rnd.draws(), (std::vector<std::string>{"Range(2,5)", "Range(0,90)"}));
    // Reading the values in the other order would give a radius of 0 and put the point at the
    // centre.
    EXPECT_EQ(ring, Vector3(0, 0, 4));
    rnd.ClearDraws();
    // All axes off: still three draws, identity.
    const engine::Quaternion q = Utility::GetRandomRotation(false, false, false);
    EXPECT_EQ(rnd.draws(), (std::vector<std::string>{"Range(0,360)", "Range(0,360)", "Range(0,360)"}));
    EXPECT_TRUE(q == engine::Quaternion::identity());
    rnd.ClearDraws();
    // Three different values show which draw reaches which axis: only the second, 90, may appear
    // in the result, as the turn about Y.
    rnd.QueueFloats({10.0f, 90.0f, 30.0f});
    EXPECT_TRUE(Utility::GetRandomRotation(false, true, false) == engine::Quaternion::Euler(0, 90, 0));
    rnd.ClearDraws();
    // The noisy point keeps the height as its Y and draws once even with no radius.
    rnd.QueueVectors({Vector3(0.5f, 0.9f, -0.5f)});
    // With a radius of 0 the random offsets vanish, leaving the X and Z of the position; its Y of
    // 1 is replaced by the height.
    EXPECT_EQ(Utility::GetUpDirectionWithNoise({10, 1, 20}, 0, 3), Vector3(10, 3, 20));
    EXPECT_EQ(rnd.draws(), (std::vector<std::string>{"InsideUnitSphere"}));
    rnd.QueueVectors({Vector3(0.5f, 0.9f, -0.5f)});
    // The offsets are 0.5 * 2 = 1 and -0.5 * 2 = -1, giving x = 11 and z = 19; the 0.9 has no
    // effect.
    EXPECT_EQ(Utility::GetUpDirectionWithNoise({10, 1, 20}, 2, 3), Vector3(11, 3, 19));
}

TEST_F(UtilityDraws, DirectionsTurnAboutTheVerticalAxis) {
    engine::GameObject* go = engine::GameObject::Create("t");
    go->transform()->SetRotation(engine::Quaternion::Euler(30, 0, 0));  // pitched down
    const Vector3 turned = Utility::GetDirectionFromAngle(90, *go->transform());
    const Vector3 f = go->transform()->forward();
    // With no sideways part in forward, a quarter turn moves its whole Z component onto X.
    EXPECT_NEAR(turned.x, f.z, 1e-5f);
    EXPECT_NEAR(turned.y, f.y, 1e-5f);  // the pitch stays
    // The length of 2 survives the turn, since the input is not normalized.
    EXPECT_EQ(Utility::GetDirectionFromAngle(90, Vector3(0, 0, 2)), Vector3(2, 0, 0));
    // The heading form ignores pitch and is unit length.
    go->transform()->SetRotation(engine::Quaternion::Euler(30, 90, 0));
    // The heading of 90 and the angle of -90 cancel, leaving +Z.
    EXPECT_EQ(Utility::GetDirectionFromAngle2(-90, *go->transform()), Vector3(0, 0, 1));
    EXPECT_FALSE(Utility::GetAssemblyDirectory().empty());
}

TEST_F(UtilityDraws, DebugSphereMarksThePoint) {
    engine::GameObject* sphere = Utility::CreateDebugSphere({1, 2, 3});
    // The assertions on pointers stop the test before a null one is dereferenced.
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->transform()->position(), Vector3(1, 2, 3));
    // The sphere has no parent, so its local scale is also its size in the world.
    EXPECT_EQ(sphere->transform()->localScale(), Vector3(0.1f, 0.1f, 0.1f));
    auto* mesh = sphere->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mesh, engine::PrimitiveMesh::Sphere);
}

}  // namespace
