// The per-frame cost of 5,000 running tweens, beside the same 5,000 eased lerps written as a plain
// loop: once for bare floats (the tween machinery alone) and once for transforms (what game tweens
// mostly move). The tweens loop forever back and forth, so every frame moves all of them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "bench/ratio_reporter.h"

namespace {

constexpr int kCount = 5000;
constexpr float kDt = 1.0f / 60.0f;

// Back and forth over 1 s, as the tweens do.
float Progress(float time) {
    const float u = time - static_cast<float>(static_cast<int>(time / 2.0f)) * 2.0f;
    return u <= 1.0f ? u : 2.0f - u;
}

// Each value keeps its own clock, start and end, as 5,000 hand-written animations would.
void BM_PlainFloatLerps(benchmark::State& state) {
    std::vector<float> values(kCount), starts(kCount), ends(kCount), clocks(kCount);
    for (int i = 0; i < kCount; ++i) {
        starts[i] = static_cast<float>(i);
        ends[i] = static_cast<float>(i) + 10.0f;
    }
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            clocks[i] += kDt;
            const float e = engine::Evaluate(engine::Ease::OutQuad, Progress(clocks[i]));
            values[i] = starts[i] + (ends[i] - starts[i]) * e;
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainFloatLerps);

void BM_FloatTweens(benchmark::State& state) {
    engine::Engine e;
    std::vector<float> values(kCount);
    for (int i = 0; i < kCount; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        *v = static_cast<float>(i);
        engine::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, *v + 10.0f, 1.0f, nullptr)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::TweenManager& tweens = e.System<engine::TweenManager>();
    for (auto _ : state) {
        tweens.Update(kDt, kDt);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FloatTweens);

std::vector<engine::Transform*> MakeTransforms() {
    std::vector<engine::Transform*> out;
    for (int i = 0; i < kCount; ++i) out.push_back(engine::GameObject::Create("t")->transform());
    return out;
}

void BM_PlainTransformLerps(benchmark::State& state) {
    engine::Engine e;
    const std::vector<engine::Transform*> ts = MakeTransforms();
    const engine::Vector3 start(0, 0, 0), end(0, 5, 10);
    std::vector<float> clocks(kCount);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            clocks[i] += kDt;
            const float k = engine::Evaluate(engine::Ease::OutQuad, Progress(clocks[i]));
            ts[i]->SetLocalPosition(engine::Vector3::LerpUnclamped(start, end, k));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainTransformLerps);

void BM_TransformTweens(benchmark::State& state) {
    engine::Engine e;
    for (engine::Transform* t : MakeTransforms())
        engine::Tween::LocalMove(t, {0, 5, 10}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
    engine::TweenManager& tweens = e.System<engine::TweenManager>();
    for (auto _ : state) {
        tweens.Update(kDt, kDt);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TransformTweens);

}  // namespace

// Prints each tween run against its plain loop after the usual table.
int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("5,000 float tweens / plain eased lerps", "BM_FloatTweens", "BM_PlainFloatLerps", 1);
        r.PrintRatio("5,000 transform tweens / plain transform lerps", "BM_TransformTweens", "BM_PlainTransformLerps", 1);
    });
}
