// The cost of opening a scene from its JSON file (read, parse, build, resolve, wake) beside making
// the same objects, poses and settings in code. Both replace the previous scene each time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content_library.h"
#include "engine/content/load_scene_on_start.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "bench/ratio_reporter.h"

namespace {

constexpr int kObjects = 1000;

std::string MakeContent() {
    const auto root = std::filesystem::temp_directory_path() / ("oxydome-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "build.json") << R"({"scenes": ["scenes/s.json"]})";
    std::ofstream scene(root / "scenes" / "s.json");
    scene << R"({"objects": [)";
    for (int i = 0; i < kObjects; ++i) {
        scene << (i ? "," : "") << R"({"name": "Item )" << i << R"(", "id": "i)" << i << R"(", "position": [)" << i
              << R"(, 0, 1], "rotation": [0, 90, 0], "components": [{"type": "LoadSceneOnStart", "settings": {"holdActivation": 0.5}}]})";
    }
    scene << "]}";
    return root.string();
}

void BM_SceneMadeInCode(benchmark::State& state) {
    engine::Engine e;
    for (auto _ : state) {
        engine::Scene* old = e.activeScene();
        engine::Scene* fresh = e.CreateScene("s");
        e.SetActiveScene(fresh);
        e.UnloadScene(old);
        for (int i = 0; i < kObjects; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Item " + std::to_string(i), nullptr, false);
            go->transform()->SetLocalPosition({static_cast<float>(i), 0, 1});
            go->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
            go->AddComponent<engine::LoadSceneOnStart>()->holdActivation = 0.5f;
            go->SetActive(true);
        }
        e.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_SceneMadeInCode)->Unit(benchmark::kMillisecond);

void BM_SceneFromJson(benchmark::State& state) {
    engine::Engine e;
    const std::string root = MakeContent();
    engine::ContentLibrary::Current().SetRoot(root);
    engine::Log::SetConsoleEnabled(false);  // a line per load would swamp the table
    for (auto _ : state) {
        if (!engine::SceneManager::LoadScene(0)) state.SkipWithError("the scene did not load");
        e.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    engine::Log::SetConsoleEnabled(true);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_SceneFromJson)->Unit(benchmark::kMillisecond);

}  // namespace

// Prints the ratio of loading from JSON to making in code after the usual table.
int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("scene from JSON / the same scene made in code", "BM_SceneFromJson", "BM_SceneMadeInCode");
    });
}
