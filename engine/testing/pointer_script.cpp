/*
 * Drives the current engine's input with a scripted pointer and builds UI objects for it to hit.
 * Moves and button changes go to the input system at once, but time passes only in Frames, so
 * Click and Drag run a frame after each change to let the UI see it.
 */
#include "engine/testing/pointer_script.h"

#include "engine/ui/rect_transform_utility.h"

namespace engine::testing {

namespace {
// Looked up on each call, so a script follows whichever engine is current.
InputSystem& Device() { return Engine::Current().System<InputSystem>(); }
}  // namespace

PointerScript& PointerScript::MoveTo(Vector2 screen) {
    Device().MovePointer(screen);
    return *this;
}

PointerScript& PointerScript::Press(int button) {
    Device().PressButton(button);
    return *this;
}

PointerScript& PointerScript::Release(int button) {
    Device().ReleaseButton(button);
    return *this;
}

PointerScript& PointerScript::Frames(int count) {
    for (int i = 0; i < count; ++i) Engine::Current().Step(_dt);
    return *this;
}

void PointerScript::Click(Vector2 screen) {
    // Press and release fall in separate frames, so the UI gets to see the button down before it
    // goes up.
    MoveTo(screen).Press().Frames(1);
    Release().Frames(1);
}

bool PointerScript::ScreenPointOf(const GameObject* target, Vector2& screen) {
    if (!target || target->IsDestroyed()) return false;
    const auto* rt = dynamic_cast<const RectTransform*>(target->transform());
    if (!rt) return false;
    // Settles pending layout first, so that the point matches the rectangle's present place.
    Canvas::ForceUpdateCanvases();
    return RectTransformUtility::ScreenPointOf(*rt, screen);
}

bool PointerScript::Click(const GameObject* target) {
    Vector2 screen;
    // When no point is found, no input is sent.
    if (!ScreenPointOf(target, screen)) return false;
    Click(screen);
    return true;
}

void PointerScript::Drag(Vector2 from, Vector2 to, int steps) {
    MoveTo(from).Press().Frames(1);
    // Without at least one step the pointer would be released at `from`, never reaching `to`.
    if (steps < 1) steps = 1;
    // Starts at 1 because `from` already had its frame: from x = 0 to 100 in 4 steps visits 25,
    // 50, 75 and 100, and the whole drag takes 6 frames.
    for (int i = 1; i <= steps; ++i) MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / steps)).Frames(1);
    Release().Frames(1);
}

// ---- builder ----

Canvas* UiBuilder::MakeOverlayCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = CreateUIObject(name);
    go->AddComponent<CanvasScaler>();
    go->AddComponent<GraphicRaycaster>();
    Canvas* c = go->AddComponent<Canvas>();
    c->SetSortingOrder(sortingOrder);
    return c;
}

Canvas* UiBuilder::MakeWorldCanvas(const std::string& name, Vector3 position, Vector2 size, float scale) {
    GameObject* go = CreateUIObject(name);
    go->AddComponent<GraphicRaycaster>();
    Canvas* c = go->AddComponent<Canvas>();
    c->SetRenderMode(RenderMode::WorldSpace);
    auto* rt = c->rectTransform();
    rt->SetSizeDelta(size);
    // `size` is in canvas units and `scale` turns them into world units: 200 wide at 0.01 covers
    // 2.
    rt->SetLocalScale({scale, scale, scale});
    rt->SetPosition(position);
    return c;
}

RectTransform* UiBuilder::MakeRect(Transform* parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject* go = CreateUIObject(name, parent);
    // The unchecked cast relies on CreateUIObject giving the object a RectTransform.
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

engine::Image* UiBuilder::MakeImage(Transform* parent, const std::string& name, Vector2 position, Vector2 size) {
    RectTransform* rt = MakeRect(parent, name, position, size);
    return rt->gameObject()->AddComponent<engine::Image>();
}

// Adds the button to the object that already carries the image, which gives the pointer something
// to hit.
engine::Button* UiBuilder::MakeButton(Transform* parent, const std::string& name, Vector2 position, Vector2 size) {
    engine::Image* img = MakeImage(parent, name, position, size);
    return img->gameObject()->AddComponent<engine::Button>();
}

}  // namespace engine::testing
