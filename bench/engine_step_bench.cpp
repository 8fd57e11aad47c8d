// The cost of the frame loop's per-component dispatch: one Engine::Step over 10,000 components with
// a trivial Update, beside the same work done as a plain loop of virtual calls over a vector of the
// same components (so both touch the same memory).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "bench/ratio_reporter.h"

namespace {

constexpr int kCount = 10000;

int g_sink = 0;

class Tick : public engine::Component {
public:
    int n = 0;
    void Update() override { g_sink += ++n; }
};

void BM_PlainVirtualLoop(benchmark::State& state) {
    engine::Engine e;
    std::vector<engine::Component*> items;
    for (int i = 0; i < kCount; ++i) items.push_back(engine::GameObject::Create("tick")->AddComponent<Tick>());
    for (auto _ : state) {
        for (engine::Component* c : items) c->Update();
        benchmark::DoNotOptimize(g_sink);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_EngineStep(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < kCount; ++i) engine::GameObject::Create("tick")->AddComponent<Tick>();
    e.Step(1.0f / 60.0f);  // Start
    e.time().fixedDeltaTime = 1000.0f;  // no fixed steps: measure the update dispatch only
    for (auto _ : state) {
        e.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(g_sink);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_EngineStep);

}  // namespace

// Prints the ratio of the engine's step to the plain loop after the usual table.
int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("engine step / plain virtual loop (goal: at most 2)", "BM_EngineStep", "BM_PlainVirtualLoop");
    });
}
