/*
 * A real but hidden window is opened for each test, and events are pushed into SDL's own queue, so
 * the route from the queue through PumpEvents to the engine is covered along with the PlayInWindow
 * loop. The fixture's shared window stays open beside it, which lets one test check that the
 * engine's screen size follows whichever window was pumped or drawn last. The loop tests read the
 * exit status and count the steps to tell why playing stopped.
 */
#include "desktop/window.h"

#include <gtest/gtest.h>

#include "desktop/run.h"
#include "desktop/testing/window_fixture.h"
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"

namespace desktop {
namespace {

using engine::testing::Recorder;

// A window of its own for each case, since closing one is for good; the shared one keeps drawing.
class OwnWindowTest : public testing::WindowTest {
protected:
    // The base set-up must come first, as the listener is created in its engine. A failed Open
    // ends the set-up with a fatal failure, and the test body, which uses the window unchecked, is
    // then skipped.
    void SetUp() override {
        testing::WindowTest::SetUp();
        std::string error;
        own = Window::Open({.width = 300, .height = 400, .title = "test", .visible = false}, error);
        ASSERT_TRUE(own) << error;
        Recorder::Journal().clear();
        engine::GameObject::Create("Listener")->AddComponent<Recorder>()->label = "game";
    }
    // SDL_PushEvent wants a non-const pointer and copies the event into the queue, so a by-value
    // parameter is enough. It returns 1 when the event was queued and 0 when a filter dropped it.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static std::vector<std::string> FocusCalls() {
        std::vector<std::string> out;
        for (const std::string& line : Recorder::Journal())
            if (line.find("Focus") != std::string::npos) out.push_back(line);
        return out;
    }
    std::unique_ptr<Window> own;
};

TEST_F(OwnWindowTest, PumpingFeedsTheEngineAndTheScreenTakesTheWindowSize) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 20;
    Push(down);
    EXPECT_TRUE(own->PumpEvents());
    EXPECT_EQ(engine::Screen::width(), own->metrics().pixelWidth);
    EXPECT_EQ(engine::Screen::height(), 400);
    Step();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    // The window is 400 rows high, so row 20 from the top becomes 400 - 1 - 20 = 379 from the
    // bottom.
    EXPECT_EQ(engine::Input::mousePosition(), engine::Vector3(10, 379, 0));
    // Both windows draw, each with its own context.
    PixelImage small;
    std::string error;
    ASSERT_TRUE(own->Capture(small, error)) << error;
    EXPECT_EQ(small.width, 300);
    // The screen follows the window that draws.
    EXPECT_EQ(Capture().width, 540);
    EXPECT_EQ(engine::Screen::width(), 540);
}

TEST_F(OwnWindowTest, PlayingStopsWhenTheWindowClosesAfterFocusLost) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    int steps = 0;
    const int status = PlayInWindow(engine(), *own, {}, [&](float dt) {
        engine().Step(dt);
        ++steps;
        return true;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(steps, 0) << "the close came before the first frame";
    EXPECT_TRUE(own->closed());
    // Closing is lasting: a later pump has no new event to read and still answers false, and the
    // focus line is not written again.
    EXPECT_FALSE(own->PumpEvents());
    EXPECT_EQ(FocusCalls(), std::vector<std::string>{"game.Focus(false)"});
}

TEST_F(OwnWindowTest, PlayingStopsWhenTheGameTimeIsUpOrAStepFails) {
    int steps = 0;
    // Three steps of 1/60 second add up to the 0.05 second limit, which ends the loop with status
    // 0.
    EXPECT_EQ(PlayInWindow(engine(), *own, {0.05, nullptr}, [&](float) {
                  engine().Step(1.0f / 60.0f);
                  ++steps;
                  return true;
              }),
              0);
    EXPECT_EQ(steps, 3);
    // A callback that returns false makes the status 1. The two runs below use the same failing
    // callback, so their 0 shows that the interrupt flag and the quit request are seen before a
    // step is taken.
    EXPECT_EQ(PlayInWindow(engine(), *own, {}, [&](float) { return false; }), 1);
    std::atomic<bool> interrupted{true};
    PlaySettings settings;
    settings.interrupted = &interrupted;
    EXPECT_EQ(PlayInWindow(engine(), *own, settings, [&](float) { return false; }), 0);
    engine::Application::Quit();
    EXPECT_EQ(PlayInWindow(engine(), *own, {}, [&](float) { return false; }), 0);
}

}  // namespace
}  // namespace desktop
