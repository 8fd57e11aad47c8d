/*
 * Scrolls a content rectangle inside a view by changing the content's anchored position. Drag
 * events place the content from where the drag began, and LateUpdate then springs it back, lets it
 * glide or clamps it, and raises onValueChanged when something moved. Edges are compared in the
 * view's local space, where CalculateOffset gives the correction that brings content back to its
 * limits. The last seen position and bounds serve both the drag velocity and the change check, so
 * they are refreshed only after the velocity has been taken.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ScrollRect);

namespace {

// How far content pulled past its edge shows: less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // The result nears the view size but never reaches it: 100 past the edge of a 200 view shows
    // about 43. The sign of the pull is kept.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace

void ScrollRect::Awake() { RequireRectTransform(gameObject()); }

// Dropping the snapshot makes the next update take a new one, so changes made while disabled raise
// no event.
void ScrollRect::OnEnable() { _hasPrev = false; }

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = Vector2::zero();
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

ScrollRect::Box ScrollRect::ViewBounds() const {
    const RectTransform* v = viewRect();
    if (!v) return {};
    const Rect r = v->rect();
    return {r.min(), r.max()};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
    const RectTransform* c = content.get();
    const RectTransform* v = viewRect();
    if (!c || !v) return {};
    // Going through world corners takes the content's scale and rotation into account; the box
    // encloses all four corners.
    const std::array<Vector3, 4> corners = c->GetWorldCorners();
    Vector2 lo{Mathf::Infinity, Mathf::Infinity};
    Vector2 hi{Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    for (const Vector3& w : corners) {
        const Vector2 p(v->InverseTransformPoint(w));
        lo = Vector2::Min(lo, p);
        hi = Vector2::Max(hi, p);
    }
    Box b{lo, hi};
    // Content smaller than the viewport behaves as if it filled it, around its pivot.
    const Vector2 excess = ViewBounds().size() - b.size();
    const Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        // With a view 200 high, content 120 high and pivot y 1, the box grows by 80 downwards
        // only, so the content rests at the top with nothing to scroll.
        if (excess[a] > 0.0f) {
            b.min[a] -= excess[a] * pivot[a];
            b.max[a] += excess[a] * (1.0f - pivot[a]);
        }
    }
    return b;
}

// Returns the correction needed after moving the content by delta, zero on an axis that is within
// limits or disabled. With the view from 0 to 200 and content from 0 to 500, a delta of 30 opens a
// gap on the left and gives -30.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    const Box view = ViewBounds();
    const Box c = ContentBounds();
    Vector2 lo = c.min, hi = c.max;
    if (horizontal) {
        lo.x += delta.x;
        hi.x += delta.x;
        if (lo.x > view.min.x) offset.x = view.min.x - lo.x;
        else if (hi.x < view.max.x) offset.x = view.max.x - hi.x;
    }
    if (vertical) {
        lo.y += delta.y;
        hi.y += delta.y;
        if (hi.y < view.max.y) offset.y = view.max.y - hi.y;
        else if (lo.y > view.min.y) offset.y = view.min.y - lo.y;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (!Same(p, now)) c->SetAnchoredPosition(p);
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 out;
    if (!content) return out;
    const Box c = ContentBounds();
    const Box v = ViewBounds();
    for (int a = 0; a < 2; ++a) {
        const float hidden = c.size()[a] - v.size()[a];
        if (hidden <= 0.0f) {
            out[a] = v.min[a] > c.min[a] + 0.001f ? 1.0f : 0.0f;
        } else {
            // Content 500 wide in a 200 view hides 300; with its left edge 150 before the view's
            // this gives 0.5. Zero means the lower or left edges meet, one the upper or right
            // edges.
            out[a] = (v.min[a] - c.min[a]) / hidden;
        }
    }
    return out;
}

void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* ct = content.get();
    if (!ct) return;
    // Pending layout must be settled first, or the bounds below would be measured at old sizes.
    Canvas::ForceUpdateCanvases();
    const Box c = ContentBounds();
    const Box v = ViewBounds();
    // Without a snapshot from before the move, NotifyIfMoved would have nothing to compare with
    // and would stay silent.
    if (!_hasPrev) RememberState();
    const float hidden = c.size()[axis] - v.size()[axis];
    const float contentMin = v.min[axis] - value * hidden;
    Vector2 p = ct->anchoredPosition();
    const float moved = contentMin - c.min[axis];
    if (std::fabs(moved) <= 0.01f) return;
    p[axis] += moved;
    ct->SetAnchoredPosition(p);
    _velocity[axis] = 0.0f;
    NotifyIfMoved();
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    // The axes are applied in turn, so a change on both can raise the event twice.
    SetNormalized(p.x, 0);
    SetNormalized(p.y, 1);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = Vector2::zero(); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = viewRect();
    if (!isActiveAndEnabled() || !content || !v) return;
    // The pointer is mapped into the view's space, so the view has to be laid out before the start
    // point is taken.
    Canvas::ForceUpdateCanvases();
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, e.pressEventCamera(),
                                                                  _pointerStartLocal))
        return;
    _contentStartPosition = content->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* v = viewRect();
    if (!_dragging || !isActiveAndEnabled() || !content || !v) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, e.pressEventCamera(), local)) return;
    // Measuring from the start of the drag, not the last event, keeps rounding and edge
    // corrections from adding up.
    Vector2 position = _contentStartPosition + (local - _pointerStartLocal);
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Vector2 viewSize = ViewBounds().size();
        // The offset has already put the content at its edge; this gives back a damped part of the
        // pull. For 100 too far in a 200 view the offset is -100, and about 43 of it is returned.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentAnchoredPosition(position);
}

// The velocity is kept, so LateUpdate can carry on the movement after release.
void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    Canvas::ForceUpdateCanvases();
    if (!_hasPrev) RememberState();
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::zero());
    if (!_dragging && (offset != Vector2::zero() || _velocity != Vector2::zero()) && dt > 0.0f) {
        Vector2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
                float speed = _velocity[a];
                // The target is the edge itself, and the speed is carried between frames so that a
                // glide runs smoothly into the spring.
                position[a] = Mathf::SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                _velocity[a] = speed;
            } else if (inertia) {
                // Raising the rate to the elapsed time makes the slowdown independent of the frame
                // rate: one second multiplies the speed by exactly the rate.
                _velocity[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(_velocity[a]) < 1.0f) _velocity[a] = 0.0f;
                position[a] += _velocity[a] * dt;
            } else {
                _velocity[a] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (_dragging && inertia && dt > 0.0f) {
        // This has to run before NotifyIfMoved, which overwrites the previous position. Blending
        // smooths uneven pointer movement: a frame of 0.02 seconds takes over 20% of the fresh
        // value.
        const Vector2 fresh = (c->anchoredPosition() - _prevPosition) / dt;
        _velocity = Vector2::Lerp(_velocity, fresh, dt * 10.0f);
    }
    NotifyIfMoved();
}

void ScrollRect::RememberState() {
    const RectTransform* c = content.get();
    if (!c) return;
    _prevPosition = c->anchoredPosition();
    _prevView = ViewBounds();
    _prevContent = ContentBounds();
    _hasPrev = true;
}

void ScrollRect::NotifyIfMoved() {
    const RectTransform* c = content.get();
    if (!c) return;
    const Box view = ViewBounds();
    const Box box = ContentBounds();
    const Vector2 pos = c->anchoredPosition();
    // View and content bounds are compared too, so a resize raises the event even when the
    // anchored position stays the same.
    const bool moved = _hasPrev && (!Same(pos, _prevPosition) || !Same(view.min, _prevView.min) ||
                                    !Same(view.max, _prevView.max) || !Same(box.min, _prevContent.min) ||
                                    !Same(box.max, _prevContent.max));
    // Stored before raising, so a listener that scrolls again is compared with the current state.
    RememberState();
    if (moved) onValueChanged.Raise(normalizedPosition());
}

}  // namespace engine
