#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "engine/core/engine.h"
#include "engine/core/enum_names.h"
#include "engine/core/vector.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen. On the desktop the mouse with button 0 held is touch 0.
struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels, x to the right, y up
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Keys the game and the developer tools read.
enum class Key {
    None = 0,
    Space, Return, Escape, Backspace, Tab, LeftShift, LeftControl,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// The pointer as seen during one frame.
struct PointerState {
    static constexpr int kButtons = 3;  // left, right, middle
    Vector2 position;                   // pixels, x to the right, y up
    Vector2 delta;                      // movement since the previous frame
    std::array<bool, kButtons> down{};  // went down this frame
    std::array<bool, kButtons> held{};  // is down
    std::array<bool, kButtons> up{};    // went up this frame
};

// What the player does with the pointer and the keys, read once per frame. "Went down" and "went up"
// hold for exactly the frame in which the change is first seen.
class Input {
public:
    static const PointerState& Pointer();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, x to the right, y up, z 0.
    static Vector3 mousePosition();

    static int touchCount();
    // Touch `index` (only 0 exists); an index out of range gives an ended touch and an error.
    static Touch GetTouch(int index);

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
};

// The device side: the desktop window and test scripts feed raw events here at any time; they take
// effect at the next frame boundary, in order. A press and its release never land in the same frame
// (the release waits one frame), so every press is seen as held for at least one frame and readers
// that check "went down" before "went up" never miss either. Moves after a press wait for the next
// frame too, so the press frame sees the position where the press happened.
class InputSystem : public EngineSystem {
public:
    // Pixels with x to the right and y up (a window whose rows run downwards flips y first).
    void MovePointer(Vector2 position);
    // Presses at the current position; buttons are 0 (left), 1 (right), 2 (middle).
    void PressButton(int button);
    void ReleaseButton(int button);
    void PressKey(Key key);
    void ReleaseKey(Key key);
    // Lets go of every held button and key (the window lost focus).
    void ReleaseAll();

    // The state of the current frame.
    const PointerState& pointer();
    bool keyHeld(Key key);
    bool keyDown(Key key);
    bool keyUp(Key key);
    // Events not yet applied (they wait for a later frame).
    size_t pendingEvents() const { return _queue.size(); }

    // Settles the frame even when nothing read the pointer in it, so events fed after the frame
    // belong to the next one.
    void EndOfFrame() override { Latch(); }

private:
    enum class Kind { Move, Press, Release, KeyPress, KeyRelease };
    struct RawEvent {
        Kind kind;
        int code = 0;
        Vector2 position;
    };
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);

    void Latch();
    static bool ValidButton(int button);
    static bool ValidKey(Key key);

    std::deque<RawEvent> _queue;
    int64_t _latchedFrame = -1;
    PointerState _state;
    std::array<bool, kKeys> _keyHeld{};
    std::array<bool, kKeys> _keyDown{};
    std::array<bool, kKeys> _keyUp{};
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TouchPhase, {engine::TouchPhase::Began, "Began"}, {engine::TouchPhase::Moved, "Moved"},
                  {engine::TouchPhase::Stationary, "Stationary"}, {engine::TouchPhase::Ended, "Ended"},
                  {engine::TouchPhase::Canceled, "Canceled"});
