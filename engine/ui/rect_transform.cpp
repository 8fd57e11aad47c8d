/*
 * Keeps two descriptions of a UI object in step: the transform's local position, and the rectangle
 * given by anchors, pivot, anchored position and size. Setters change the rectangle and write the
 * resulting local position through Apply, while moves made on the transform arrive in
 * OnTransformChanged and are turned back into an anchored position. The _writing flag keeps the
 * first direction from triggering the second. When the rectangle itself changes, CheckRect passes
 * this down to the children and queues a layout. EnsureInit has to run before the first change,
 * because it takes over the pose the object already had.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_roles.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform);

namespace {

// Exact comparison without a tolerance, so even the smallest move counts as a change; 0 and -0 are
// equal.
bool SameBits(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameBits(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

int IdOf(const Transform* t) { return t ? t->GetInstanceID() : 0; }

}  // namespace

// The role check stands in for a dynamic_cast, so the static_cast is valid only while that role
// marks RectTransforms alone. Null gives null.
RectTransform* AsRectTransform(Transform* t) {
    return t && HasUiRole(*t, kRoleRectTransform) ? static_cast<RectTransform*>(t) : nullptr;
}

const RectTransform* AsRectTransform(const Transform* t) {
    return t && HasUiRole(*t, kRoleRectTransform) ? static_cast<const RectTransform*>(t) : nullptr;
}

RectTransform* RectTransform::parentRect() const { return AsRectTransform(parent()); }

// Returns false and leaves `out` untouched when the parent is missing or has no rectangle.
bool RectTransform::ParentRectangle(Rect& out) const {
    if (const RectTransform* p = parentRect()) {
        out = p->rect();
        return true;
    }
    return false;
}

// The size is the size delta plus the part of the parent that the anchors span; anchors that
// coincide add nothing. With a 400 wide parent, anchors 0 to 1 and a delta of -20, the width is
// 380. The origin is the pivot, so a pivot of 0.5 puts x at -190.
Rect RectTransform::rect() const {
    Vector2 size = _sizeDelta;
    Rect pr;
    if (ParentRectangle(pr)) size += Vector2::Scale(pr.size(), _anchorMax - _anchorMin);
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    const Vector2 origin = pr.position();
    const Vector2 lo = origin + Vector2::Scale(pr.size(), _anchorMin);
    const Vector2 hi = origin + Vector2::Scale(pr.size(), _anchorMax);
    return lo + Vector2::Scale(hi - lo, _pivot);
}

// Without a parent rectangle the local position is what counts, and the stored field may lag
// behind it.
Vector2 RectTransform::anchoredPosition() const {
    return parentRect() ? _anchoredPosition : Vector2(localPosition());
}

// Order: lower left, upper left, upper right, lower right.
std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.x, r.y, 0.0f), Vector3(r.x, r.y + r.height, 0.0f), Vector3(r.x + r.width, r.y + r.height, 0.0f),
            Vector3(r.x + r.width, r.y, 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> c = GetLocalCorners();
    const Matrix4x4& m = localToWorldMatrix();
    for (Vector3& v : c) v = m.MultiplyPoint3x4(v);
    return c;
}

// ---- keeping the transform and the rectangle in step ----

void RectTransform::EnsureInit() {
    if (_initialized) return;
    // Set before the work below, so that a nested call returns at once.
    _initialized = true;
    Transform* p = parent();
    _knownParent = p;
    _hadParent = p != nullptr;
    // Take over the pose the object had: its local position stays where it is.
    Rect pr;
    if (ParentRectangle(pr)) {
        // The inverse of the sum in Apply, so applying it again gives the same local position.
        _anchoredPosition = Vector2(localPosition()) - AnchorReference(pr);
    } else {
        _anchoredPosition = Vector2(localPosition());
    }
    // These snapshots are what later notifications are compared with to tell what changed.
    _lastLocal = localPosition();
    _lastRect = rect();
    MarkParentLayout(p);
}

// Moves the transform on behalf of the rectangle and keeps z. _writing makes OnTransformChanged
// ignore the notification this causes; otherwise it would be taken for an outside move.
void RectTransform::WriteLocalXY(Vector2 xy) {
    const Vector3 now = localPosition();
    if (now.x != xy.x || now.y != xy.y) {
        _writing = true;
        Transform::SetLocalPosition({xy.x, xy.y, now.z});
        _writing = false;
    }
    // Read back so that the next comparison does not see this write as a change.
    _lastLocal = localPosition();
}

void RectTransform::Apply() {
    EnsureInit();
    Rect pr;
    if (ParentRectangle(pr)) WriteLocalXY(AnchorReference(pr) + _anchoredPosition);
    CheckRect();
}

void RectTransform::CheckRect() {
    const Rect r = rect();
    if (r == _lastRect) return;
    // Stored before the children are told, so a nested call that finds the same rectangle stops
    // here.
    _lastRect = r;
    // Loops over a copy, since the children's reactions could alter the list.
    const std::vector<Transform*> kids = children();
    for (Transform* c : kids)
        if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->ParentRectChanged();
    LayoutRebuilder::MarkLayoutForRebuild(this);
}

// A child with stretched anchors changes size and passes that on through its own CheckRect; one
// whose rectangle stays equal only moves, and the chain ends there.
void RectTransform::ParentRectChanged() { Apply(); }

void RectTransform::MarkParentLayout(Transform* p) {
    if (auto* rp = dynamic_cast<RectTransform*>(p)) LayoutRebuilder::MarkLayoutForRebuild(rp);
}

void RectTransform::CheckChildOrder() {
    // Only a layout group cares about the order of its children.
    if (!gameObject() || !gameObject()->GetComponent<LayoutGroup>()) return;
    // Instance ids are kept instead of pointers, so the remembered order can be compared without
    // touching children that are gone.
    std::vector<int> ids;
    ids.reserve(children().size());
    for (const Transform* c : children()) ids.push_back(c->GetInstanceID());
    if (ids == _childOrder) return;
    _childOrder = std::move(ids);
    LayoutRebuilder::MarkLayoutForRebuild(this);
}

void RectTransform::OnTransformChanged() {
    if (_writing) return;
    if (!_initialized) {
        // First sight: this rectangle just replaced a plain transform.
        EnsureInit();
        return;
    }
    Transform* p = parent();
    // The second test catches a parent gained or lost when the ids can't: if the remembered parent
    // now reads as null and there is no new one, both ids are 0 and only _hadParent tells the
    // difference.
    const bool parentChanged = IdOf(p) != IdOf(_knownParent.get()) || (p == nullptr) == _hadParent;
    const bool localChanged = !SameBits(localPosition(), _lastLocal);
    if (parentChanged) {
        // Both layouts are affected: the old parent has a gap to close and the new one a child to
        // place.
        MarkParentLayout(_knownParent.get());
        _knownParent = p;
        _hadParent = p != nullptr;
        MarkParentLayout(p);
    }
    Rect pr;
    if (ParentRectangle(pr)) {
        if (localChanged) {
            // Moved through the transform (or re-parented keeping the world pose): follow it.
            _anchoredPosition = Vector2(localPosition()) - AnchorReference(pr);
        } else {
            // Re-parented without keeping the world pose, or settings written directly: the anchored
            // position holds.
            WriteLocalXY(AnchorReference(pr) + _anchoredPosition);
        }
    }
    _lastLocal = localPosition();
    CheckRect();
    // With neither parent nor position changed, the notification may be about the children, so
    // their order is compared.
    if (!parentChanged && !localChanged) CheckChildOrder();
}

void RectTransform::OnEnable() {
    Apply();
    MarkParentLayout(parent());
    LayoutRebuilder::MarkLayoutForRebuild(this);
}

void RectTransform::OnDisable() {
    // A destroyed object is already detached from its parent; the remembered one still needs a layout.
    MarkParentLayout(parent() ? parent() : _knownParent.get());
}

// ---- setters ----

void RectTransform::SetAnchorMin(Vector2 v) {
    // Has to come before the field changes: the first call works out the anchored position from
    // the current anchors, which keeps the object where it is. The other setters depend on the
    // same order.
    EnsureInit();
    if (SameBits(v, _anchorMin)) return;
    _anchorMin = v;
    Apply();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    EnsureInit();
    if (SameBits(v, _anchorMax)) return;
    _anchorMax = v;
    Apply();
}

// Applies both anchors in one go, so children and layouts don't see a rectangle with one new and
// one old anchor.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    EnsureInit();
    if (SameBits(min, _anchorMin) && SameBits(max, _anchorMax)) return;
    _anchorMin = min;
    _anchorMax = max;
    Apply();
}

void RectTransform::SetPivot(Vector2 v) {
    EnsureInit();
    if (SameBits(v, _pivot)) return;
    _pivot = v;
    Apply();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    EnsureInit();
    // Compares with the getter, not the field, because without a parent rectangle the field may be
    // out of date.
    if (SameBits(v, anchoredPosition())) return;
    _anchoredPosition = v;
    if (parentRect()) {
        Apply();
    } else {
        WriteLocalXY(v);
    }
}

void RectTransform::SetSizeDelta(Vector2 v) {
    EnsureInit();
    if (SameBits(v, _sizeDelta)) return;
    _sizeDelta = v;
    Apply();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    EnsureInit();
    const Vector2 offset = v - offsetMin();
    const Vector2 ap = anchoredPosition() + Vector2::Scale(offset, Vector2::one() - _pivot);
    _sizeDelta -= offset;
    SetAnchoredPosition(ap);
    // With a pivot of 1 the position doesn't change and SetAnchoredPosition returns early, so the
    // new size has to be noticed here.
    CheckRect();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    EnsureInit();
    const Vector2 offset = v - offsetMax();
    // The mirror case: the lower-left corner holds, so the shift is weighted by the pivot itself.
    const Vector2 ap = anchoredPosition() + Vector2::Scale(offset, _pivot);
    _sizeDelta += offset;
    SetAnchoredPosition(ap);
    CheckRect();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    EnsureInit();
    const int i = static_cast<int>(axis);
    Rect pr;
    const Vector2 parentSize = ParentRectangle(pr) ? pr.size() : Vector2::zero();
    Vector2 sd = _sizeDelta;
    // Solves the size formula in rect() for the delta: 380 wanted in a 400 wide parent with
    // anchors 0 to 1 gives -20.
    sd[i] = size - parentSize[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    EnsureInit();
    const int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    _anchorMin[axis] = anchor;
    _anchorMax[axis] = anchor;
    _sizeDelta[axis] = size;
    Vector2 ap = anchoredPosition();
    // Places the pivot relative to the chosen edge. With a pivot of 0.5, an inset of 30 and a size
    // of 50 from the top give -30 - 25 = -55, negative because y grows upward; from the left an
    // inset of 10 and a size of 100 give 60.
    ap[axis] = fromEnd ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
    SetAnchoredPosition(ap);
    CheckRect();
}

// Works from the top down, since a child's position and size are derived from its parent's
// rectangle.
void RectTransform::ForceUpdateRectTransforms() {
    Apply();
    const std::vector<Transform*> kids = children();
    for (Transform* c : kids)
        if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->ForceUpdateRectTransforms();
}

// ---- helpers ----

GameObject* CreateUIObject(std::string name, Transform* parent, bool active) {
    // Created inactive so that the RectTransform is in place before the object is activated.
    GameObject* go = GameObject::Create(std::move(name), parent, false);
    // A new interface object sits at its anchors, whatever its parent's pivot.
    go->AddComponent<RectTransform>()->SetAnchoredPosition(Vector2::zero());
    if (active) go->SetActive(true);
    return go;
}

// Returns null for a missing or destroyed object. An existing RectTransform is reused, so repeated
// calls are harmless.
RectTransform* RequireRectTransform(GameObject* go) {
    if (!go || go->IsDestroyed()) return nullptr;
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) return rt;
    return go->AddComponent<RectTransform>();
}

}  // namespace engine
