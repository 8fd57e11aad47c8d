/*
 * Turns the registered canvases into one back-to-front list of graphics. CollectElements walks
 * each root canvas's tree, gathers graphics into batches by sorting order, then sorts and joins
 * the batches. DrawList first calls Prepare, so sizes and layouts are current, and then works out
 * each graphic's final colour and clip rectangle. CollectElements does not call Prepare itself, so
 * its callers see whatever layout ran last.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_roles.h"

namespace engine {

namespace {

// Graphics that sort as one block. seq is the batch's creation index, which breaks ties between
// equal orders.
struct Batch {
    int order = 0;
    size_t seq = 0;
    std::vector<UISystem::Element> items;
};

// What a branch inherits from its ancestors. Walk takes it by value, so changes reach descendants
// but never leak to siblings.
struct WalkState {
    float alpha = 1.0f;
    bool blocks = true;
    std::vector<RectMask*> masks;
};

// The batch is passed as an index because push_back on batches may move the elements and would
// leave a reference dangling.
void Walk(Transform* t, WalkState st, size_t batch, std::vector<Batch>& batches, Canvas* root) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    const auto& comps = go->components();
    uint32_t present = 0;
    for (const auto& c : comps) present |= UiRolesOf(*c);
    if (present & kRoleCanvas) {
        for (const auto& c : comps) {
            if (!HasUiRole(*c, kRoleCanvas)) continue;
            auto* canvas = static_cast<Canvas*>(c.get());
            if (!canvas->enabled()) return;  // a switched-off canvas hides its branch
            // The root already has its batch from CollectElements. A nested canvas that overrides
            // sorting opens another for its branch, while its graphics still report the outer
            // root.
            if (canvas != root && canvas->overrideSorting()) {
                batches.push_back({canvas->sortingOrder(), batches.size(), {}});
                batch = batches.size() - 1;
            }
        }
    }
    if (present & kRoleCanvasGroup) {
        for (const auto& c : comps) {
            if (!HasUiRole(*c, kRoleCanvasGroup) || !c->isActiveAndEnabled()) continue;
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            // Nested groups multiply, so 0.5 inside 0.5 gives 0.25, and one non-blocking group
            // switches blocking off for all below it. A group that ignores its parents starts
            // afresh from its own values.
            if (g->ignoreParentGroups()) {
                st.alpha = g->alpha();
                st.blocks = g->blocksRaycasts();
            } else {
                st.alpha *= g->alpha();
                st.blocks = st.blocks && g->blocksRaycasts();
            }
        }
    }
    // Masks are gathered before graphics, so a mask also clips graphics on its own object.
    if (present & kRoleRectMask) {
        for (const auto& c : comps)
            if (HasUiRole(*c, kRoleRectMask) && c->isActiveAndEnabled()) st.masks.push_back(static_cast<RectMask*>(c.get()));
    }
    if (present & kRoleGraphic) {
        for (const auto& c : comps) {
            if (!HasUiRole(*c, kRoleGraphic) || !c->isActiveAndEnabled()) continue;
            batches[batch].items.push_back(
                {static_cast<Graphic*>(c.get()), root, batches[batch].order, st.blocks, st.alpha, st.masks});
        }
    }
    // Children come after the object's own graphics, so within a batch they draw over their
    // parent.
    const std::vector<Transform*> kids = t->children();
    for (Transform* child : kids) Walk(child, st, batch, batches, root);
}

// Rectangles that do not meet give an empty result, not a negative size: x spans 0 to 100 and 150
// to 200 yield xMin 150 and xMax 150.
Rect Intersect(const Rect& a, const Rect& b) {
    const float xMin = Mathf::Max(a.xMin(), b.xMin());
    const float yMin = Mathf::Max(a.yMin(), b.yMin());
    const float xMax = Mathf::Max(xMin, Mathf::Min(a.xMax(), b.xMax()));
    const float yMax = Mathf::Max(yMin, Mathf::Min(a.yMax(), b.yMax()));
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

Rect Bounding(const std::array<Vector3, 4>& c) {
    float xMin = c[0].x, xMax = c[0].x, yMin = c[0].y, yMax = c[0].y;
    for (const Vector3& v : c) {
        xMin = Mathf::Min(xMin, v.x);
        xMax = Mathf::Max(xMax, v.x);
        yMin = Mathf::Min(yMin, v.y);
        yMax = Mathf::Max(yMax, v.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

}  // namespace

// Also drops references to destroyed canvases; registering a canvas twice keeps one entry.
void UISystem::Register(Canvas* canvas) {
    std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c; });
    for (const Ref<Canvas>& c : _canvases)
        if (c.get() == canvas) return;
    _canvases.emplace_back(canvas);
}

void UISystem::Unregister(Canvas* canvas) {
    std::erase_if(_canvases, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

void UISystem::Prepare() {
    // Loops over a copy, so a change to the registered list during fitting cannot invalidate the
    // iteration.
    const std::vector<Ref<Canvas>> canvases = _canvases;
    for (const Ref<Canvas>& r : canvases)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled()) c->FitToScreen();
    LayoutRebuilder::RebuildQueued();
}

std::vector<Canvas*> UISystem::RootCanvases(RenderMode mode) const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : _canvases) {
        Canvas* c = r.get();
        if (c && c->isActiveAndEnabled() && c->renderMode() == mode && c->isRootCanvas()) out.push_back(c);
    }
    // The stable sort leaves canvases of equal order in registration order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return out;
}

// Appends to out without clearing it. Batches of all roots are sorted together, so a nested canvas
// of order 10 lands after another root of order 5.
void UISystem::CollectElements(RenderMode mode, std::vector<Element>& out) {
    std::vector<Batch> batches;
    for (Canvas* root : RootCanvases(mode)) {
        batches.push_back({root->sortingOrder(), batches.size(), {}});
        Walk(root->transform(), WalkState{}, batches.size() - 1, batches, root);
    }
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    for (Batch& b : batches)
        for (Element& e : b.items) out.push_back(std::move(e));
}

std::vector<UIDrawItem> UISystem::DrawList(RenderMode mode) {
    Prepare();
    std::vector<Element> elements;
    CollectElements(mode, elements);
    std::vector<UIDrawItem> out;
    out.reserve(elements.size());
    for (const Element& e : elements) {
        UIDrawItem item;
        item.graphic = e.graphic;
        item.canvas = e.root;
        item.sortingOrder = e.sortingOrder;
        const Color base = e.graphic->color() * e.graphic->tint();
        // Group alpha scales only the alpha channel; red, green and blue stay as they are.
        item.color = base.WithAlpha(base.a * e.alpha);
        for (const RectMask* m : e.masks) {
            const auto* rt = dynamic_cast<const RectTransform*>(m->transform());
            if (!rt) continue;
            std::array<Vector3, 4> corners = rt->GetWorldCorners();
            if (mode == RenderMode::WorldSpace)
                for (Vector3& v : corners) v = e.root->transform()->InverseTransformPoint(v);
            const Rect r = Bounding(corners);
            // The first mask sets the rectangle and later ones narrow it. An empty intersection
            // still leaves the item in the list, marked as clipped.
            item.clipRect = item.clipped ? Intersect(item.clipRect, r) : r;
            item.clipped = true;
        }
        out.push_back(std::move(item));
    }
    return out;
}

}  // namespace engine
