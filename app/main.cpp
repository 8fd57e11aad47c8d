// oxydome: the planet game. Opens a window where a display exists, otherwise runs headless.
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/app_options.h"
#include "app/game_start.h"
#include "desktop/run.h"
#include "desktop/window.h"
#include "engine/content/type_listing.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "services/vendor/desktop_vendors.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

constexpr float kFrame = 1.0f / 60.0f;

// One frame; false when the game must stop because a scene it had to open is broken.
bool Frame(engine::Engine& e, float dt) {
    e.Step(dt);
    const std::string reason = app::StopReason();
    if (reason.empty()) return true;
    std::fprintf(stderr, "oxydome: %s\n", reason.c_str());
    return false;
}

int RunHeadless(engine::Engine& e, const app::AppOptions& options) {
    if (options.seconds) {
        // As fast as the machine goes: game time, not wall time.
        const long frames = static_cast<long>(std::llround(*options.seconds * 60.0));
        for (long i = 0; i < frames && !e.quitRequested() && !g_stop; ++i)
            if (!Frame(e, kFrame)) return 1;
        return 0;
    }
    // Paced at 60 frames per second until interrupted or the game quits.
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    while (!e.quitRequested() && !g_stop) {
        if (!Frame(e, kFrame)) return 1;
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    return 0;
}

// Where the frames go: a screenshot file drawn off screen, a window, or nowhere.
struct Output {
    std::unique_ptr<desktop::PngFile> screenshot;
    std::unique_ptr<desktop::Window> window;
};

// False, having said why, when a screenshot was asked for and cannot be made. A window that cannot
// be opened falls back to the headless run.
bool OpenOutput(const app::AppOptions& options, Output& out) {
    std::string error;
    if (!options.screenshot.empty()) {
        out.screenshot = desktop::PngFile::Create(options.screenshot, error);
        if (out.screenshot) out.window = desktop::Window::Open({.visible = false}, error);
        if (!out.window) {
            std::fprintf(stderr, "oxydome: %s\n", error.c_str());
            return false;
        }
        return true;
    }
    if (options.headless || !desktop::DisplayAvailable()) return true;
    out.window = desktop::Window::Open({}, error);
    if (!out.window) engine::Log::Warning("No window ({}); running headless.", error);
    return true;
}

int Run(engine::Engine& e, const app::AppOptions& options, Output& out) {
    const desktop::StepFunction step = [&e](float dt) { return Frame(e, dt); };
    if (out.screenshot) {
        std::string error;
        if (desktop::TakeScreenshot(e, *out.window, *out.screenshot, options.seconds.value_or(0.0), step, error))
            return 0;
        if (!error.empty()) std::fprintf(stderr, "oxydome: %s\n", error.c_str());
        return 1;
    }
    if (out.window) return desktop::PlayInWindow(e, *out.window, {options.seconds, &g_stop}, step);
    return RunHeadless(e, options);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseArguments(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "oxydome: %s\n\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.listComponents) {
        engine::Engine e;
        std::fputs(engine::ListRegisteredTypes().c_str(), stdout);
        return 0;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    int status = 0;
    {
        engine::Engine e;
        e.dataPath = app::ResolveDataDir(parsed.options.dataDir);
        // Saves live here: a folder that cannot hold them stops the game at once, saying where.
        try {
            engine::Preferences::Open();
        } catch (const engine::PreferencesError& error) {
            std::fprintf(stderr, "oxydome: %s\n", error.what());
            return 1;
        }
        // The window comes first, so the game starts on a screen of the window's size.
        Output out;
        if (!OpenOutput(parsed.options, out)) return 1;
        // The phone services answer through their desktop stand-ins (settings and journals in the data
        // folder); only a window a person sees gets their dialogs and countdowns.
        vendor::InstallDesktopVendors(e.dataPath, out.window != nullptr && !out.screenshot);
        std::string error;
        if (!app::StartGame(error)) {
            std::fprintf(stderr, "oxydome: %s\n", error.c_str());
            return 1;
        }
        status = Run(e, parsed.options, out);
        // Everything the game keeps on focus loss is written before it goes (closing the window
        // has raised it already).
        if (e.applicationFocused()) e.SetApplicationFocus(false);
        vendor::VendorRegistry::Reset();
    }
    return status;
}
