/*
 * Arranges UI rectangles, widths before heights. A change marks the top of the chain of enabled
 * groups above it, and queued roots are rebuilt at the end of the frame, or at once through
 * ForceRebuildLayoutImmediate. For one axis at a time, groups gather minimum, preferred and
 * flexible sizes from the children up, then sizes and positions are set from the parents down. The
 * two halves meet in the totals a group stores, so calculating must come before setting.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <climits>

#include "engine/core/engine.h"
#include "engine/core/type_info.h"
#include "engine/ui/ui_roles.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LayoutElement);
ENGINE_REGISTER_COMPONENT(HorizontalLayoutGroup);
ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup);
ENGINE_REGISTER_COMPONENT(ContentSizeFitter);

namespace {

// Layout roots waiting for the next pass, per engine. The pass runs at the end of every frame, after
// the canvases were fitted to the screen.
class LayoutQueue : public EngineSystem {
public:
    std::vector<Ref<RectTransform>> roots;
    // Set while a rebuild runs; marks arriving then are dropped rather than kept for the next
    // frame.
    bool rebuilding = false;
    int order() const override { return 1001; }
    void AfterLateUpdate() override { LayoutRebuilder::RebuildQueued(); }
};

LayoutQueue* Queue() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->System<LayoutQueue>() : nullptr;
}

bool HasEnabled(const GameObject& go, bool groupsOnly) {
    const uint32_t wanted = groupsOnly ? kRoleLayoutGroup : (kRoleLayoutGroup | kRoleSizeFitter);
    for (const auto& c : go.components())
        if (HasUiRole(*c, wanted) && c->isActiveAndEnabled()) return true;
    return false;
}

// Children go first because a group's totals are built from its children's answers, and a nested
// group can only answer once its own totals are stored.
void CalculateInput(RectTransform* rt, int axis) {
    if (!rt->gameObject()->activeInHierarchy()) return;
    const std::vector<Transform*> kids = rt->children();
    for (Transform* c : kids)
        if (RectTransform* rc = AsRectTransform(c)) CalculateInput(rc, axis);
    // The cast is unchecked and leans on the role bit, so a component that reports
    // kRoleLayoutGroup must derive from LayoutGroup.
    for (const auto& c : rt->gameObject()->components())
        if (HasUiRole(*c, kRoleLayoutGroup) && c->isActiveAndEnabled())
            static_cast<LayoutGroup*>(c.get())->CalculateLayoutInput(axis);
}

// Parents go before children, the reverse of CalculateInput, since a group divides up its own
// rectangle and its parent must have settled that size first.
void SetLayout(RectTransform* rt, int axis) {
    if (!rt->gameObject()->activeInHierarchy()) return;
    // An object sizes itself before it arranges its children.
    for (const auto& c : rt->gameObject()->components())
        if (HasUiRole(*c, kRoleSizeFitter) && c->isActiveAndEnabled()) static_cast<ContentSizeFitter*>(c.get())->SetLayout(axis);
    for (const auto& c : rt->gameObject()->components())
        if (HasUiRole(*c, kRoleLayoutGroup) && c->isActiveAndEnabled()) static_cast<LayoutGroup*>(c.get())->SetLayout(axis);
    const std::vector<Transform*> kids = rt->children();
    for (Transform* c : kids)
        if (RectTransform* rc = AsRectTransform(c)) SetLayout(rc, axis);
}

void Rebuild(RectTransform* root, LayoutQueue& q) {
    // The earlier value is restored instead of false, so a forced rebuild from within a pass does
    // not lift the block on marks while the outer pass still runs.
    const bool was = q.rebuilding;
    q.rebuilding = true;
    // Widths first: a wrapped text's height depends on its width.
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInput(root, axis);
        SetLayout(root, axis);
    }
    q.rebuilding = was;
}

}  // namespace

// ---- rebuilder ----

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    LayoutQueue* q = Queue();
    if (!q || q->rebuilding || !rect || rect->IsDestroyed()) return;
    RectTransform* root = HasEnabled(*rect->gameObject(), false) ? rect : nullptr;
    // Climbs only while the direct parent has an enabled group. A parent without one ends the
    // climb, even if a grandparent has a group.
    for (RectTransform* p = rect->parentRect(); p && HasEnabled(*p->gameObject(), true); p = p->parentRect()) root = p;
    if (!root) return;
    for (const Ref<RectTransform>& r : q->roots)
        if (r.get() == root) return;
    q->roots.emplace_back(root);
}

// Rebuilds from the given rectangle down, without climbing to the groups above it, and leaves any
// queued mark in place.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    LayoutQueue* q = Queue();
    if (!q || !rect || rect->IsDestroyed()) return;
    Rebuild(rect, *q);
}

void LayoutRebuilder::RebuildQueued() {
    LayoutQueue* q = Queue();
    if (!q || q->rebuilding) return;
    // Takes the whole queue at once. Roots that are gone or inactive are dropped here, not queued
    // again.
    std::vector<Ref<RectTransform>> batch;
    batch.swap(q->roots);
    // A root inside another queued root is arranged with it.
    std::vector<RectTransform*> live;
    for (const Ref<RectTransform>& r : batch)
        if (RectTransform* rt = r.get(); rt && rt->gameObject()->activeInHierarchy()) live.push_back(rt);
    for (RectTransform* rt : live) {
        bool nested = false;
        for (RectTransform* other : live)
            if (other != rt && rt->IsChildOf(other)) nested = true;
        if (!nested) Rebuild(rt, *q);
    }
}

bool LayoutRebuilder::rebuilding() {
    LayoutQueue* q = Queue();
    return q && q->rebuilding;
}

// ---- utility ----

float LayoutUtility::GetLayoutProperty(const RectTransform& rect, LayoutProperty property, int axis, float fallback) {
    // The highest layoutPriority wins whatever its size; on equal priority the larger value does.
    // Answers of 20 at priority 0 and 10 at priority 1 give 10, but both at priority 0 they give
    // 20.
    float result = fallback;
    int best = INT_MIN;
    for (const auto& c : rect.gameObject()->components()) {
        const ILayoutElement* e = AsLayoutElement(*c);
        if (!e || !c->isActiveAndEnabled()) continue;
        const float v = e->GetLayoutProperty(property, axis);
        // A negative value means the element has no say, so a lower priority can still answer. The
        // negated comparison drops NaN as well.
        if (!(v >= 0.0f)) continue;
        const int prio = e->layoutPriority();
        if (prio > best) {
            best = prio;
            result = v;
        } else if (prio == best && v > result) {
            result = v;
        }
    }
    return result;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return GetLayoutProperty(rect, LayoutProperty::Min, axis, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    // Never below the minimum: a minimum of 80 with a preferred size of 50 gives 80.
    // SetChildrenAlongAxis relies on this order.
    return Mathf::Max(GetMinSize(rect, axis), GetLayoutProperty(rect, LayoutProperty::Preferred, axis, 0.0f));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return GetLayoutProperty(rect, LayoutProperty::Flexible, axis, 0.0f);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (const auto& c : rect.gameObject()->components())
        if (HasUiRole(*c, kRoleLayoutIgnorer) && c->isActiveAndEnabled() && static_cast<const LayoutElement*>(c.get())->ignoreLayout)
            return true;
    return false;
}

// ---- layout element ----

float LayoutElement::GetLayoutProperty(LayoutProperty property, int axis) const {
    switch (property) {
        case LayoutProperty::Min: return axis == 0 ? minWidth : minHeight;
        case LayoutProperty::Preferred: return axis == 0 ? preferredWidth : preferredHeight;
        case LayoutProperty::Flexible: return axis == 0 ? flexibleWidth : flexibleHeight;
    }
    return -1.0f;
}

void LayoutElement::Awake() { RequireRectTransform(gameObject()); }

void LayoutElement::SetDirty() {
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// ---- layout group ----

void LayoutGroup::Awake() { RequireRectTransform(gameObject()); }

RectTransform* LayoutGroup::rectTransform() const { return AsRectTransform(transform()); }

void LayoutGroup::SetDirty() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutGroup::SetPadding(RectOffset p) {
    _padding = p;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    _childAlignment = a;
    SetDirty();
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    const RectTransform* rt = rectTransform();
    if (!rt) return out;
    // The totals and the placement both use this list, so they agree on which children take up
    // room.
    for (Transform* c : rt->children()) {
        RectTransform* rc = AsRectTransform(c);
        if (!rc || !rc->gameObject()->activeInHierarchy() || LayoutUtility::IgnoresLayout(*rc)) continue;
        out.push_back(rc);
    }
    return out;
}

float LayoutGroup::GetLayoutProperty(LayoutProperty property, int axis) const {
    return _totals[static_cast<int>(property)][axis];
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    // The indexes must equal the integer values of Min, Preferred and Flexible in LayoutProperty,
    // because GetLayoutProperty looks them up by cast.
    _totals[0][axis] = min;
    _totals[1][axis] = preferred;
    _totals[2][axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // Reads the anchor as a cell in a 3 by 3 grid: value 5 is column 2 and row 1, so 1.0
    // horizontally and 0.5 vertically.
    const int a = static_cast<int>(_childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Distance from the left or top edge to the content. With 100 available, 60 required, 10 of
// padding on each side and centred alignment, the surplus is 20 and the start 10 + 20 * 0.5 = 20.
// The group must already have a RectTransform.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float padding = static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    const float available = rectTransform()->rect().size()[axis];
    const float surplus = available - (requiredSpaceWithoutPadding + padding);
    return static_cast<float>(axis == 0 ? _padding.left : _padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    child->SetAnchors(Vector2::up(), Vector2::up());
    Vector2 ap = child->anchoredPosition();
    const Vector2 sd = child->sizeDelta();
    const Vector2 pv = child->pivot();
    // pos runs rightwards or downwards from the parent's top-left corner, while y grows upwards,
    // hence the minus signs. The pivot share turns an edge into a pivot position: pos 10 with size
    // 40 and pivot 0.5 gives 30 horizontally and -30 vertically.
    ap[axis] = axis == 0 ? pos + sd[axis] * pv[axis] : -pos - sd[axis] * (1.0f - pv[axis]);
    child->SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    child->SetAnchors(Vector2::up(), Vector2::up());
    Vector2 sd = child->sizeDelta();
    sd[axis] = size;
    child->SetSizeDelta(sd);
    Vector2 ap = child->anchoredPosition();
    const Vector2 pv = child->pivot();
    ap[axis] = axis == 0 ? pos + size * pv[axis] : -pos - size * (1.0f - pv[axis]);
    child->SetAnchoredPosition(ap);
}

// ---- horizontal and vertical ----

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
    _spacing = s;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool v) {
    _childControlWidth = v;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool v) {
    _childControlHeight = v;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool v) {
    _childForceExpandWidth = v;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool v) {
    _childForceExpandHeight = v;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, bool control, bool forceExpand,
                                                 float& min, float& preferred, float& flexible) const {
    if (!control) {
        // A child the group does not control keeps its current size, which then serves as both
        // minimum and preferred.
        min = preferred = child.rect().size()[axis];
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand) flexible = Mathf::Max(flexible, 1.0f);
}

// Stores the totals that a parent group or a fitter then reads. With padding of 20 in all, spacing
// 5 and children of minimum 30 and 50, the minimum is 20 + 30 + 5 + 50 = 105 along the group and
// 20 + 50 = 70 across it.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float padding = static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    const bool control = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool expand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
    // Across the row (or column) the largest child counts; along it they add up.
    const bool across = isVertical != (axis == 1);
    const std::vector<RectTransform*> kids = RectChildren();
    for (const RectTransform* child : kids) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, control, expand, min, preferred, flexible);
        if (across) {
            totalMin = Mathf::Max(min + padding, totalMin);
            totalPreferred = Mathf::Max(preferred + padding, totalPreferred);
            totalFlexible = Mathf::Max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds spacing after each child, one too many; an empty group has none to take back
    // and keeps just its padding.
    if (!across && !kids.empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    totalPreferred = Mathf::Max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* self = rectTransform();
    if (!self) return;
    const float size = self->rect().size()[axis];
    const bool control = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool expand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const float padding = static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    const bool across = isVertical != (axis == 1);
    const std::vector<RectTransform*> kids = RectChildren();

    if (across) {
        const float inner = size - padding;
        for (RectTransform* child : kids) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, control, expand, min, preferred, flexible);
            // A child with a flexible share fills the inner room, others stop at their preferred
            // size. Inner room 180, minimum 30 and preferred 50 give 50, or 180 when flexible.
            const float required = Mathf::Clamp(inner, min, flexible > 0.0f ? size : preferred);
            const float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // An uncontrolled child is only placed within its cell: 40 wide in a cell of 60,
                // centred, it moves 10 further.
                const float offsetInCell = (required - child->rect().size()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? _padding.left : _padding.top);
    float flexibleMultiplier = 0.0f;
    // Spare room goes to flexible children in proportion: 60 left over with a flexible total of 3
    // gives 20 per unit. If none is flexible, the whole row or column is shifted by the alignment
    // instead.
    const float surplus = size - TotalPreferred(axis);
    if (surplus > 0.0f) {
        if (TotalFlexible(axis) == 0.0f) {
            // TotalPreferred includes the padding and GetStartOffset counts it again, so it is
            // taken out first.
            pos = GetStartOffset(axis, TotalPreferred(axis) - padding);
        } else if (TotalFlexible(axis) > 0.0f) {
            flexibleMultiplier = surplus / TotalFlexible(axis);
        }
    }
    // How far children grow from minimum to preferred. At size 100 with totals of 60 and 140 it is
    // 0.5, so a child of 20 to 60 gets 40. Equal totals would divide by zero; 0 serves then, as
    // each child's two sizes are equal too.
    float minToPreferred = 0.0f;
    if (TotalMin(axis) != TotalPreferred(axis))
        minToPreferred = Mathf::Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
    for (RectTransform* child : kids) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, control, expand, min, preferred, flexible);
        const float childSize = Mathf::Lerp(min, preferred, minToPreferred) + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child->rect().size()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        pos += childSize + _spacing;
    }
}

// ---- content size fitter ----

void ContentSizeFitter::Awake() { RequireRectTransform(gameObject()); }

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    _horizontalFit = m;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
    _verticalFit = m;
    SetDirty();
}

void ContentSizeFitter::SetDirty() {
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void ContentSizeFitter::SetLayout(int axis) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    const FitMode mode = axis == 0 ? _horizontalFit : _verticalFit;
    if (mode == FitMode::Unconstrained) return;
    // Asks the components on this same object, including a group whose totals were calculated
    // earlier in the pass.
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(static_cast<RectAxis>(axis), size);
}

}  // namespace engine
