/*
 * Tests how raw events are spread over frames, by feeding the device side, stepping the engine and
 * reading through Input. Covered are the one-frame down and up flags, quick taps, the position at
 * a press, events that arrive after a frame has settled, the mouse read as a touch, keys and other
 * buttons, and refused input.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

class InputTest : public testing::EngineTest {
protected:
    InputSystem& device() { return engine().System<InputSystem>(); }

    // One letter per frame: D went down, H held, U went up, - nothing.
    std::string Button0Over(int frames) {
        std::string out;
        for (int i = 0; i < frames; ++i) {
            Step();
            const PointerState& p = Input::Pointer();
            // Down is tested before held because both are true in the frame of the press.
            out += p.down[0] ? 'D' : p.up[0] ? 'U' : p.held[0] ? 'H' : '-';
        }
        return out;
    }
};

TEST_F(InputTest, WentDownAndWentUpHoldForExactlyOneFrame) {
    device().PressButton(0);
    EXPECT_EQ(Button0Over(3), "DHH");
    device().ReleaseButton(0);
    EXPECT_EQ(Button0Over(2), "U-");
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesStillShowAHeldFrame) {
    // A quick tap between frames: the release waits, so "went down" and "went up" never share a frame.
    device().PressButton(0);
    device().ReleaseButton(0);
    // No H appears: the press frame itself is the held frame, and the release lands in the very
    // next one.
    EXPECT_EQ(Button0Over(3), "DU-");
    // Release then press again (a double tap while held): the second press waits a frame.
    device().PressButton(0);
    EXPECT_EQ(Button0Over(1), "D");
    device().ReleaseButton(0);
    device().PressButton(0);
    // The release is applied first and the second press has to wait, since the button already went
    // up in that frame.
    EXPECT_EQ(Button0Over(3), "UDH");
}

TEST_F(InputTest, ThePressFrameSeesWhereThePressHappened) {
    device().MovePointer({10, 20});
    // Both moves come before the press, so both apply in its frame and the later one wins.
    device().MovePointer({100, 200});
    device().PressButton(0);
    device().MovePointer({300, 400});
    // Sits behind the waiting move and so waits with it; in the next frame the move is applied
    // first and the release after it.
    device().ReleaseButton(0);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 400, 0));
    // From (100, 200) to (300, 400).
    EXPECT_EQ(Input::Pointer().delta, Vector2(200, 200));
    EXPECT_EQ(device().pendingEvents(), 0u);
}

TEST_F(InputTest, EventsFedAfterAFrameBelongToTheNextOneEvenWhenNobodyRead) {
    device().PressButton(0);
    // The end of the frame settles it, so the release fed next cannot slip into this frame.
    Step();  // nothing reads in this frame
    device().ReleaseButton(0);
    // Still true after the release was fed, because the frame's state is already fixed.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, MouseButtonZeroIsTouchZero) {
    struct Expect {
        const char* action;
        int count;
        TouchPhase phase;
        Vector2 delta;
    };
    // Applied in the same frame as the press below, yet the table expects a zero delta there: a
    // touch that has just begun reports no movement.
    device().MovePointer({50, 60});
    const std::vector<Expect> table = {
        {"press", 1, TouchPhase::Began, {0, 0}},
        {"stay", 1, TouchPhase::Stationary, {0, 0}},
        {"move", 1, TouchPhase::Moved, {5, -5}},
        {"release", 1, TouchPhase::Ended, {0, 0}},
        {"idle", 0, TouchPhase::Ended, {0, 0}},
    };
    for (const Expect& e : table) {
        const std::string a = e.action;
        if (a == "press") device().PressButton(0);
        // From (50, 60) to (55, 55), which is the delta (5, -5) in the table.
        if (a == "move") device().MovePointer({55, 55});
        if (a == "release") device().ReleaseButton(0);
        Step();
        SCOPED_TRACE(a);
        ASSERT_EQ(Input::touchCount(), e.count);
        // With no touch there is nothing more to compare, so the phase and delta of the idle row
        // are not used.
        if (e.count == 0) continue;
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, e.phase);
        EXPECT_EQ(t.deltaPosition, e.delta);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // The last step left no finger, so asking for touch 0 now gives the error that the count above
    // proved absent until here.
    Input::GetTouch(0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Touch 0 does not exist"));
}

TEST_F(InputTest, OtherButtonsAndKeysKeepTheirOwnState) {
    device().PressButton(1);
    device().PressKey(Key::Space);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);  // only the left button is a finger
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Return));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    // Focus lost: everything held is let go.
    device().ReleaseAll();
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKeyUp(Key::Return));
}

TEST_F(InputTest, UnknownButtonsAndKeysAreRefusedWithAnError) {
    device().PressButton(3);
    device().PressButton(-1);
    device().PressKey(Key::Count);
    // Refused when fed, so nothing reaches the queue.
    EXPECT_EQ(device().pendingEvents(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Pointer button 3 does not exist"));
    // Reading an unknown button gives false rather than indexing past the array.
    EXPECT_FALSE(Input::GetMouseButton(7));
}

}  // namespace
}  // namespace engine
