#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace engine {

class Graphic;
class Canvas;

// One graphic under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;    // the root canvas
    Ref<Camera> camera;    // the camera it was seen through; empty for overlays
    float distance = 0.0f; // along the camera ray (world-space canvases)
    int sortingOrder = 0;
    int depth = 0;         // draw position within its canvases; higher is on top
    bool screenSpace = true;
    Vector3 worldPosition;

    bool isValid() const { return gameObject.get() != nullptr; }
};

// What a pointer handler is told.
class PointerEventData {
public:
    static constexpr int kMousePointerId = -1;

    int pointerId = kMousePointerId;
    Vector2 position;       // pixels, x to the right, y up
    Vector2 delta;          // since the previous frame
    Vector2 pressPosition;  // where the press began
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerPress;     // the object that took the press (and may take the click)
    Ref<GameObject> rawPointerPress;  // the object under the pointer at the press
    Ref<GameObject> pointerDrag;      // the object being dragged
    bool eligibleForClick = false;
    bool dragging = false;
    // Off: a drag starts on the first movement (sliders); on: after the drag threshold.
    bool useDragThreshold = true;

    // The camera of the press (null on overlays); widgets map screen points through it.
    Camera* pressEventCamera() const { return pointerPressRaycast.camera.get(); }
};

// Handlers, implemented by components. A pointer event goes to the first object, from the one hit
// upwards, with an enabled component implementing the handler.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A press and a release on the same object, with no drag of another object in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// Finds and calls handlers.
class ExecuteEvents {
public:
    // The first object from `start` upwards with an enabled component implementing H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* start);
    // Calls f on every enabled component of `go` implementing H; false when there was none.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& f);
    // Execute on the first object from `start` upwards that has a handler; that object, or null.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* start, F&& f);
};

// Routes the pointer (button 0, which is also touch 0) to the interface each frame, after the
// components' updates: pointer down, up, click and drag go to the topmost raycast target under the
// pointer (overlay canvases in sort order, then world-space canvases through their cameras, nearest
// first). Layouts run first, so what is hit is what will be drawn.
class EventSystem : public EngineSystem {
public:
    int order() const override { return -100; }
    void AfterUpdate() override { Process(); }

    // Every raycast target under the screen point, topmost first.
    void RaycastAll(Vector2 screen, std::vector<RaycastResult>& out);
    // Is the pointer with this id over a raycast target? -1 is the mouse, 0 the first finger.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMousePointerId);
    // The same question for the current engine.
    static bool IsPointerOverUI(int pointerId = PointerEventData::kMousePointerId);
    static EventSystem& Current();

    // Pixels the pointer moves before a press becomes a drag.
    float pixelDragThreshold = 10.0f;

    // The press in progress (pointerPress empty when none).
    const PointerEventData& pointer() const { return _data; }

    void Process();

private:
    void Press(const RaycastResult& hit);
    void Move();
    void Release(const RaycastResult& hit);

    PointerEventData _data;
    bool _pressed = false;
};

// ---- templates ----

template <class H>
GameObject* ExecuteEvents::GetEventHandler(GameObject* start) {
    for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        for (const auto& c : go->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return go;
    }
    return nullptr;
}

template <class H, class F>
bool ExecuteEvents::Execute(GameObject* go, F&& f) {
    if (!go || go->IsDestroyed()) return false;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : go->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) handlers.emplace_back(c.get());
    for (const Ref<Component>& r : handlers) {
        // A handler may destroy or switch off the others.
        Component* c = r.get();
        if (c && c->isActiveAndEnabled()) f(*dynamic_cast<H*>(c));
    }
    return !handlers.empty();
}

template <class H, class F>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* start, F&& f) {
    GameObject* go = GetEventHandler<H>(start);
    if (go) Execute<H>(go, f);
    return go;
}

}  // namespace engine
