#pragma once

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/geometry.h"

namespace engine {

// The screen the game draws on, in pixels. Headless it is a 1080 x 1920 portrait phone; the desktop
// window sets its own size. Each engine has its own screen, so tests never see another test's size.
class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr float kDefaultDpi = 160.0f;

    static int width();
    static int height();
    static float dpi();
    // The part of the screen not covered by notches and rounded corners; the whole screen by default.
    static Rect safeArea();

    // Sets the size; the safe area becomes the whole screen. A size below one pixel is refused.
    static void SetResolution(int width, int height);
    // Sets the safe area; it is cut to the screen (with a warning when it reached outside).
    static void SetSafeArea(Rect area);
    static void SetDpi(float dpi);

    // Grows on every change, so canvases know when to fit again.
    static uint64_t version();
};

// Per-engine storage behind Screen.
class ScreenState : public EngineSystem {
public:
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
    Rect safeArea{0.0f, 0.0f, static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight)};
    uint64_t version = 1;
};

}  // namespace engine
