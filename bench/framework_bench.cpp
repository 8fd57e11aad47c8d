// Two costs of the framework beside their plain counterparts:
// - raising a bus event heard by 10 components, beside a vector of std::function making the same calls;
// - a pooled Spawn plus Despawn of a small object tree, beside instantiating and destroying it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "framework/events/event_manager.h"
#include "framework/pool/pool_manager.h"
#include "bench/ratio_reporter.h"

namespace {

// Each pair of benchmarks does the same work twice, once through the framework and once by hand,
// and main divides the two times by benchmark name. The event pair takes its listeners from
// MakeListeners and sends them a rising value, so the two sides differ only in how the call
// reaches OnScore. The tree pair copies the template built by MakeTemplate and steps the engine on
// every kStepEvery-th iteration. Each benchmark constructs its Engine before it creates objects,
// and the creating calls are not handed that engine, so this order has to stay.
constexpr int kListeners = 10;
constexpr int kChildren = 4;
constexpr int kStepEvery = 64;  // both tree benchmarks free dead objects at the same frame cadence

int g_sink = 0;

class Listener : public engine::Component {
public:
    int total = 0;
    // The listener's own total grows first and the new total then goes into g_sink: values 1, 2
    // and 3 leave total at 6 and add 1, 3 and 6 to g_sink.
    void OnScore(int v) { g_sink += (total += v); }
};

class Score : public Brindle::EventManager::AEvent<int> {};

class Part : public engine::Component {
public:
    float weight = 1.0f;
    static void Describe(engine::Settings<Part>& s) { s.Field("weight", &Part::weight); }
};

std::vector<Listener*> MakeListeners() {
    std::vector<Listener*> out;
    for (int i = 0; i < kListeners; ++i) out.push_back(engine::GameObject::Create("listener")->AddComponent<Listener>());
    return out;
}

void BM_FunctionVectorCalls(benchmark::State& state) {
    engine::Engine e;
    std::vector<std::function<void(int)>> calls;
    // The lambda copies the pointer, so it does not depend on the vector from MakeListeners, which
    // is gone after this loop.
    for (Listener* l : MakeListeners()) calls.emplace_back([l](int v) { l->OnScore(v); });
    int v = 0;
    for (auto _ : state) {
        ++v;
        for (const auto& f : calls) f(v);
        benchmark::DoNotOptimize(g_sink);
    }
}
BENCHMARK(BM_FunctionVectorCalls);

void BM_EventExecute(benchmark::State& state) {
    engine::Engine e;
    std::vector<Listener*> listeners = MakeListeners();
    for (Listener* l : listeners) Brindle::EventManager::Get<Score>().AddListener(l, &Listener::OnScore);
    int v = 0;
    for (auto _ : state) {
        Brindle::EventManager::Get<Score>().Execute(++v);
        benchmark::DoNotOptimize(g_sink);
    }
    // The benchmark library may call this function several times, so each run takes off exactly
    // the pairs it added, while e and the listeners still exist.
    for (Listener* l : listeners) Brindle::EventManager::Get<Score>().RemoveListener(l, &Listener::OnScore);
}
BENCHMARK(BM_EventExecute);

// A root with a few parts, kept inactive as templates are.
engine::GameObject* MakeTemplate() {
    engine::GameObject* root = engine::GameObject::Create("crate", nullptr, false);
    root->AddComponent<Part>();
    // With the root, one copy is 5 objects carrying 5 Parts.
    for (int i = 0; i < kChildren; ++i) engine::GameObject::Create("part", root->transform())->AddComponent<Part>();
    return root;
}

void BM_InstantiateAndDestroyTree(benchmark::State& state) {
    engine::Engine e;
    engine::GameObject* t = MakeTemplate();
    int n = 0;
    for (auto _ : state) {
        engine::GameObject* copy = engine::Instantiate(t, engine::Vector3{1, 0, 1}, engine::Quaternion::identity());
        copy->SetActive(true);
        benchmark::DoNotOptimize(copy);
        engine::Destroy(copy);
        // The step is inside the timed loop, so each iteration carries about 1/64 of its cost.
        if (++n % kStepEvery == 0) e.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_InstantiateAndDestroyTree);

void BM_PoolSpawnAndDespawnTree(benchmark::State& state) {
    using Brindle::PoolManager::Pools;
    engine::Engine e;
    // The host stays inactive until its pool list is filled, so the manager never becomes active
    // with an empty list.
    engine::GameObject* go = engine::GameObject::Create("pools", nullptr, false);
    auto* m = go->AddComponent<Brindle::PoolManager::PoolManager>();
    Brindle::PoolManager::ObjectPool pool;
    pool.objectTemplate = MakeTemplate();
    // One instance is enough because each iteration despawns its copy before the next spawn.
    pool.maximumInstances = 1;
    pool.poolType = Pools::Types::Iron;
    m->pools.push_back(pool);
    go->SetActive(true);
    int n = 0;
    for (auto _ : state) {
        engine::GameObject* copy = m->Spawn(Pools::Types::Iron, engine::Vector3{1, 0, 1}, engine::Quaternion::identity());
        benchmark::DoNotOptimize(copy);
        m->Despawn(Pools::Types::Iron, copy);
        if (++n % kStepEvery == 0) e.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_PoolSpawnAndDespawnTree);

}  // namespace

// Prints each framework operation against its plain baseline after the usual table.
int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("event raise to 10 listeners / std::function vector", "BM_EventExecute", "BM_FunctionVectorCalls");
        r.PrintRatio("pooled spawn + despawn / instantiate + destroy", "BM_PoolSpawnAndDespawnTree",
                     "BM_InstantiateAndDestroyTree");
    });
}
