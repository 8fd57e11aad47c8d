#pragma once

#include <SDL.h>

#include <optional>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace desktop {

// The window's size in its own coordinates (what mouse events use) and in pixels (what is drawn);
// they differ on screens that scale windows up.
struct WindowMetrics {
    int windowWidth = 1;
    int windowHeight = 1;
    int pixelWidth = 1;
    int pixelHeight = 1;
};

// A window point (rows running down from the top) as a screen pixel with y up: the bottom row is 0.
engine::Vector2 ToScreenPixels(int x, int y, const WindowMetrics& metrics);
// The game's key for an SDL key, none for keys the game does not know.
std::optional<engine::Key> KeyFromSdl(SDL_Keycode key);

// What one window event did besides feeding the engine.
struct EventEffect {
    bool closed = false;         // the window was closed: the game must stop
    bool toggleOverlay = false;  // F1
    bool resized = false;
};

// Turns window events into what the engine sees: the mouse is touch 0 (left button) and the pointer,
// keys are keys, losing focus lets go of everything and raises application focus lost, regaining it
// raises focus gained, and closing raises focus lost (once) before the game stops.
class WindowEvents {
public:
    // `overlayWantsMouse`: the developer overlay is under the pointer, so presses stay with it.
    EventEffect Apply(const SDL_Event& event, const WindowMetrics& metrics, bool overlayWantsMouse);

private:
    void LoseFocus();
    bool _pressed[engine::PointerState::kButtons] = {};
};

}  // namespace desktop
