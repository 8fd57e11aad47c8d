/*
 * Checks calendar dates, their text form and the clock through the public calls. Dates built from
 * parts serve as expected values for differences, parsing and settings, so the first test, which
 * settles which parts make a date, underlies the rest. The clock test swaps the time source inside
 * a scope and expects the machine's time back after it.
 */
#include <gtest/gtest.h>

#include "engine/platform/clock.h"
#include "engine/core/settings.h"
#include "engine/platform/date_time.h"
#include "engine/testing/fake_clock.h"

namespace engine {
namespace {

TEST(DateTime, PartsMakeOnlyDatesThatExist) {
    struct Case {
        int y, mo, d, h, mi, s;
        bool exists;
    };
    // Leap years follow the Gregorian rule: 2024 divides by 4, 1900 fails as a century, 2000
    // passes because it divides by 400. The other rows pin the limits: years 1 to 9999, hours to
    // 23, minutes to 59.
    const std::vector<Case> cases = {
        {2024, 2, 29, 0, 0, 0, true},   {2023, 2, 29, 0, 0, 0, false}, {2000, 2, 29, 0, 0, 0, true},
        {1900, 2, 29, 0, 0, 0, false},  {2024, 4, 31, 0, 0, 0, false}, {2024, 12, 31, 23, 59, 59, true},
        {2024, 1, 1, 24, 0, 0, false},  {2024, 13, 1, 0, 0, 0, false}, {0, 1, 1, 0, 0, 0, false},
        {9999, 12, 31, 0, 0, 0, true},  {2024, 1, 1, 0, 60, 0, false}, {1, 1, 1, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        const auto t = DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.has_value(), c.exists) << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi;
        // An impossible date comes back empty, so the parts are compared only when there is a
        // value to read.
        if (t) {
            EXPECT_EQ(t->year(), c.y);
            EXPECT_EQ(t->month(), c.mo);
            EXPECT_EQ(t->day(), c.d);
            EXPECT_EQ(t->hour(), c.h);
            EXPECT_EQ(t->minute(), c.mi);
            EXPECT_EQ(t->second(), c.s);
        }
    }
    EXPECT_TRUE(DateTime::FromParts(1, 1, 1)->isZero()) << "the first moment is the zero value";
    EXPECT_EQ(DateTime::FromParts(2024, 1, 1)->dayOfWeek(), 1) << "a Monday";
    EXPECT_EQ(DateTime::FromParts(2000, 3, 5)->dayOfWeek(), 0) << "a Sunday";
}

TEST(DateTime, DifferencesKeepFractionsOfSecondsAcrossDaysAndYears) {
    const DateTime a = *DateTime::FromParts(2023, 12, 31, 23, 59, 30, 250);
    const DateTime b = *DateTime::FromParts(2024, 1, 1, 0, 0, 15, 750);
    // 29.75 seconds are left before midnight and 15.75 follow it, which makes 45.5 across the
    // year's end.
    EXPECT_DOUBLE_EQ((b - a).totalSeconds(), 45.5);
    EXPECT_DOUBLE_EQ((a - b).totalSeconds(), -45.5);
    EXPECT_EQ(a.AddSeconds(45.5), b);
    EXPECT_DOUBLE_EQ((*DateTime::FromParts(2024, 3, 1) - *DateTime::FromParts(2024, 2, 1)).totalDays(), 29.0);
    EXPECT_LT(a, b);
}

TEST(DateTime, TextReadsBackToTheSameTick) {
    // The text carries seven decimals, so 120 ms plus 34 steps of 0.0000001 s must print as
    // .1200034.
    const DateTime t = DateTime(*DateTime::FromParts(2024, 7, 9, 8, 5, 3, 120)).AddSeconds(0.0000034);
    EXPECT_EQ(t.ToString(), "2024-07-09T08:05:03.1200034");
    EXPECT_EQ(DateTime::Parse(t.ToString()), t);
    EXPECT_EQ(DateTime().ToString(), "0001-01-01T00:00:00.0000000");
    EXPECT_EQ(DateTime::Parse("0001-01-01T00:00:00"), DateTime());
    // A short fraction counts from the left: .5 is 500 ms, not five of the smallest steps.
    EXPECT_EQ(DateTime::Parse("2024-07-09T08:05:03.5"), DateTime::FromParts(2024, 7, 9, 8, 5, 3, 500));

    // Each string breaks one rule, such as a missing time, a space for the T, a one-digit month, a
    // day that doesn't exist, an empty or eight-digit fraction, a zone letter or a sign in the
    // year.
    for (const char* bad : {"", "2024-07-09", "2024-07-09 08:05:03", "2024-7-09T08:05:03", "2024-02-30T00:00:00",
                            "2024-07-09T08:05:03.", "2024-07-09T08:05:03.12345678", "2024-07-09T08:05:03Z",
                            "2024-07-09T08:05:03.12a", "+024-07-09T08:05:03"})
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
}

struct Stamp {
    DateTime firstEnter;
    static void Describe(Settings<Stamp>& s) { s.Field("firstEnter", &Stamp::firstEnter); }
};

TEST(DateTime, SettingsReadAndWriteItAsText) {
    Stamp s{*DateTime::FromParts(2024, 5, 1, 10, 20, 30, 400)};
    JsonWriter w;
    const Json j = WriteFields(s, w);
    EXPECT_EQ(j["firstEnter"], "2024-05-01T10:20:30.4000000");
    Stamp back;
    JsonReader r;
    ASSERT_TRUE(ReadFields(back, j, r)) << r.error();
    EXPECT_EQ(back.firstEnter, s.firstEnter);

    JsonReader r2;
    EXPECT_FALSE(ReadFields(back, Json::parse(R"({"firstEnter": "yesterday"})"), r2));
    EXPECT_EQ(r2.errorPointer(), "/firstEnter");
    EXPECT_EQ(back.firstEnter, s.firstEnter) << "a bad value leaves the old one";
}

TEST(Clock, TestsPutInAClockOfTheirOwnAndGetTheMachinesBack) {
    const DateTime machineBefore = Clock::Now();
    EXPECT_GE(machineBefore.year(), 2020) << "the machine's local time";
    {
        // The fake clock answers Clock::Now() until the end of this block; its destruction brings
        // the machine's clock back.
        testing::FakeClock fake(*DateTime::FromParts(2030, 6, 1, 9, 0, 0));
        EXPECT_EQ(Clock::Now(), *DateTime::FromParts(2030, 6, 1, 9, 0, 0));
        // 90.25 seconds are 1 minute, 30 seconds and 250 ms, so fractions must survive the
        // advance.
        fake.Advance(90.25);
        EXPECT_EQ(Clock::Now(), *DateTime::FromParts(2030, 6, 1, 9, 1, 30, 250));
    }
    const DateTime machineAfter = Clock::Now();
    EXPECT_GE(machineAfter, machineBefore);
    EXPECT_LT((machineAfter - machineBefore).totalSeconds(), 60.0);
}

}  // namespace
}  // namespace engine
