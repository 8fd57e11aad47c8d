/*
 * Drives the game through a step callback in two ways: against the steady clock in a window, or in
 * fixed steps that end in one captured image. Both stop stepping when the engine asks to quit, and
 * a failed step ends either at once.
 */
#include "desktop/run.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/time.h"

namespace desktop {

int PlayInWindow(engine::Engine& engine, Window& window, const PlaySettings& settings, const StepFunction& step) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    auto next = last;
    while (!engine.quitRequested() && !(settings.interrupted && *settings.interrupted)) {
        if (!window.PumpEvents()) return 0;
        const auto now = clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // Two clock readings can be equal, so a step gets a tiny positive time instead of zero.
        if (!step(dt > 0.0f ? dt : 1e-4f)) return 1;
        window.Present(dt);
        if (settings.seconds && engine.time().time >= *settings.seconds) break;
        // Swapping may not wait for the display (a virtual one never does): hold the frame rate here.
        const int fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
        next += std::chrono::microseconds(1000000 / fps);
        // A late frame moves the deadline to now; otherwise the following frames would rush to
        // catch up.
        if (next < clock::now()) next = clock::now();
        std::this_thread::sleep_until(next);
    }
    return 0;
}

bool TakeScreenshot(engine::Engine& engine, Window& window, PngFile& file, double seconds, const StepFunction& step,
                    std::string& error) {
    // Rounded to whole frames: 0.5 s gives 30, and zero seconds captures without stepping.
    const long frames = static_cast<long>(std::llround(seconds * 60.0));
    for (long i = 0; i < frames && !engine.quitRequested(); ++i) {
        if (!step(1.0f / 60.0f)) {
            error.clear();
            return false;
        }
    }
    PixelImage image;
    if (!window.Capture(image, error)) return false;
    return file.Write(image, error);
}

}  // namespace desktop
