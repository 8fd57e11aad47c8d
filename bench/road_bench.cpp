// The headless frame of planet 1 as the road plays it: the game booted over a data folder on disk,
// the player walking between deposits and mining them, pickups flying to the bag, the HUD and the
// camera following. Printed whole, split into the engine's fixed step systems (physics), its
// after-late-update systems (navigation and animation bookkeeping), its end of frame, and the rest
// (components and routines: game updates, the interface and the saving they do), and as a share of a
// 60 fps frame. Also the worst frame while 20 pickups land in the bag at once, and the peak memory of ten minutes of play at full speed.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/road/road_player.h"
#include "app/road/road_session.h"
#include "bench/ratio_reporter.h"
#include "bench/scratch_folder.h"
#include "economy/bags/resource_bag.h"
#include "economy/providers/breakable_resource_provider.h"
#include "engine/core/engine.h"
#include "framework/save/save_manager.h"

namespace {

using clock_type = std::chrono::steady_clock;

// Time spent in one point of the frame: the first probe (lowest order) starts the watch, the last
// (highest order) stops it, so the span covers every system in between.
struct Span {
    clock_type::time_point started;
    double ns = 0.0;
    void Start() { started = clock_type::now(); }
    void Stop() { ns += std::chrono::duration<double, std::nano>(clock_type::now() - started).count(); }
};

Span g_fixed, g_late, g_end;

template <bool First>
class Probe final : public engine::EngineSystem {
public:
    int order() const override { return First ? INT_MIN : INT_MAX; }
    void FixedStep(float) override { First ? g_fixed.Start() : g_fixed.Stop(); }
    void AfterLateUpdate() override { First ? g_late.Start() : g_late.Stop(); }
    void EndOfFrame() override { First ? g_end.Start() : g_end.Stop(); }
};

// Boots into the game scene and installs the probes.
std::unique_ptr<app::road::RoadSession> Boot(const std::string& dir, app::road::GameTimeClock& clock) {
    auto s = std::make_unique<app::road::RoadSession>(dir, 1, &clock);
    s->engine().System<Probe<true>>();
    s->engine().System<Probe<false>>();
    s->Until([&] { return s->activeSceneBuildIndex() == 2; }, 30.0f);
    s->Frames(5 * 60);
    // A new player's first steps keep saving off until the first pad payment; the measured play is
    // that of a player past them, whose every record change is written.
    if (auto* store = Brindle::SaveManager::SaveManager::Instance()) store->SetCanSave(true);
    return s;
}

// The deposits of the first dome area, where the player walks and mines.
std::vector<engine::Vector3> Deposits(app::road::RoadSession& s) {
    std::vector<engine::Vector3> out;
    for (auto* d : s.engine().FindObjectsOfType<BreakableResourceProvider>()) {
        const engine::Vector3 p = d->transform()->position();
        if (p.x * p.x + p.z * p.z < 8.0f * 8.0f) out.push_back(p);
    }
    return out;
}

// One frame of play: walk toward the current deposit, stand and mine a while once there, then the next.
class Walker {
public:
    explicit Walker(app::road::RoadSession& s) : _s(s), _targets(Deposits(s)) {}
    void Frame() {
        if (_targets.empty()) {
            _s.Frame();
            return;
        }
        const engine::Vector3 at = _targets[_next % _targets.size()];
        const engine::Vector3 p = _s.playerPosition();
        const float dx = p.x - at.x, dz = p.z - at.z;
        if (_mining > 0) {
            if (--_mining == 0) ++_next;
            _s.LetGo();
        } else if (dx * dx + dz * dz < 1.6f * 1.6f) {
            _mining = 120;
            _s.LetGo();
        } else {
            _s.Steer(p, at);
        }
        _s.Frame();
    }

private:
    app::road::RoadSession& _s;
    std::vector<engine::Vector3> _targets;
    size_t _next = 0;
    int _mining = 0;
};

double g_frames = 0.0;
// Per frame, taken at the end of the frame benchmark (the later ones run the probes too).
double g_fixedPerFrame = 0.0, g_latePerFrame = 0.0, g_endPerFrame = 0.0;

void BM_PlanetOneFrame(benchmark::State& state) {
    app::road::GameTimeClock clock;
    const bench::ScratchFolder dir("frame");
    {
        auto s = Boot(dir.path(), clock);
        Walker walker(*s);
        // Let the planet fill up: deposits hit, pickups in the air.
        for (int i = 0; i < 600; ++i) walker.Frame();
        g_fixed = g_late = g_end = {};
        g_frames = 0.0;
        for (auto _ : state) {
            walker.Frame();
            g_frames += 1.0;
        }
        g_fixedPerFrame = g_fixed.ns / g_frames;
        g_latePerFrame = g_late.ns / g_frames;
        g_endPerFrame = g_end.ns / g_frames;
    }
}
BENCHMARK(BM_PlanetOneFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The worst frame while 20 pickups reach the bag together: a deposit beside the player lets out 20
// at once and the magnet pulls them in; each one that lands changes the resource store, whose record
// is written and flushed on every change. The bag is made roomy enough for all of them.
double g_worstBurstNs = 0.0;
double g_burstFrames = 0.0;
int g_shortBursts = 0;  // bursts whose pickups did not all land within 5 s

void BM_TwentyPickupsReachTheBag(benchmark::State& state) {
    app::road::GameTimeClock clock;
    const bench::ScratchFolder dir("burst");
    {
        auto s = Boot(dir.path(), clock);
        auto* bag = s->player()->GetComponent<ResourceBag>();
        BreakableResourceProvider* deposit = nullptr;
        float best = 1e9f;
        for (auto* d : s->engine().FindObjectsOfType<BreakableResourceProvider>()) {
            const engine::Vector3 p = d->transform()->position() - s->playerPosition();
            if (p.x * p.x + p.z * p.z < best) {
                best = p.x * p.x + p.z * p.z;
                deposit = d;
            }
        }
        if (!bag || !deposit) {
            state.SkipWithError("no bag or no deposit");
            return;
        }
        s->WalkTo(deposit->transform()->position(), 1.6f, 20.0f);
        for (auto _ : state) {
            bag->capacity = bag->CurrentAmount() + 1000;
            const int before = bag->CurrentAmount();
            deposit->SpawnResources(20);
            double worst = 0.0;
            for (int frame = 0; frame < 5 * 60 && bag->CurrentAmount() < before + 20; ++frame) {
                const auto t0 = clock_type::now();
                s->Frame();
                worst = std::max(worst, std::chrono::duration<double, std::nano>(clock_type::now() - t0).count());
                g_burstFrames += 1.0;
            }
            if (bag->CurrentAmount() < before + 20) ++g_shortBursts;
            g_worstBurstNs = std::max(g_worstBurstNs, worst);
            state.SetIterationTime(worst / 1e9);
        }
    }
}
BENCHMARK(BM_TwentyPickupsReachTheBag)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20);

long g_peakKb = 0;

void BM_TenMinutesOfPlay(benchmark::State& state) {
    for (auto _ : state) {
        app::road::GameTimeClock clock;
        const bench::ScratchFolder dir("ten");
        {
            auto s = Boot(dir.path(), clock);
            Walker walker(*s);
            for (int i = 0; i < 10 * 60 * 60; ++i) walker.Frame();
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    g_peakKb = usage.ru_maxrss;
}
BENCHMARK(BM_TenMinutesOfPlay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
        const double frame = r.Nanoseconds("BM_PlanetOneFrame");
        if (frame > 0 && g_frames > 0) {
            const double fixed = g_fixedPerFrame, late = g_latePerFrame, end = g_endPerFrame;
            const double rest = frame - fixed - late - end;
            std::printf("planet 1 frame: %.3f ms, %.1f%% of a 16.67 ms frame (goal: under 1 ms)\n", frame / 1e6,
                        100.0 * frame / 16.67e6);
            std::printf("  physics (fixed step systems):            %.3f ms\n", fixed / 1e6);
            std::printf("  navigation and animation (after late):   %.3f ms\n", late / 1e6);
            std::printf("  end of frame (activation, input):        %.3f ms\n", end / 1e6);
            std::printf("  game updates, interface and saving:      %.3f ms\n", rest / 1e6);
        }
        if (g_worstBurstNs > 0)
            std::printf("worst frame while 20 pickups reach the bag: %.3f ms, %.1f%% of a 16.67 ms frame\n",
                        g_worstBurstNs / 1e6, 100.0 * g_worstBurstNs / 16.67e6);
        if (g_shortBursts > 0) std::printf("  (%d bursts did not all land within 5 s)\n", g_shortBursts);
        if (g_peakKb > 0) std::printf("peak memory after ten minutes of play: %.1f MiB\n", g_peakKb / 1024.0);
    });
}
