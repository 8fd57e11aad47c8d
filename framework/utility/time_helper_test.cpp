/*
 * Checks both directions of the clock conversion, first with ordinary texts and then under a
 * process locale that writes decimals with a comma. The formatting cases sit in a table that also
 * covers flag combinations without a format, for which the result is empty.
 */
#include "framework/utility/time_helper.h"

#include <gtest/gtest.h>

#include "engine/testing/comma_locale.h"

namespace {

using Brindle::Helpers::TimeHelper;

// One row: the time, the four display flags in the order FloatToTimeString takes them, and the
// expected text.
struct TextCase {
    float t;
    bool h, m, s, ms;
    std::optional<std::string> text;
};

TEST(TimeHelper, FloatToTimeStringFormats) {
    // The sum is 3725.5 seconds: 1 hour, 2 minutes and 5.5 seconds. The half second is exact in a
    // float, so the text ends in exactly .500.
    const float hour25 = 3600 + 120 + 5.5f;
    const std::vector<TextCase> cases = {
        {hour25, true, true, true, true, "01:02:05.500"},
        {hour25, true, true, true, false, "01:02:05"},
        {125.25f, false, true, true, false, "02:05"},
        {125.25f, false, true, true, true, "02:05.250"},
        {125, false, false, true, false, "05"},  // seconds within the minute
        {125.25f, false, false, true, true, "05.250"},
        {7322, false, true, true, false, "122:02"},  // minutes not capped without hours
        {10, true, false, false, false, std::nullopt},
        {10, false, false, false, false, std::nullopt},
        {10, true, false, true, false, std::nullopt},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(TimeHelper::FloatToTimeString(c.t, c.h, c.m, c.s, c.ms), c.text)
            << c.t << " " << c.h << c.m << c.s << c.ms;
    }
}

TEST(TimeHelper, TimeStringToFloatReadsFourParts) {
    EXPECT_FLOAT_EQ(TimeHelper::TimeStringToFloat("01:02:03:500"), 3723.5f);
    EXPECT_FLOAT_EQ(TimeHelper::TimeStringToFloat("xx:02:03:500"), 123.5f);  // an unreadable part adds nothing
    try {
        // This text has 11 characters, one short because its hour has a single digit.
        TimeHelper::TimeStringToFloat("1:02:03:500");
        FAIL() << "a text of another length is an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The time in the TimeStringToFloat method must be specified using a hh:mm:ss:SSS syntax");
    }
    // 754 whole seconds are 12 * 60 + 34; the half second is dropped.
    EXPECT_EQ(TimeHelper::ConvertSecondsToMinSecString(754.5f), "12:34");
}

TEST(TimeHelper, TextsIgnoreTheProcessLocale) {
    engine::testing::ScopedCommaLocale comma;
    // Without an active comma locale the checks below would pass without testing anything.
    ASSERT_TRUE(comma.active()) << comma.error();
    EXPECT_EQ(TimeHelper::FloatToTimeString(125.25f, false, true, true, true), "02:05.250");
    EXPECT_FLOAT_EQ(TimeHelper::TimeStringToFloat("00:00:03:500"), 3.5f);
    EXPECT_FLOAT_EQ(TimeHelper::TimeStringToFloat("00:00:2.5:00"), 2.5f);  // a point, not the locale's comma
}

}  // namespace
