/*
 * Sets its rectangle's anchors to the safe area as screen fractions, on enabling and whenever the
 * screen version differs from the fitted one.
 */
#include "engine/ui/safe_area_fitter.h"

#include "engine/core/type_info.h"
#include "engine/platform/screen.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SafeAreaFitter);

void SafeAreaFitter::Awake() { RequireRectTransform(gameObject()); }

void SafeAreaFitter::Fit() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    const Rect safe = Screen::safeArea();
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // A 1000-pixel-high screen with 50 unusable pixels at the top gives an upper anchor of 0.95.
    rt->SetAnchors(safe.position() / screen, (safe.position() + safe.size()) / screen);
    _fittedVersion = Screen::version();
}

void SafeAreaFitter::LateUpdate() {
    if (_fittedVersion != Screen::version()) Fit();
}

}  // namespace engine
