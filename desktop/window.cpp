/*
 * Opens an SDL window with its OpenGL context, passes its events on, and draws frames to the
 * screen or to an off-screen target. Open goes through TryOpen, at times twice with different
 * video drivers. HandleEvent lets WindowEvents translate an event and then carries out the
 * returned effect: overlay toggle, resize or close. Present and Capture share one sequence: make
 * the context current, run the renderer, then draw the overlay on top. SyncScreen keeps the
 * engine's screen equal to the drawable size in pixels.
 */
#include "desktop/window.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"

namespace desktop {

// A variable that is set but empty counts as not set.
bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    // Without a display only the off-screen driver can give a context (llvmpipe through EGL). A
    // driver named in SDL_VIDEODRIVER still wins.
    const char* named = std::getenv("SDL_VIDEODRIVER");
    const bool chosen = named && *named;
    // The hint has to be in place before TryOpen, because SDL picks its driver when the video
    // subsystem starts.
    if (!DisplayAvailable()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::unique_ptr<Window> w = TryOpen(settings, error);
    // Only a hidden window gets a second try, and only if a display was announced and no driver
    // was named. With no display the first try already went off screen.
    if (w || settings.visible || chosen || !DisplayAvailable()) return w;
    // A display that will not do (a stale DISPLAY): what is drawn off screen needs none.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::string offscreen;
    // The failed first Window has been destroyed by now and has given back its hold on SDL's
    // video, so starting it again can pick the other driver.
    w = TryOpen(settings, offscreen);
    // Both reasons are kept. When the second try succeeds, `error` still holds the first failure,
    // so callers must judge by the returned pointer.
    if (!w) error += "; off screen: " + offscreen;
    return w;
}

std::unique_ptr<Window> Window::TryOpen(const WindowSettings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL cannot start its video: ") + SDL_GetError();
        return nullptr;
    }
    // Made only after the subsystem has started, since the destructor quits it: every early return
    // below then pairs one start with one quit.
    std::unique_ptr<Window> w(new Window());
    // SDL falls back to drivers that show nothing when the display cannot be reached; a window the
    // player should see must not open there unless asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (settings.visible && (driver == "offscreen" || driver == "dummy") && !(named && *named)) {
        error = "the display cannot be reached (SDL found only its " + driver + " driver)";
        return nullptr;
    }
    // SDL reads these attributes while making the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    w->_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height, flags);
    if (!w->_window) {
        error = std::string("SDL cannot make a window: ") + SDL_GetError();
        return nullptr;
    }
    w->_context = SDL_GL_CreateContext(w->_window);
    if (!w->_context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // epoxy packs the version as major * 10 + minor, so 3.3 is 33. It asks the current context,
    // which SDL_GL_CreateContext has just made current. OpenGL ES is refused whatever its version.
    if (epoxy_gl_version() < 33 || epoxy_is_desktop_gl() == 0) {
        error = "the OpenGL context is version " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + ", the game needs 3.3 core";
        return nullptr;
    }
    w->_renderer = FrameRenderer::Create(error);
    if (!w->_renderer) return nullptr;
    // The overlay is optional, so its failure goes to the log and not into the caller's `error`.
    std::string overlayError;
    w->_overlay = DevOverlay::Create(w->_window, w->_context, overlayError);
    if (!w->_overlay) engine::Log::Warning("No developer overlay: {}.", overlayError);
    w->ApplySwapInterval();
    w->SyncScreen();
    const WindowMetrics m = w->metrics();
    engine::Log::Info("Window {} x {} pixels ({}): OpenGL {} on {}", m.pixelWidth, m.pixelHeight,
                      SDL_GetCurrentVideoDriver(), reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

// The overlay, renderer and capture target are emptied by hand because members are otherwise
// destroyed after this body, when the context is already gone. The null checks let a window that
// TryOpen gave up halfway be destroyed too.
Window::~Window() {
    if (_context) SDL_GL_MakeCurrent(_window, _context);  // its GL objects go with their own context
    _overlay.reset();
    _renderer.reset();
    _capture = RenderTarget();
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(_window, _context); }

WindowMetrics Window::metrics() const {
    WindowMetrics m;
    SDL_GetWindowSize(_window, &m.windowWidth, &m.windowHeight);
    SDL_GL_GetDrawableSize(_window, &m.pixelWidth, &m.pixelHeight);
    return m;
}

// Does nothing without a current engine, and sets the resolution only when it differs.
void Window::SyncScreen() {
    if (!engine::Engine::TryCurrent()) return;
    const WindowMetrics m = metrics();
    if (m.pixelWidth < 1 || m.pixelHeight < 1) return;  // minimised: the screen keeps its size
    if (m.pixelWidth != engine::Screen::width() || m.pixelHeight != engine::Screen::height())
        engine::Screen::SetResolution(m.pixelWidth, m.pixelHeight);
}

void Window::ApplySwapInterval() {
    // Any vSync count above 0 becomes an interval of 1, as does having no engine yet.
    // _swapInterval starts at -2, which equals neither result, so the first call always reaches
    // SDL.
    const int wanted = engine::Engine::TryCurrent() ? (engine::QualitySettings::vSyncCount() > 0 ? 1 : 0) : 1;
    if (wanted == _swapInterval) return;
    _swapInterval = wanted;
    SDL_GL_SetSwapInterval(wanted);
}

bool Window::HandleEvent(const SDL_Event& event) {
    // The overlay sees each event first, whether or not the engine gets it as well.
    if (_overlay) _overlay->ProcessEvent(event);
    const EventEffect effect = _events.Apply(event, metrics(), _overlay && _overlay->wantsMouse());
    if (effect.toggleOverlay && _overlay) _overlay->Toggle();
    if (effect.resized) SyncScreen();
    if (effect.closed) _closed = true;
    return !_closed;
}

bool Window::PumpEvents() {
    // Done before polling, so that code reacting to the events finds the current screen size.
    SyncScreen();
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    // The queue is drained to the end even when a close event comes in the middle.
    return !_closed;
}

void Window::Present(float frameSeconds) {
    SDL_GL_MakeCurrent(_window, _context);
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    ApplySwapInterval();
    const WindowMetrics m = metrics();
    // A minimised window returns before the swap, so vertical sync does not pace the caller then.
    if (m.pixelWidth < 1 || m.pixelHeight < 1) return;
    _renderer->Render(0, m.pixelWidth, m.pixelHeight);
    if (_overlay) {
        // Counted here and not in Capture, so captures do not enter the overlay's frame count.
        _overlay->CountFrame(frameSeconds);
        _overlay->Draw(engine::Engine::Current());
    }
    SDL_GL_SwapWindow(_window);
}

bool Window::Capture(PixelImage& out, std::string& error) {
    SDL_GL_MakeCurrent(_window, _context);
    SyncScreen();
    const WindowMetrics m = metrics();
    if (!_capture.Resize(m.pixelWidth, m.pixelHeight, error)) return false;
    // Empties errors left by earlier GL calls, so the check after drawing reports only this
    // frame's.
    while (glGetError() != GL_NO_ERROR) {
    }
    _renderer->Render(_capture.framebuffer(), m.pixelWidth, m.pixelHeight);
    if (_overlay) {
        // The overlay's Draw is given no target, so the capture framebuffer is bound for it
        // explicitly.
        glBindFramebuffer(GL_FRAMEBUFFER, _capture.framebuffer());
        _overlay->Draw(engine::Engine::Current());
    }
    glFinish();
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "drawing the frame failed with " + GlErrorName(e);
        return false;
    }
    out = RenderTarget::Read(_capture.framebuffer(), m.pixelWidth, m.pixelHeight);
    // Binds the window's own framebuffer again, so later drawing does not land in the capture
    // target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

}  // namespace desktop
