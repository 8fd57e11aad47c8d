#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "desktop/dev_overlay.h"
#include "desktop/frame_renderer.h"
#include "desktop/render_target.h"
#include "desktop/window_events.h"

namespace desktop {

struct WindowSettings {
    int width = 540;  // a portrait phone, halved
    int height = 960;
    std::string title = "oxydome";
    // A hidden window only draws off screen (screenshots, tests); with no display it is made with
    // SDL's off-screen driver, which needs no X server.
    bool visible = true;
};

// True when there is a display to open a window on (DISPLAY or WAYLAND_DISPLAY is set).
bool DisplayAvailable();

// The game's window: an SDL window with an OpenGL 3.3 core context, the renderer of the current
// engine's scene and interface, the mouse as the touch screen, and the developer overlay on F1.
// While it is open the engine's screen is the window's size in pixels.
class Window {
public:
    // Null, with the reason, when SDL, the window or a 3.3 core context cannot be had.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Feeds every waiting event to the engine; false once the window has been closed (focus lost has
    // been raised by then).
    bool PumpEvents();
    // One event, as PumpEvents applies it; false once the window has been closed.
    bool HandleEvent(const SDL_Event& event);
    bool closed() const { return _closed; }

    // Draws the frame into the window and shows it; `frameSeconds` is the wall time of the frame.
    void Present(float frameSeconds);
    // Draws one frame off screen at the window's size and reads it back (the overlay too, when shown).
    bool Capture(PixelImage& out, std::string& error);

    // Makes this window's GL context the thread's current one: GL objects made next belong to it.
    void MakeCurrent();

    WindowMetrics metrics() const;
    FrameRenderer& renderer() { return *_renderer; }
    // Null when Dear ImGui could not start (the game runs without the overlay).
    DevOverlay* overlay() { return _overlay.get(); }

private:
    Window() = default;
    static std::unique_ptr<Window> TryOpen(const WindowSettings& settings, std::string& error);
    void SyncScreen();
    void ApplySwapInterval();

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::unique_ptr<FrameRenderer> _renderer;
    std::unique_ptr<DevOverlay> _overlay;
    WindowEvents _events;
    RenderTarget _capture;
    int _swapInterval = -2;
    bool _closed = false;
};

}  // namespace desktop
