/*
 * Synthetic SDL events go through WindowEvents::Apply one at a time, and the tests then check what
 * the engine's input reports, what the game's focus listener was told and which effect flags came
 * back. Input results are read after a Step, because the step turns what Apply fed in into phases
 * such as began, moved and ended. Focus changes and the returned flags are checked without one.
 * One WindowEvents object lives through a whole test, so which buttons the game holds carries over
 * from one Apply to the next, and the order of the events matters.
 */
#include "desktop/window_events.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/engine_fixture.h"

namespace desktop {
namespace {

using engine::testing::Recorder;

// Window and pixel sizes are equal here, so x passes through unchanged and a row y becomes 959 -
// y.
constexpr WindowMetrics kPortrait{540, 960, 540, 960};

// SDL_Event is a union, so the coordinates must go into the member that matches the type. Motion
// events have no single button, and the argument is ignored for them.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
    }
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// The zeroed event leaves key.repeat at 0, which makes this a first press; a test that wants
// auto-repeat sets the field itself.
SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

class WindowEventsTest : public engine::testing::EngineTest {
protected:
    // The journal is shared by all recorders and outlives a test. The first clear drops lines left
    // from earlier tests, the second drops what creating the listener and its first step wrote, so
    // a test starts with an empty journal.
    WindowEventsTest() {
        Recorder::Journal().clear();
        engine::GameObject::Create("Listener")->AddComponent<Recorder>()->label = "game";
        Step();
        Recorder::Journal().clear();
    }
    // Keeps the journal's order and leaves out the listener's other callbacks, so a test can
    // compare the exact sequence of focus changes.
    std::vector<std::string> FocusCalls() const {
        std::vector<std::string> out;
        for (const std::string& line : Recorder::Journal())
            if (line.find("Focus") != std::string::npos) out.push_back(line);
        return out;
    }
    WindowEvents events;
};

TEST(WindowMetricsTest, WindowPointsBecomePixelsWithYUp) {
    struct Case {
        WindowMetrics metrics;
        int x, y;
        engine::Vector2 want;
    };
    // In the scaled case each window point covers two pixels: x is 100 * 2 = 200, and y is 959 -
    // 200 * 2 = 559. The flip uses the pixel height, not the window height.
    const Case cases[] = {
        {kPortrait, 0, 0, {0, 959}},             // top-left
        {kPortrait, 539, 959, {539, 0}},         // bottom-right
        {kPortrait, 100, 200, {100, 759}},
        {{270, 480, 540, 960}, 100, 200, {200, 559}},  // a window scaled up twice by the desktop
    };
    for (const Case& c : cases) {
        const engine::Vector2 got = ToScreenPixels(c.x, c.y, c.metrics);
        EXPECT_EQ(got, c.want) << c.x << "," << c.y << " -> " << got.x << "," << got.y;
    }
}

TEST(WindowKeysTest, KeysTheGameKnowsMapAndOthersDoNot) {
    EXPECT_EQ(KeyFromSdl(SDLK_a), engine::Key::A);
    EXPECT_EQ(KeyFromSdl(SDLK_z), engine::Key::Z);
    EXPECT_EQ(KeyFromSdl(SDLK_0), engine::Key::Alpha0);
    EXPECT_EQ(KeyFromSdl(SDLK_9), engine::Key::Alpha9);
    EXPECT_EQ(KeyFromSdl(SDLK_F1), engine::Key::F1);
    EXPECT_EQ(KeyFromSdl(SDLK_F12), engine::Key::F12);
    EXPECT_EQ(KeyFromSdl(SDLK_ESCAPE), engine::Key::Escape);
    EXPECT_EQ(KeyFromSdl(SDLK_LEFT), engine::Key::LeftArrow);
    // F13 lies just past the mapped function keys, and the keypad's 5 is a different SDL key from
    // the digit 5, so neither may fall into a neighbouring range.
    EXPECT_FALSE(KeyFromSdl(SDLK_F13).has_value());
    EXPECT_FALSE(KeyFromSdl(SDLK_KP_5).has_value());
}

TEST_F(WindowEventsTest, TheLeftButtonIsTouchZeroFromPressThroughRelease) {
    events.Apply(Mouse(SDL_MOUSEMOTION, 10, 10), kPortrait, false);
    events.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), kPortrait, false);
    Step();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(engine::Input::GetTouch(0).position, engine::Vector2(100, 759));
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));

    // The press is still held, so this motion moves the touch; the motion before the press had no
    // touch to move.
    events.Apply(Mouse(SDL_MOUSEMOTION, 130, 180), kPortrait, false);
    Step();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Moved);
    EXPECT_EQ(engine::Input::GetTouch(0).position, engine::Vector2(130, 779));
    EXPECT_TRUE(engine::Input::GetMouseButton(0));

    events.Apply(Mouse(SDL_MOUSEBUTTONUP, 130, 180), kPortrait, false);
    Step();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    // An ended touch is still listed for the step that reports its end, and the next step removes
    // it.
    Step();
    EXPECT_EQ(engine::Input::touchCount(), 0);

    // The right button is a mouse button, not a touch.
    events.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), kPortrait, false);
    Step();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(1));
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

// Who owns a press is settled when the button goes down. The overlay flag at release time is not
// what decides, so the game sees neither a release without a press nor a press that never ends.
TEST_F(WindowEventsTest, APressTheOverlayTakesNeverReachesTheGameNorDoesItsRelease) {
    events.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 20, 20), kPortrait, true);
    Step();
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    events.Apply(Mouse(SDL_MOUSEBUTTONUP, 20, 20), kPortrait, false);
    Step();
    EXPECT_FALSE(engine::Input::GetMouseButtonUp(0));
    // A press the game has keeps its release even when the overlay is under the pointer by then.
    events.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 300, 300), kPortrait, false);
    Step();
    events.Apply(Mouse(SDL_MOUSEBUTTONUP, 20, 20), kPortrait, true);
    Step();
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
}

TEST_F(WindowEventsTest, LosingFocusLetsGoOfEverythingAndRaisesFocusOnceEachWay) {
    events.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100), kPortrait, false);
    events.Apply(Key(SDL_KEYDOWN, SDLK_SPACE), kPortrait, false);
    Step();
    ASSERT_TRUE(engine::Input::GetMouseButton(0));
    ASSERT_TRUE(engine::Input::GetKey(engine::Key::Space));

    events.Apply(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), kPortrait, false);
    events.Apply(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), kPortrait, false);  // said twice by some desktops
    // The focus flag changes inside Apply, before any step; the forced releases show up in the
    // input state after the next one.
    EXPECT_FALSE(engine().applicationFocused());
    Step();
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    EXPECT_TRUE(engine::Input::GetKeyUp(engine::Key::Space));
    // The release of a button let go on focus loss changes nothing.
    events.Apply(Mouse(SDL_MOUSEBUTTONUP, 100, 100), kPortrait, false);
    Step();
    EXPECT_FALSE(engine::Input::GetMouseButtonUp(0));

    events.Apply(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), kPortrait, false);
    events.Apply(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), kPortrait, false);
    EXPECT_TRUE(engine().applicationFocused());
    // Four focus events leave two lines, since a repeat of the state the engine is already in
    // raises nothing.
    EXPECT_EQ(FocusCalls(), (std::vector<std::string>{"game.Focus(false)", "game.Focus(true)"}));
}

TEST_F(WindowEventsTest, ClosingRaisesFocusLostThenStops) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> before;
        SDL_Event close;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const Case cases[] = {
        {"quit", {}, quit},
        {"close button", {}, WindowEvent(SDL_WINDOWEVENT_CLOSE)},
        // Focus went first: closing does not raise it a second time.
        {"unfocused", {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, quit},
    };
    for (const Case& c : cases) {
        Recorder::Journal().clear();
        // The cases share one engine, and each ends with focus lost. Focus is given back first,
        // and the journal is cleared again so that the resulting Focus(true) line does not count
        // against the case.
        events.Apply(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), kPortrait, false);
        Recorder::Journal().clear();
        for (const SDL_Event& e : c.before) EXPECT_FALSE(events.Apply(e, kPortrait, false).closed) << c.name;
        EXPECT_TRUE(events.Apply(c.close, kPortrait, false).closed) << c.name;
        EXPECT_EQ(FocusCalls(), std::vector<std::string>{"game.Focus(false)"}) << c.name;
    }
}

TEST_F(WindowEventsTest, F1TogglesTheOverlayAndResizingIsReported) {
    EXPECT_TRUE(events.Apply(Key(SDL_KEYDOWN, SDLK_F1), kPortrait, false).toggleOverlay);
    // SDL keeps sending key-down events while a key is held and marks them with repeat. Acting on
    // those would flip the overlay back and forth.
    SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_F1);
    repeat.key.repeat = 1;
    EXPECT_FALSE(events.Apply(repeat, kPortrait, false).toggleOverlay);  // held down: once
    EXPECT_FALSE(events.Apply(Key(SDL_KEYUP, SDLK_F1), kPortrait, false).toggleOverlay);
    EXPECT_TRUE(events.Apply(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), kPortrait, false).resized);
}

}  // namespace
}  // namespace desktop
