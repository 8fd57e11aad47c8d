// oxydome: the planet game. Opens a window where a display exists, otherwise runs headless.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/app_options.h"
#include "app/game_start.h"
#include "engine/content/type_listing.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

constexpr float kFrame = 1.0f / 60.0f;

// One frame; false when the game must stop because a scene it had to open is broken.
bool Frame(engine::Engine& e) {
    e.Step(kFrame);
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
            if (!Frame(e)) return 1;
        return 0;
    }
    // Paced at 60 frames per second until interrupted or the game quits.
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    while (!e.quitRequested() && !g_stop) {
        if (!Frame(e)) return 1;
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    return 0;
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
        std::string error;
        if (!app::StartGame(error)) {
            std::fprintf(stderr, "oxydome: %s\n", error.c_str());
            return 1;
        }
        status = RunHeadless(e, parsed.options);
        // Everything the game keeps on focus loss is written before it goes.
        e.SetApplicationFocus(false);
    }
    return status;
}
