/*
 * Walks one screen through its defaults, a resize, and good and bad safe areas, in an order where
 * later checks build on the size and area left by earlier ones.
 */
#include "engine/platform/screen.h"

#include <gtest/gtest.h>

#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using ScreenTest = testing::EngineTest;

TEST_F(ScreenTest, HeadlessDefaultsAndChecks) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 1920));

    Screen::SetSafeArea({0, 100, 1080, 1700});
    EXPECT_EQ(Screen::safeArea(), Rect(0, 100, 1080, 1700));
    const uint64_t v = Screen::version();
    Screen::SetResolution(720, 1280);  // a new screen starts with all of it safe
    EXPECT_GT(Screen::version(), v);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 720, 1280));

    // A refused size must leave the 720 x 1280 screen in place.
    Screen::SetResolution(0, 100);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "at least 1 x 1"));
    EXPECT_EQ(Screen::width(), 720);

    // The edges run from -10 to 790 across and 50 to 1050 up; only the horizontal ones pass the
    // 720 x 1280 screen, so the height stays 1000.
    Screen::SetSafeArea({-10, 50, 800, 1000});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "reaches outside"));
    EXPECT_EQ(Screen::safeArea(), Rect(0, 50, 720, 1000));
    Screen::SetSafeArea({0, Mathf::Infinity, 10, 10});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "must be finite"));
    EXPECT_EQ(Screen::safeArea(), Rect(0, 50, 720, 1000));
}

}  // namespace
}  // namespace engine
