/*
 * Finds the graphics under the pointer and turns presses, moves and releases into calls on their
 * handlers. RaycastAll lists the hits from front to back, and Process passes the first one to
 * Press, or to Move and then Release. What a gesture needs to remember, such as who took the press
 * and who is dragged, lives in _data from Press to Release, and _pressed tells whether a gesture
 * is running. Handlers get _data by reference, so it can change during a call.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// The raycaster of each root canvas met, looked up once per raycast.
class Raycasters {
public:
    // A root without a working raycaster is remembered as null, so that answer is not looked up
    // again either. The list lives for one raycast only, as raycasters can be switched on and off
    // between them.
    const GraphicRaycaster* Of(const Canvas* root) {
        for (const auto& [c, r] : _seen)
            if (c == root) return r;
        const auto* r = root->gameObject()->GetComponent<GraphicRaycaster>();
        if (r && !r->isActiveAndEnabled()) r = nullptr;
        _seen.emplace_back(root, r);
        return r;
    }

private:
    std::vector<std::pair<const Canvas*, const GraphicRaycaster*>> _seen;
};

// Inside every rect mask above it, along the same ray.
bool InsideMasks(const UISystem::Element& e, Vector2 screen, const Camera* cam) {
    for (const RectMask* m : e.masks) {
        const auto* rt = dynamic_cast<const RectTransform*>(m->transform());
        if (rt && !RectTransformUtility::RectangleContainsScreenPoint(*rt, screen, cam)) return false;
    }
    return true;
}

}  // namespace

EventSystem& EventSystem::Current() { return Engine::Current().System<EventSystem>(); }

void EventSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& out) {
    out.clear();
    UISystem& ui = Engine::Current().System<UISystem>();
    // Pending layout has to run first, or the hits would be tested against outdated rectangles.
    ui.Prepare();

    Raycasters casters;
    std::vector<UISystem::Element> elements;
    ui.CollectElements(RenderMode::ScreenSpaceOverlay, elements);
    // Elements come in drawing order, so walking backwards yields the topmost first and overlays
    // need no sorting. The test comes before the decrement, which keeps the unsigned index from
    // wrapping and ends at once on an empty list.
    for (size_t i = elements.size(); i-- > 0;) {
        const UISystem::Element& e = elements[i];
        if (!e.graphic->raycastTarget() || !e.blocksRaycasts || !casters.Of(e.root)) continue;
        const RectTransform* rt = e.graphic->rectTransform();
        if (!rt) continue;
        const Ray ray = RectTransformUtility::OverlayRay(screen, rt->position().z);
        Vector2 local;
        float t = 0.0f;
        if (!RectTransformUtility::RayToLocalPoint(*rt, ray, local, &t) || !rt->rect().Contains(local)) continue;
        if (!InsideMasks(e, screen, nullptr)) continue;
        RaycastResult r;
        r.gameObject = e.graphic->gameObject();
        r.graphic = e.graphic;
        r.canvas = e.root;
        r.sortingOrder = e.sortingOrder;
        r.depth = static_cast<int>(i);
        r.screenSpace = true;
        r.worldPosition = ray.GetPoint(t);
        out.push_back(std::move(r));
    }

    elements.clear();
    ui.CollectElements(RenderMode::WorldSpace, elements);
    std::vector<RaycastResult> world;
    for (size_t i = 0; i < elements.size(); ++i) {
        const UISystem::Element& e = elements[i];
        if (!e.graphic->raycastTarget() || !e.blocksRaycasts) continue;
        const GraphicRaycaster* caster = casters.Of(e.root);
        if (!caster) continue;
        // Without a camera there is no ray to test, so a world canvas then takes no pointer.
        Camera* cam = e.root->eventCamera();
        const RectTransform* rt = e.graphic->rectTransform();
        if (!cam || !rt) continue;
        // The side meant to be read has its forward axis pointing along the ray, which gives a
        // positive dot product; a graphic seen edge-on gives 0 and is skipped as well.
        const Ray ray = cam->ScreenPointToRay(screen);
        // A sign seen from behind faces away from the camera.
        if (caster->ignoreReversedGraphics &&
            Vector3::Dot(ray.direction, rt->TransformDirection(Vector3::forward())) <= 0.0f)
            continue;
        Vector2 local;
        float t = 0.0f;
        if (!RectTransformUtility::RayToLocalPoint(*rt, ray, local, &t) || !rt->rect().Contains(local)) continue;
        // Beyond the far plane the camera shows nothing, so nothing there may be hit.
        if (t > cam->farClipPlane || !InsideMasks(e, screen, cam)) continue;
        RaycastResult r;
        r.gameObject = e.graphic->gameObject();
        r.graphic = e.graphic;
        r.canvas = e.root;
        r.camera = cam;
        r.distance = t;
        r.sortingOrder = e.sortingOrder;
        r.depth = static_cast<int>(i);
        r.screenSpace = false;
        r.worldPosition = ray.GetPoint(t);
        world.push_back(std::move(r));
    }
    // Sort order outranks distance: a sign of order 5 at 20 units comes before one of order 0 at 3
    // units. Between equals the nearer wins, then the one drawn later.
    std::stable_sort(world.begin(), world.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.depth > b.depth;
    });
    // Appended after the overlay hits, so the first entry is a world graphic only when no overlay
    // was hit.
    for (RaycastResult& r : world) out.push_back(std::move(r));
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    const PointerState& p = Input::Pointer();
    if (pointerId != PointerEventData::kMousePointerId) {
        // Fingers: only the one touch the pointer gives, while it is down.
        if (pointerId < 0 || Input::touchCount() == 0 || Input::GetTouch(0).fingerId != pointerId) return false;
    }
    std::vector<RaycastResult> hits;
    RaycastAll(p.position, hits);
    // A graphic counts even if nothing on it handles events; being a raycast target is enough.
    return !hits.empty();
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    Engine* e = Engine::TryCurrent();
    return e && e->System<EventSystem>().IsPointerOverGameObject(pointerId);
}

void EventSystem::Process() {
    const PointerState& p = Input::Pointer();
    const bool down = p.down[0];
    const bool up = p.up[0];
    // A pointer that merely hovers costs no raycast; while a press is held, each call goes on so
    // that drags can follow.
    if (!down && !up && !(_pressed && p.held[0])) return;

    std::vector<RaycastResult> hits;
    RaycastAll(p.position, hits);
    // A miss gives an empty result. Press still starts a gesture with it, only without a target.
    const RaycastResult hit = hits.empty() ? RaycastResult{} : hits.front();

    if (down) {
        Press(hit);
        return;
    }
    if (!_pressed) return;
    // Position and delta are brought up to date before any handler runs, and Move comes before
    // Release so that the last bit of movement reaches the drag before it ends.
    _data.position = p.position;
    _data.delta = p.delta;
    _data.pointerCurrentRaycast = hit;
    Move();
    if (up) Release(hit);
}

void EventSystem::Press(const RaycastResult& hit) {
    const PointerState& p = Input::Pointer();
    // Starting from fresh data keeps a drag or press target of the previous gesture out of this
    // one.
    _data = PointerEventData{};
    _data.position = p.position;
    _data.pressPosition = p.position;
    _data.pointerCurrentRaycast = hit;
    _data.pointerPressRaycast = hit;
    _data.eligibleForClick = true;
    _pressed = true;

    GameObject* target = hit.gameObject.get();
    _data.rawPointerPress = target;
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        target, [this](IPointerDownHandler& h) { h.OnPointerDown(_data); });
    // Without a down handler the click handler takes the press, so the click can still land.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    _data.pointerPress = pressed;

    // The drag target is looked up apart from the press target: for a button in a scroll view the
    // button takes the press and the scroll view the drag. The handler is told before any
    // movement, in time to change useDragThreshold.
    if (GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(target)) {
        _data.pointerDrag = drag;
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(_data); });
    }
}

void EventSystem::Move() {
    GameObject* drag = _data.pointerDrag.get();
    if (!drag || _data.delta.sqrMagnitude() <= 0.0f) return;
    if (!_data.dragging) {
        // Measured from the press position, so slow movement adds up over frames. Both sides are
        // squared: with a threshold of 10, an offset of (6, 8) gives 100 and the drag begins.
        const float moved = (_data.position - _data.pressPosition).sqrMagnitude();
        if (_data.useDragThreshold && moved < pixelDragThreshold * pixelDragThreshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
        _data.dragging = true;
        // Dragging something else (a scroll view under a button) cancels the press: no click.
        if (_data.pointerPress.get() != drag) {
            // The pressed object gets its up event now, because Release will no longer find it in
            // pointerPress.
            ExecuteEvents::Execute<IPointerUpHandler>(_data.pointerPress.get(),
                                                      [this](IPointerUpHandler& h) { h.OnPointerUp(_data); });
            _data.eligibleForClick = false;
            _data.pointerPress = nullptr;
            _data.rawPointerPress = nullptr;
        }
    }
    // Read again, since the handlers called above may have cleared the target.
    if (GameObject* d = _data.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(d, [this](IDragHandler& h) { h.OnDrag(_data); });
}

void EventSystem::Release(const RaycastResult& hit) {
    GameObject* pressed = _data.pointerPress.get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [this](IPointerUpHandler& h) { h.OnPointerUp(_data); });
    // A click needs the release over the object that took the press.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject.get());
    // OnPointerUp may have changed the press target, so the earlier pointer is not reused.
    pressed = _data.pointerPress.get();
    if (pressed && pressed == clickHandler && _data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [this](IPointerClickHandler& h) { h.OnPointerClick(_data); });
    if (_data.dragging)
        if (GameObject* d = _data.pointerDrag.get())
            ExecuteEvents::Execute<IEndDragHandler>(d, [this](IEndDragHandler& h) { h.OnEndDrag(_data); });
    // Cleared last, since the up, click and end-drag handlers above still read these values.
    _data.pointerPress = nullptr;
    _data.rawPointerPress = nullptr;
    _data.pointerDrag = nullptr;
    _data.dragging = false;
    _data.eligibleForClick = false;
    _pressed = false;
}

}  // namespace engine
