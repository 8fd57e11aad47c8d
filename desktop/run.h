#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "desktop/png_file.h"
#include "desktop/window.h"

namespace desktop {

// One frame of the game, `dt` seconds long; false stops the run as a failure.
using StepFunction = std::function<bool(float dt)>;

struct PlaySettings {
    std::optional<double> seconds;                   // stop after this much game time
    const std::atomic<bool>* interrupted = nullptr;  // stop when it reads true (a signal)
};

// Plays in the window at the wall clock's pace (the target frame rate, 60 when unset) until the
// window closes, the game quits, the run is interrupted or the game time is up. 0 then, 1 when a
// step failed.
int PlayInWindow(engine::Engine& engine, Window& window, const PlaySettings& settings, const StepFunction& step);

// Runs `seconds` of game time in frames of 1/60 s as fast as the machine goes, draws one frame off
// screen and writes it to the file. False, with the reason, when a step, the drawing or the file
// fails (a failed step has said why already; `error` is then empty).
bool TakeScreenshot(engine::Engine& engine, Window& window, PngFile& file, double seconds, const StepFunction& step,
                    std::string& error);

}  // namespace desktop
