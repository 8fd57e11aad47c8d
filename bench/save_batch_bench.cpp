// Twenty record changes in one frame, as when twenty pickups land in the bag together: each change
// writes the resource store's record through the save store. The plain baseline is the same twenty
// writes made between frames, where every one is flushed to disk at once; in a frame the store
// flushes once, at the frame's end. The data folder is under /tmp, the machine's disk here.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/resource_record.h"
#include "bench/scratch_folder.h"
#include "economy/resources/resource_controller.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/settings.h"
#include "framework/save/save_manager.h"

ENGINE_REGISTER_RECORD(bench::ResourceRecord, "BatchBench.ResourceRecord");

namespace {

using Brindle::SaveManager::SaveManager;

constexpr int kChanges = 20;

// Changes the record and saves it, `changes` times in its Update.
class BurstWriter final : public engine::Component {
public:
    bench::ResourceRecord record = bench::MakeResourceRecord();
    int changes = 0;
    void Update() override {
        for (; changes > 0; --changes) Change();
    }
    void Change() {
        record.resources[5].amount += 1;
        SaveManager::Instance()->SaveData("ResourceData", record);
    }
};

struct Store {
    engine::Engine e;
    BurstWriter* writer = nullptr;
    bench::ScratchFolder dir;
    explicit Store(const char* name) : dir(name) {
        e.dataPath = dir.path();
        engine::GameObject* go = engine::GameObject::Create("Save");
        go->AddComponent<SaveManager>();
        writer = go->AddComponent<BurstWriter>();
        e.Step(1.0f / 60.0f);
    }
    ~Store() { e.DestroyAll(); }
};

void BM_TwentyImmediateWrites(benchmark::State& state) {
    Store s("immediate");
    for (auto _ : state)
        for (int i = 0; i < kChanges; ++i) s.writer->Change();
}
BENCHMARK(BM_TwentyImmediateWrites)->Unit(benchmark::kMillisecond);

void BM_TwentyWritesInOneFrame(benchmark::State& state) {
    Store s("frame");
    for (auto _ : state) {
        s.writer->changes = kChanges;
        s.e.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_TwentyWritesInOneFrame)->Unit(benchmark::kMillisecond);

// The same through the resource store, as the pickups reach it: between frames every change is a
// write of its record and a flush; in a frame the record is written and flushed once, at its end.
class ResourceBurst final : public engine::Component {
public:
    int changes = 0;
    void Update() override {
        for (; changes > 0; --changes) ResourceController::Instance()->IncreaseResourceAmount(ResourceType::Iron, 1);
    }
};

struct ResourceStore : Store {
    ResourceBurst* burst = nullptr;
    explicit ResourceStore(const char* name) : Store(name) {
        engine::GameObject* go = engine::GameObject::Create("ResourceController", nullptr, false);
        auto* resources = go->AddComponent<ResourceController>();
        for (int t = 0; t < 31; ++t) resources->resources.push_back({static_cast<ResourceType>(t), 10 * t});
        burst = go->AddComponent<ResourceBurst>();
        go->SetActive(true);
        e.Step(1.0f / 60.0f);
    }
};

void BM_TwentyResourceChangesImmediate(benchmark::State& state) {
    ResourceStore s("resources-immediate");
    for (auto _ : state)
        for (int i = 0; i < kChanges; ++i) ResourceController::Instance()->IncreaseResourceAmount(ResourceType::Iron, 1);
}
BENCHMARK(BM_TwentyResourceChangesImmediate)->Unit(benchmark::kMillisecond);

void BM_TwentyResourceChangesInOneFrame(benchmark::State& state) {
    ResourceStore s("resources-frame");
    for (auto _ : state) {
        s.burst->changes = kChanges;
        s.e.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_TwentyResourceChangesInOneFrame)->Unit(benchmark::kMillisecond);

// The frame alone, with nothing to write: what the two above share besides saving.
void BM_EmptyFrame(benchmark::State& state) {
    Store s("empty");
    for (auto _ : state) s.e.Step(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("20 changes in one frame / 20 immediate writes", "BM_TwentyWritesInOneFrame",
                     "BM_TwentyImmediateWrites", 3);
        r.PrintRatio("20 resource store changes in one frame / 20 immediate changes",
                     "BM_TwentyResourceChangesInOneFrame", "BM_TwentyResourceChangesImmediate", 3);
        const double resourceFrame = r.Nanoseconds("BM_TwentyResourceChangesInOneFrame");
        if (resourceFrame > 0)
            std::printf("20 resource store changes in one frame: %.3f ms (%.1f%% of a 16.67 ms frame)\n",
                        resourceFrame / 1e6, 100.0 * resourceFrame / 16.67e6);
        const double frame = r.Nanoseconds("BM_TwentyWritesInOneFrame");
        const double immediate = r.Nanoseconds("BM_TwentyImmediateWrites");
        if (frame > 0 && immediate > 0)
            std::printf("20 changes: %.3f ms in one frame, %.3f ms as immediate writes (%.1f%% of a 16.67 ms frame)\n",
                        frame / 1e6, immediate / 1e6, 100.0 * frame / 16.67e6);
    });
}
