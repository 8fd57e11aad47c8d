/*
 * Translates SDL events into the engine's pointer, button, key and focus calls.
 * WindowEvents::Apply forwards input at once to the current engine's InputSystem, so an engine
 * must be current by then, and returns in an EventEffect what is left for the window to do. The
 * _pressed flags record which button presses were forwarded, so that a release is passed on only
 * after its press; LoseFocus clears them along with the engine's held input.
 */
#include "desktop/window_events.h"

namespace desktop {

namespace {

// The result is also the index into _pressed. SDL numbers the middle button before the right one,
// so the mapping is spelled out; other buttons are ignored.
std::optional<int> ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return std::nullopt;
    }
}

engine::InputSystem& Input() { return engine::Engine::Current().System<engine::InputSystem>(); }

}  // namespace

// Scales window units to drawable pixels and flips y, as SDL counts down from the top and the
// engine's screen counts up. In a 540 x 960 window with 1080 x 1920 pixels, (100, 200) becomes
// (200, 1919 - 400 = 1519). A window size of 0 uses scale 1 to avoid dividing by it.
engine::Vector2 ToScreenPixels(int x, int y, const WindowMetrics& m) {
    const float sx = m.windowWidth > 0 ? static_cast<float>(m.pixelWidth) / static_cast<float>(m.windowWidth) : 1.0f;
    const float sy = m.windowHeight > 0 ? static_cast<float>(m.pixelHeight) / static_cast<float>(m.windowHeight) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(m.pixelHeight - 1) - static_cast<float>(y) * sy};
}

std::optional<engine::Key> KeyFromSdl(SDL_Keycode key) {
    using engine::Key;
    // These ranges need engine::Key to list its letters, digits and function keys without gaps in
    // SDL's order: SDLK_c is Key::A + 2.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        default: return std::nullopt;
    }
}

void WindowEvents::LoseFocus() {
    // Held input is released before the engine hears of the lost focus. With the flags cleared
    // too, a late button-up is not forwarded a second time.
    Input().ReleaseAll();
    for (bool& p : _pressed) p = false;
    engine::Engine& e = engine::Engine::Current();
    // Raised once only, even when a close event follows a focus loss.
    if (e.applicationFocused()) e.SetApplicationFocus(false);
}

EventEffect WindowEvents::Apply(const SDL_Event& event, const WindowMetrics& metrics, bool overlayWantsMouse) {
    EventEffect effect;
    switch (event.type) {
        case SDL_QUIT:
            LoseFocus();
            effect.closed = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    LoseFocus();
                    effect.closed = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST: LoseFocus(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: {
                    engine::Engine& e = engine::Engine::Current();
                    if (!e.applicationFocused()) e.SetApplicationFocus(true);
                    break;
                }
                case SDL_WINDOWEVENT_SIZE_CHANGED: effect.resized = true; break;
                default: break;
            }
            break;
        // Motion is forwarded even while the overlay wants the mouse; only new presses are held
        // back.
        case SDL_MOUSEMOTION: Input().MovePointer(ToScreenPixels(event.motion.x, event.motion.y, metrics)); break;
        case SDL_MOUSEBUTTONDOWN: {
            const auto b = ButtonFromSdl(event.button.button);
            if (!b || overlayWantsMouse) break;
            // Moves the pointer first, so the press lands at the event's own position even without
            // a motion event before it.
            Input().MovePointer(ToScreenPixels(event.button.x, event.button.y, metrics));
            Input().PressButton(*b);
            _pressed[*b] = true;
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            const auto b = ButtonFromSdl(event.button.button);
            // A press the overlay took is its own release too.
            if (!b || !_pressed[*b]) break;
            // overlayWantsMouse is not asked here: a press the engine received must also end
            // there, or the button would stay held.
            Input().MovePointer(ToScreenPixels(event.button.x, event.button.y, metrics));
            Input().ReleaseButton(*b);
            _pressed[*b] = false;
            break;
        }
        case SDL_KEYDOWN:
            // Ignoring auto-repeat gives one press per keystroke and keeps a held F1 from toggling
            // the overlay again and again.
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_F1) effect.toggleOverlay = true;
            // F1 toggles the overlay and still reaches the engine as Key::F1.
            if (const auto k = KeyFromSdl(event.key.keysym.sym)) Input().PressKey(*k);
            break;
        case SDL_KEYUP:
            // Keys have no counterpart to _pressed, so a key-up is passed on even after LoseFocus
            // has released everything.
            if (const auto k = KeyFromSdl(event.key.keysym.sym)) Input().ReleaseKey(*k);
            break;
        default: break;
    }
    return effect;
}

}  // namespace desktop
