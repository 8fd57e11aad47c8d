/*
 * Turns an image's settings into triangles: a whole quad, nine quads with fixed borders, or the
 * filled part of a bar or dial. BuildMesh empties the caller's list, reads the current rectangle
 * and hands over to the builder for the type. UnitsPerPixel is the shared scale from sprite pixels
 * to canvas units, used for the borders and for the native size, which is also the preferred size
 * given to layout.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/ui/canvas.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Image);

namespace {

// NaN is tested first because comparisons with it are false, so a clamp cannot be relied on to
// catch it.
float ClampFill(float v) { return std::isnan(v) ? 0.0f : Mathf::Clamp01(v); }

// A point on the edge of the square [-1, 1]^2 in the direction of `deg`.
Vector2 SquareEdge(float deg) {
    const float a = deg * Mathf::Deg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    // Dividing by the larger part pushes the point from the circle out to the square: 45 degrees
    // gives (0.707, 0.707) / 0.707 = (1, 1). The divisor is never below about 0.707.
    const float m = Mathf::Max(std::fabs(c), std::fabs(s));
    // Snap the float noise of cos and sin so corners and edge midpoints land exactly.
    auto snap = [](float v) {
        if (std::fabs(v) < 1e-4f) return 0.0f;
        if (std::fabs(std::fabs(v) - 1.0f) < 1e-4f) return v < 0.0f ? -1.0f : 1.0f;
        return v;
    };
    return {snap(c / m), snap(s / m)};
}

}  // namespace

void Image::Awake() {
    Graphic::Awake();
    _fillAmount = ClampFill(_fillAmount);  // loaded settings are kept in range too
}

void Image::SetSprite(AssetRef<Sprite> s) {
    _sprite = std::move(s);
    SetLayoutDirty();
}

void Image::SetFillAmount(float amount) { _fillAmount = ClampFill(amount); }

// A sprite of 200 pixels per unit on a canvas of 100 gives 0.5. A missing sprite, a density of
// zero or less, or no canvas counts as 100.
float Image::UnitsPerPixel() const {
    const Sprite* s = _sprite.get();
    const float spritePpu = s && s->pixelsPerUnit > 0.0f ? s->pixelsPerUnit : 100.0f;
    const Canvas* c = canvas();
    const float refPpu = c ? c->referencePixelsPerUnit() : 100.0f;
    return refPpu / spritePpu;
}

Vector2 Image::nativeSize() const {
    const Sprite* s = _sprite.get();
    if (!s) return {};
    return Vector2(s->rect.width, s->rect.height) * UnitsPerPixel();
}

void Image::SetNativeSize() {
    const Vector2 size = nativeSize();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (size.x <= 0.0f || size.y <= 0.0f) {
        Log::Warning("Image '{}': its sprite has no pixel size, so the native size is unknown.", name());
        return;
    }
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
}

// Only the preferred size follows the sprite; -1 tells LayoutUtility that the image has no say in
// the flexible size.
float Image::GetLayoutProperty(LayoutProperty property, int axis) const {
    if (property == LayoutProperty::Min) return 0.0f;
    if (property == LayoutProperty::Flexible) return -1.0f;
    return nativeSize()[axis];
}

void Image::AddQuad(std::vector<UIVertex>& out, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1) const {
    // Empty and inverted quads are left out, so a sliced image can have fewer than nine.
    if (p1.x <= p0.x || p1.y <= p0.y) return;
    const UIVertex bl{p0, uv0}, tl{{p0.x, p1.y}, {uv0.x, uv1.y}}, tr{p1, uv1}, br{{p1.x, p0.y}, {uv1.x, uv0.y}};
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

void Image::BuildMesh(std::vector<UIVertex>& out) const {
    out.clear();
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    switch (_type) {
        case ImageType::Simple: AddQuad(out, r.min(), r.max(), {0, 0}, {1, 1}); break;
        case ImageType::Sliced: BuildSliced(out, r); break;
        case ImageType::Filled: BuildFilled(out, r); break;
    }
}

void Image::BuildSliced(std::vector<UIVertex>& out, const Rect& r) const {
    const Sprite* s = _sprite.get();
    // Without a pixel size the uv divisions below would be by zero, and without borders there is
    // nothing to slice.
    if (!s || s->rect.width <= 0.0f || s->rect.height <= 0.0f || s->border == Vector4::zero()) {
        AddQuad(out, r.min(), r.max(), {0, 0}, {1, 1});
        return;
    }
    const float k = UnitsPerPixel();
    // Borders in canvas units, shrunk together when the rectangle is smaller than both of them.
    float left = s->border.x * k, bottom = s->border.y * k, right = s->border.z * k, top = s->border.w * k;
    const float w = r.width, h = r.height;
    // Borders of 10 + 10 in a width of 15 are scaled by 0.75 to 7.5 each, which leaves a middle of
    // no width.
    if (left + right > w && left + right > 0.0f) {
        const float f = w / (left + right);
        left *= f;
        right *= f;
    }
    if (bottom + top > h && bottom + top > 0.0f) {
        const float f = h / (bottom + top);
        bottom *= f;
        top *= f;
    }
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // Taken from the unscaled pixel borders, so a shrunk border still shows its whole strip of the
    // sprite, only smaller.
    const float us[4] = {0.0f, s->border.x / s->rect.width, 1.0f - s->border.z / s->rect.width, 1.0f};
    const float vs[4] = {0.0f, s->border.y / s->rect.height, 1.0f - s->border.w / s->rect.height, 1.0f};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            AddQuad(out, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
}

void Image::BuildFilled(std::vector<UIVertex>& out, const Rect& r) const {
    const float t = _fillAmount;
    if (t <= 0.0f) return;
    switch (_fillMethod) {
        case FillMethod::Horizontal: {
            // The sprite is cropped, not squeezed: a quarter from the right of a width of 200
            // covers the last 50 units and samples u from 0.75 to 1.
            const bool fromRight = _fillOrigin == static_cast<int>(OriginHorizontal::Right);
            const float x0 = fromRight ? r.xMax() - r.width * t : r.xMin();
            const float u0 = fromRight ? 1.0f - t : 0.0f;
            AddQuad(out, {x0, r.yMin()}, {x0 + r.width * t, r.yMax()}, {u0, 0.0f}, {u0 + t, 1.0f});
            return;
        }
        case FillMethod::Vertical: {
            const bool fromTop = _fillOrigin == static_cast<int>(OriginVertical::Top);
            const float y0 = fromTop ? r.yMax() - r.height * t : r.yMin();
            const float v0 = fromTop ? 1.0f - t : 0.0f;
            AddQuad(out, {r.xMin(), y0}, {r.xMax(), y0 + r.height * t}, {0.0f, v0}, {1.0f, v0 + t});
            return;
        }
        case FillMethod::Radial360: {
            // A fan around the centre, swept in the unit square and stretched onto the rectangle, so a
            // quarter fill covers exactly one quadrant whatever the rectangle's shape.
            static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
            // Wraps any origin into 0 to 3, negative ones too: -1 % 4 is -1, plus 4 is 3, so left.
            const float start = kStart[((_fillOrigin % 4) + 4) % 4];
            const float dir = _fillClockwise ? -1.0f : 1.0f;
            const float sweep = 360.0f * t;
            std::vector<float> angles{start};
            // The starts are edge midpoints, so the corners lie 45, 135, 225 and 315 degrees
            // further on. Each corner passed gets its own angle; without it a triangle would cut
            // the corner off. A quarter fill sweeps 90 degrees and becomes two triangles.
            for (float u = 45.0f; u < sweep; u += 90.0f) angles.push_back(start + dir * u);
            angles.push_back(start + dir * sweep);
            const Vector2 c = r.center();
            const Vector2 half = r.size() * 0.5f;
            auto vertex = [&](Vector2 sq) { return UIVertex{c + Vector2::Scale(sq, half), (sq + Vector2::one()) * 0.5f}; };
            const UIVertex centre = vertex(Vector2::zero());
            for (size_t i = 0; i + 1 < angles.size(); ++i) {
                const UIVertex a = vertex(SquareEdge(angles[i]));
                const UIVertex b = vertex(SquareEdge(angles[i + 1]));
                // Counter-clockwise winding either way round.
                if (dir > 0.0f) out.insert(out.end(), {centre, a, b});
                else out.insert(out.end(), {centre, b, a});
            }
            return;
        }
    }
}

}  // namespace engine
