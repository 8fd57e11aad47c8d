/*
 * Turns raw device events into one steady picture per frame. The device side checks events and
 * queues them; the first read in a frame, or the frame's end, runs Latch, which applies as many as
 * that frame may show and leaves the rest queued. The static Input functions then read that
 * settled state, so all readers within a frame get the same answer. The touch calls are derived
 * from button 0 of the same pointer state.
 */
#include "engine/input/input.h"

#include "engine/core/log.h"

namespace engine {

namespace {
InputSystem& Sys() { return Engine::Current().System<InputSystem>(); }
}  // namespace

// ---- device side ----

bool InputSystem::ValidButton(int button) {
    // Latch uses the code as an array index without checking it again, so bad values have to be
    // stopped before they are queued.
    if (button >= 0 && button < PointerState::kButtons) return true;
    Log::Error("Pointer button {} does not exist (buttons are 0 to {}).", button, PointerState::kButtons - 1);
    return false;
}

bool InputSystem::ValidKey(Key key) {
    // None and Count only mark the ends of the enum and are refused as well.
    if (key > Key::None && key < Key::Count) return true;
    Log::Error("Key {} does not exist.", static_cast<int>(key));
    return false;
}

void InputSystem::MovePointer(Vector2 position) { _queue.push_back({Kind::Move, 0, position}); }

void InputSystem::PressButton(int button) {
    if (ValidButton(button)) _queue.push_back({Kind::Press, button, {}});
}

void InputSystem::ReleaseButton(int button) {
    if (ValidButton(button)) _queue.push_back({Kind::Release, button, {}});
}

void InputSystem::PressKey(Key key) {
    if (ValidKey(key)) _queue.push_back({Kind::KeyPress, static_cast<int>(key), {}});
}

void InputSystem::ReleaseKey(Key key) {
    if (ValidKey(key)) _queue.push_back({Kind::KeyRelease, static_cast<int>(key), {}});
}

// The releases join the end of the queue, so a press still waiting there is applied first and let
// go in a later frame.
void InputSystem::ReleaseAll() {
    // Releases of things not held are ignored when applied.
    for (int b = 0; b < PointerState::kButtons; ++b) _queue.push_back({Kind::Release, b, {}});
    // Starts at 1 to skip Key::None.
    for (size_t k = 1; k < kKeys; ++k) _queue.push_back({Kind::KeyRelease, static_cast<int>(k), {}});
}

// Settles the current frame once. The down and up flags are cleared, then events are taken from
// the front of the queue until one has to wait. Press, release, press of one button, all queued
// together, show as down in frame 1, up in frame 2 and down again in frame 3.
void InputSystem::Latch() {
    const int64_t frame = Engine::Current().time().frameCount;
    // Later calls in the same frame change nothing, so events that arrive after the first read
    // wait for the next frame.
    if (_latchedFrame == frame) return;
    _latchedFrame = frame;

    const Vector2 frameStart = _state.position;
    _state.down.fill(false);
    _state.up.fill(false);
    _keyDown.fill(false);
    _keyUp.fill(false);

    bool changed = false;  // a button or key changed in this frame
    while (!_queue.empty()) {
        const RawEvent& e = _queue.front();
        bool apply = true;
        switch (e.kind) {
            case Kind::Move:
                // Once a button or key has changed, the position is frozen for this frame, so a
                // click is read where it happened.
                if (changed) apply = false;
                else _state.position = e.position;
                break;
            case Kind::Press: {
                const auto b = static_cast<size_t>(e.code);
                // Leaves `apply` true, so the repeated press is dropped from the queue without any
                // effect.
                if (_state.held[b]) break;  // a second press without a release
                // The button went up in this frame already; going down again now would set both
                // flags at once.
                if (_state.up[b]) {
                    apply = false;
                } else {
                    _state.down[b] = _state.held[b] = true;
                    changed = true;
                }
                break;
            }
            case Kind::Release: {
                const auto b = static_cast<size_t>(e.code);
                if (!_state.held[b]) break;
                // Pressed in this same frame, so the release waits and the press is seen as held.
                if (_state.down[b]) {
                    apply = false;
                } else {
                    _state.held[b] = false;
                    _state.up[b] = true;
                    changed = true;
                }
                break;
            }
            case Kind::KeyPress: {
                const auto k = static_cast<size_t>(e.code);
                if (_keyHeld[k]) break;
                if (_keyUp[k]) {
                    apply = false;
                } else {
                    _keyDown[k] = _keyHeld[k] = true;
                    changed = true;
                }
                break;
            }
            case Kind::KeyRelease: {
                const auto k = static_cast<size_t>(e.code);
                if (!_keyHeld[k]) break;
                if (_keyDown[k]) {
                    apply = false;
                } else {
                    _keyHeld[k] = false;
                    _keyUp[k] = true;
                    changed = true;
                }
                break;
            }
        }
        // Stops at the first event that must wait rather than skipping it; a later event
        // overtaking it would break the order in which things happened.
        if (!apply) break;
        _queue.pop_front();
    }
    // The net movement of the frame: moves to (10, 0) and then (15, 0) from (0, 0) give (15, 0).
    _state.delta = _state.position - frameStart;
}

const PointerState& InputSystem::pointer() {
    Latch();
    return _state;
}

bool InputSystem::keyHeld(Key key) {
    Latch();
    // The range test comes before the index, so an unknown key reads as false and logs nothing.
    return key > Key::None && key < Key::Count && _keyHeld[static_cast<size_t>(key)];
}

bool InputSystem::keyDown(Key key) {
    Latch();
    return key > Key::None && key < Key::Count && _keyDown[static_cast<size_t>(key)];
}

bool InputSystem::keyUp(Key key) {
    Latch();
    return key > Key::None && key < Key::Count && _keyUp[static_cast<size_t>(key)];
}

// ---- reading side ----

const PointerState& Input::Pointer() { return Sys().pointer(); }

bool Input::GetMouseButtonDown(int button) {
    const PointerState& p = Pointer();
    return button >= 0 && button < PointerState::kButtons && p.down[static_cast<size_t>(button)];
}

bool Input::GetMouseButton(int button) {
    const PointerState& p = Pointer();
    return button >= 0 && button < PointerState::kButtons && p.held[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) {
    const PointerState& p = Pointer();
    return button >= 0 && button < PointerState::kButtons && p.up[static_cast<size_t>(button)];
}

Vector3 Input::mousePosition() { return Vector3(Pointer().position); }

int Input::touchCount() {
    const PointerState& p = Pointer();
    // The finger is still reported in the frame it lifts, with the phase Ended.
    return (p.held[0] || p.up[0]) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    const PointerState& p = Pointer();
    Touch t;
    t.position = p.position;
    // With no finger down even index 0 is an error, so callers check touchCount first.
    if (index != 0 || touchCount() == 0) {
        Log::Error("Touch {} does not exist ({} touches this frame).", index, touchCount());
        t.phase = TouchPhase::Ended;
        return t;
    }
    t.fingerId = 0;
    // Tested before the other phases, as the button is also held in this frame. The delta stays
    // zero: movement before the finger landed is not part of the touch.
    if (p.down[0]) {
        t.phase = TouchPhase::Began;
    } else if (p.up[0]) {
        t.phase = TouchPhase::Ended;
        t.deltaPosition = p.delta;
    } else {
        t.deltaPosition = p.delta;
        t.phase = p.delta == Vector2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    return t;
}

bool Input::GetKey(Key key) { return Sys().keyHeld(key); }
bool Input::GetKeyDown(Key key) { return Sys().keyDown(key); }
bool Input::GetKeyUp(Key key) { return Sys().keyUp(key); }

}  // namespace engine
