// The HUD's cost per frame: a frame with the HUD of 31 currency slots and 100 flying icons in the air,
// beside the same frame without the interface; and a tap routed through the event system over the
// HUD's currency row, beside the same tap with no interface to hit.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/ratio_reporter.h"
#include "engine/content/content_library.h"
#include "engine/content/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "interface/hud/game_panel.h"
#include "interface/panels/ui_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kIconsInFlight = 100;
constexpr int kIconsPerFlight = 10;

// What every frame has besides the interface: a camera and a few drawn objects.
void MakeWorld() {
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Box");
        go->transform()->SetPosition({static_cast<float>(i), 0, 5});
        go->AddComponent<engine::MeshRenderer>();
    }
}

// The HUD from content, open; null (and the benchmark skipped) when the content cannot be loaded.
GamePanel* MakeHud(benchmark::State& state) {
    engine::ContentLibrary::Current().SetRoot(engine::FindContentRoot());
    engine::GameObject* hudTemplate = engine::ContentLibrary::Current().LoadTemplate("templates/interface/hud.json");
    if (!hudTemplate) {
        state.SkipWithError("templates/interface/hud.json did not load");
        return nullptr;
    }
    engine::Instantiate(hudTemplate);
    auto* ui = Brindle::UIManager::UIManager::Instance();
    if (!ui) {
        state.SkipWithError("no UIManager in the HUD template");
        return nullptr;
    }
    ui->ShowPanel(Brindle::UIManager::PanelType::Game, false);
    return ui->GetPanelByType<GamePanel>(Brindle::UIManager::PanelType::Game);
}

// Keeps kIconsInFlight icons in the air: a new flight into an idle slot whenever icons have landed.
class Flights {
public:
    explicit Flights(GamePanel* hud) : _hud(hud) {
        auto settings = std::make_shared<PanelWithCurrencyAmountsSettings>();
        settings->flyingCurrencyAmountToBeCreated = kIconsPerFlight;
        _hud->panelSettings = engine::AssetRef<PanelWithCurrencyAmountsSettings>(settings);
        _start = static_cast<engine::RectTransform*>(engine::CreateUIObject("Start", _hud->transform())->transform());
    }
    void TopUp() {
        for (int tries = 0; tries < kCurrencyAmountHolderCount && _hud->FlyingCurrencyCount() + kIconsPerFlight <= kIconsInFlight;
             ++tries) {
            _next = (_next + 1) % kCurrencyAmountHolderCount;
            _hud->CreateFlyingCurrencies(static_cast<CurrencyAmountHolderID>(_next), CurrencyAnimationType::Counter,
                                         ++_amount, _start);
        }
    }

private:
    GamePanel* _hud;
    engine::RectTransform* _start = nullptr;
    int _next = 0;
    int _amount = 0;
};

void BM_FrameWithoutUI(benchmark::State& state) {
    engine::Engine e;
    MakeWorld();
    e.Step(kFrame);
    for (auto _ : state) e.Step(kFrame);
}
BENCHMARK(BM_FrameWithoutUI);

void BM_HudFrameWithFlyingIcons(benchmark::State& state) {
    engine::Engine e;
    MakeWorld();
    GamePanel* hud = MakeHud(state);
    if (!hud) return;
    Flights flights(hud);
    for (int i = 0; i < 120; ++i) {
        flights.TopUp();
        e.Step(kFrame);
    }
    for (auto _ : state) {
        flights.TopUp();
        e.Step(kFrame);
    }
    state.counters["icons"] = hud->FlyingCurrencyCount();
}
BENCHMARK(BM_HudFrameWithFlyingIcons);

// A press and a release over the currency row's first slot, one frame each.
void Tap(engine::Engine& e) {
    auto& input = e.System<engine::InputSystem>();
    input.MovePointer({100, 1860});
    input.PressButton(0);
    e.Step(kFrame);
    input.ReleaseButton(0);
    e.Step(kFrame);
}

void BM_TapWithoutUI(benchmark::State& state) {
    engine::Engine e;
    MakeWorld();
    e.Step(kFrame);
    for (auto _ : state) Tap(e);
}
BENCHMARK(BM_TapWithoutUI);

void BM_TapThroughHud(benchmark::State& state) {
    engine::Engine e;
    MakeWorld();
    if (!MakeHud(state)) return;
    e.Step(kFrame);
    for (auto _ : state) Tap(e);
    state.counters["overUI"] = engine::EventSystem::IsPointerOverUI() ? 1 : 0;
}
BENCHMARK(BM_TapThroughHud);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("HUD frame with 31 slots and " + std::to_string(kIconsInFlight) +
                         " icons in flight / frame without the UI",
                     "BM_HudFrameWithFlyingIcons", "BM_FrameWithoutUI", 1);
        r.PrintRatio("tap routed through the HUD / tap without the UI", "BM_TapThroughHud", "BM_TapWithoutUI", 1);
    });
}
