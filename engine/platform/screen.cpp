/*
 * Keeps the screen's size, density and safe area for the current engine. Reads go through Read(),
 * which falls back to fixed defaults when no engine exists; changes go through Write(), which
 * needs one. A setter checks its input first, then stores it and raises the version, so a refused
 * call leaves both the values and the version alone.
 */
#include "engine/platform/screen.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {

// Without an engine (a tool that only measures) the headless defaults answer.
const ScreenState& Read() {
    static const ScreenState defaults;
    Engine* e = Engine::TryCurrent();
    return e ? e->System<ScreenState>() : defaults;
}

ScreenState& Write() { return Engine::Current().System<ScreenState>(); }

}  // namespace

int Screen::width() { return Read().width; }
int Screen::height() { return Read().height; }
float Screen::dpi() { return Read().dpi; }
Rect Screen::safeArea() { return Read().safeArea; }
uint64_t Screen::version() { return Read().version; }

void Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Screen size must be at least 1 x 1 pixels (got {} x {}); keeping {} x {}.", width, height,
                   Screen::width(), Screen::height());
        return;
    }
    ScreenState& s = Write();
    s.width = width;
    s.height = height;
    // The old safe area was measured against the old size, so it is replaced here; a caller with
    // notches has to set it after the resolution.
    s.safeArea = Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    ++s.version;
}

void Screen::SetSafeArea(Rect area) {
    ScreenState& s = Write();
    const float w = static_cast<float>(s.width);
    const float h = static_cast<float>(s.height);
    // Checked before clamping, since NaN would pass through comparisons and infinite edges would
    // yield a meaningless rectangle.
    if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) ||
        !std::isfinite(area.height)) {
        Log::Error("Safe area must be finite (got {}, {}, {} x {}); keeping the old one.", area.x, area.y, area.width,
                   area.height);
        return;
    }
    const float xMin = Mathf::Clamp(area.xMin(), 0.0f, w);
    const float yMin = Mathf::Clamp(area.yMin(), 0.0f, h);
    const float xMax = Mathf::Clamp(area.xMax(), 0.0f, w);
    const float yMax = Mathf::Clamp(area.yMax(), 0.0f, h);
    const Rect cut = Rect::MinMaxRect(xMin, yMin, xMax, yMax);
    // Both sides are built from edges, so rounding in x + width doesn't look like a cut. On a 720
    // wide screen, x -10 with width 800 spans -10 to 790 and becomes 0 to 720.
    if (!(cut == Rect::MinMaxRect(area.xMin(), area.yMin(), area.xMax(), area.yMax()))) {
        Log::Warning("Safe area ({}, {}, {} x {}) reaches outside the {} x {} screen; cut to ({}, {}, {} x {}).",
                     area.x, area.y, area.width, area.height, s.width, s.height, cut.x, cut.y, cut.width, cut.height);
    }
    s.safeArea = cut;
    ++s.version;
}

void Screen::SetDpi(float dpi) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) {
        Log::Error("Screen dpi must be above 0 (got {}).", dpi);
        return;
    }
    ScreenState& s = Write();
    s.dpi = dpi;
    ++s.version;
}

}  // namespace engine
