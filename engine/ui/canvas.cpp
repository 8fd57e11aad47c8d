/*
 * Keeps overlay root canvases matched to the screen and finds which root, scale and camera hold
 * for a canvas nested in others. Enabling a canvas registers it with UISystem and fits it at once;
 * FitToScreen takes its factor from scaleFactor, which asks the CanvasScaler on the root. The
 * queries climb the parent chain on each call and keep no result, so a new parent or a
 * switched-off canvas shows in the next call.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/platform/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_roles.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);
ENGINE_REGISTER_COMPONENT(CanvasScaler);
ENGINE_REGISTER_COMPONENT(GraphicRaycaster);

namespace {

bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

void Canvas::Awake() { RequireRectTransform(gameObject()); }

void Canvas::OnEnable() {
    Engine& e = Engine::Current();
    e.System<UISystem>().Register(this);
    e.System<EventSystem>();  // the pointer reaches canvases from now on
    FitToScreen();
}

void Canvas::OnDisable() { Engine::Current().System<UISystem>().Unregister(this); }

void Canvas::SetRenderMode(RenderMode m) {
    _renderMode = m;
    FitToScreen();
}

RectTransform* Canvas::rectTransform() const { return AsRectTransform(transform()); }

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (HasUiRole(*c, kRoleCanvas) && c->isActiveAndEnabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // The climb goes on past the first canvas found, so the topmost enabled one wins; with none
    // above, the canvas is its own root.
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (HasUiRole(*c, kRoleCanvas) && c->isActiveAndEnabled()) root = static_cast<const Canvas*>(c.get());
    return const_cast<Canvas*>(root);
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root->_renderMode != RenderMode::ScreenSpaceOverlay) return 1.0f;
    const auto* scaler = root->gameObject()->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->ComputeScaleFactor(Screen::width(), Screen::height());
}

float Canvas::referencePixelsPerUnit() const {
    const auto* scaler = rootCanvas()->gameObject()->GetComponent<CanvasScaler>();
    // Written as a negated comparison so that NaN falls back to 100 along with zero and negative
    // values.
    if (!scaler || !scaler->enabled() || !(scaler->referencePixelsPerUnit > 0.0f)) return 100.0f;
    return scaler->referencePixelsPerUnit;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->_renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    // A world camera that is switched off counts as not set, and the main camera stands in.
    if (Camera* c = root->worldCamera.get(); c && c->isActiveAndEnabled()) return c;
    return Camera::main();
}

void Canvas::FitToScreen() {
    if (_renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float s = scaleFactor();
    // With both anchors on one point, sizeDelta is the size itself, whatever the parent measures.
    // Here and below a value is written only when it differs, so fitting again to an unchanged
    // screen sets nothing.
    if (rt->anchorMin() != Vector2::zero() || rt->anchorMax() != Vector2::zero())
        rt->SetAnchors(Vector2::zero(), Vector2::zero());
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    // On a 2160 x 3840 screen with a factor of 2 the rectangle is 1080 x 1920 units, and the scale
    // of 2 below brings it back to full screen size.
    const Vector2 size{w / s, h / s};
    if (!(rt->sizeDelta().x == size.x && rt->sizeDelta().y == size.y)) rt->SetSizeDelta(size);
    // World units of an overlay are screen pixels, the origin at the lower-left corner.
    const Vector3 centre{w * 0.5f, h * 0.5f, 0.0f};
    Vector3 scale{s, s, 1.0f};
    if (const Transform* p = rt->parent()) {
        // The world scale has to come out as s, so the parent's scale is divided out: s = 1 under
        // a parent scaled by 2 gives 0.5. An axis the parent scales to 0 is left undivided.
        const Vector3 ps = p->lossyScale();
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        scale = {div(s, ps.x), div(s, ps.y), div(1.0f, ps.z)};
    }
    if (!Same(rt->localScale(), scale)) rt->SetLocalScale(scale);
    if (rt->rotation() != Quaternion::identity()) rt->SetRotation(Quaternion::identity());
    // The pivot set above is the middle of the rectangle, so placing it at the screen's centre
    // puts the lower-left corner at the origin.
    if (!Same(rt->position(), centre)) rt->SetPosition(centre);
}

void Canvas::ForceUpdateCanvases() {
    if (Engine* e = Engine::TryCurrent()) e->System<UISystem>().Prepare();
}

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        if (scaleFactor > 0.0f && std::isfinite(scaleFactor)) return scaleFactor;
        Log::Error("Canvas scaler on '{}': scale factor must be above 0 (got {}); using 1.", name(), scaleFactor);
        return 1.0f;
    }
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) {
        Log::Error("Canvas scaler on '{}': reference resolution must be above 0 (got {} x {}); using scale 1.",
                   name(), referenceResolution.x, referenceResolution.y);
        return 1.0f;
    }
    // Interpolating the logarithms keeps a screen twice as wide and half as tall at scale 1 when
    // matching half and half.
    const float logW = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    const float m = Mathf::Clamp01(matchWidthOrHeight);
    // For 1920 x 1080 against 1080 x 1920 the logarithms are about 0.83 and -0.83: matching the
    // width gives 1.78, matching the height 0.56.
    return std::exp2(logW + (logH - logW) * m);
}

}  // namespace engine
