// The interface's costs per frame: finding what the pointer is over among 300 buttons (beside a plain
// loop testing the same 300 screen rectangles), and arranging a scroll list of 100 rows of an icon and
// a text (beside a plain loop placing 100 boxes one under the other).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "bench/ratio_reporter.h"

namespace {

// Small builders (the test fixtures are not linked into benchmarks).
struct UiBuilder {
    // Returns the canvas, so that callers can parent their rectangles to its transform.
    static engine::Canvas* MakeOverlayCanvas() {
        engine::GameObject* go = engine::CreateUIObject("Canvas");
        go->AddComponent<engine::CanvasScaler>();
        go->AddComponent<engine::GraphicRaycaster>();
        return go->AddComponent<engine::Canvas>();
    }
    static engine::RectTransform* MakeRect(engine::Transform* parent, const char* name, engine::Vector2 pos,
                                           engine::Vector2 size) {
        // The cast is unchecked: it relies on CreateUIObject giving its object a RectTransform as
        // its transform.
        auto* rt = static_cast<engine::RectTransform*>(engine::CreateUIObject(name, parent)->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    static engine::Image* MakeImage(engine::Transform* parent, const char* name, engine::Vector2 pos,
                                    engine::Vector2 size) {
        return MakeRect(parent, name, pos, size)->gameObject()->AddComponent<engine::Image>();
    }
    static void MakeButton(engine::Transform* parent, const char* name, engine::Vector2 pos, engine::Vector2 size) {
        MakeImage(parent, name, pos, size)->gameObject()->AddComponent<engine::Button>();
    }
};

constexpr int kButtons = 300;
constexpr int kRows = 100;

// Lays the buttons out in 15 columns and 20 rows around the canvas centre: x runs from -490 to 490
// in steps of 70, y from -860 to 850 in steps of 90. At 60 by 80 each, neighbours stay 10 apart
// and do not overlap. `screenRects` may be null when the caller needs the buttons alone.
void MakeGrid(std::vector<engine::Rect>* screenRects) {
    engine::Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    for (int i = 0; i < kButtons; ++i) {
        const float x = static_cast<float>(i % 15) * 70.0f - 490.0f;
        const float y = static_cast<float>(i / 15) * 90.0f - 860.0f;
        UiBuilder::MakeButton(canvas->transform(), "Button", {x, y}, {60, 80});
        // The rectangle starts at the button's lower corner: the centre (540, 960) plus the
        // offset, less half the size. The first button, at (-490, -860), gives (20, 60). This
        // matches the canvas only while its centre is at that pixel and one unit is one pixel.
        if (screenRects) screenRects->push_back({540 + x - 30, 960 + y - 40, 60, 80});
    }
}

void BM_PlainRectangleHits(benchmark::State& state) {
    engine::Engine e;
    std::vector<engine::Rect> rects;
    MakeGrid(&rects);
    // Lies in one rectangle, that of button 157 (column 7, row 10), which spans 510 to 570 across
    // and 960 to 1040 up.
    const engine::Vector2 p{545, 965};
    for (auto _ : state) {
        int hits = 0;
        // There is no early exit, so an iteration costs 300 tests wherever the hit is.
        for (auto it = rects.rbegin(); it != rects.rend(); ++it) hits += it->Contains(p) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PlainRectangleHits);

void BM_RaycastAll(benchmark::State& state) {
    engine::Engine e;
    MakeGrid(nullptr);
    // Declared outside the timed loop so that its storage can be reused from one iteration to the
    // next.
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem& events = e.System<engine::EventSystem>();
    for (auto _ : state) {
        events.RaycastAll({545, 965}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_RaycastAll);

void BM_PlainStacking(benchmark::State& state) {
    std::vector<float> tops(kRows), heights(kRows, 64.0f);
    for (auto _ : state) {
        // Each top is the previous one plus a height of 64 and a gap of 4: 10, 78, 146 and so on,
        // up to 6742 for the last row.
        float y = 10.0f;
        for (int i = 0; i < kRows; ++i) {
            tops[static_cast<size_t>(i)] = y;
            y += heights[static_cast<size_t>(i)] + 4.0f;
        }
        benchmark::DoNotOptimize(tops.data());
    }
}
BENCHMARK(BM_PlainStacking);

void BM_LayoutRebuild(benchmark::State& state) {
    engine::Engine e;
    engine::Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    // The width of 800 is the list's own. The height of 100 is a starting value, since the size
    // fitter below sets the vertical size from the preferred height.
    engine::RectTransform* list = UiBuilder::MakeRect(canvas->transform(), "List", {}, {800, 100});
    auto* column = list->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    column->SetSpacing(4);
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    list->gameObject()->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(engine::FitMode::PreferredSize);
    for (int i = 0; i < kRows; ++i) {
        // Rows and labels start with no size because the layout groups above them control their
        // children's width and height.
        engine::RectTransform* row = UiBuilder::MakeRect(list, "Row", {}, {});
        auto* g = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        g->SetChildControlWidth(true);
        g->SetChildControlHeight(true);
        UiBuilder::MakeImage(row, "Icon", {}, {64, 64})->gameObject()->AddComponent<engine::LayoutElement>()->preferredWidth = 64;
        auto* t = UiBuilder::MakeRect(row, "Label", {}, {})->gameObject()->AddComponent<engine::Text>();
        t->SetFontSize(32);
        t->SetText("Iron x 12");
    }
    for (auto _ : state) {
        // Runs the layout at once instead of leaving it to a frame. The list is built before the
        // loop and nothing edits it between iterations.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
        benchmark::DoNotOptimize(list->rect());
    }
}
BENCHMARK(BM_LayoutRebuild);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
        // The two names must match the benchmark functions registered above; the first is measured
        // against the second.
        r.PrintRatio("raycast over " + std::to_string(kButtons) + " buttons / plain rectangle loop", "BM_RaycastAll",
                     "BM_PlainRectangleHits", 1);
        r.PrintRatio("layout of " + std::to_string(kRows) + " rows / plain stacking loop", "BM_LayoutRebuild",
                     "BM_PlainStacking", 1);
    });
}
