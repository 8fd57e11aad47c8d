#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class Selectable;

// Something drawn on a canvas: a colour over the object's rectangle. Graphics draw in hierarchy order
// (parents first, then children in sibling order), so later ones cover earlier ones; the pointer hits
// the topmost graphic that is a raycast target.
//
// Adding a graphic to an object with a plain transform replaces that transform with a RectTransform
// when the component wakes (use CreateUIObject to start with one).
class Graphic : public Component, public ILayoutElement {
public:
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    // Whether the pointer can hit it (transparent graphics still count).
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }

    RectTransform* rectTransform() const;
    // The nearest enabled canvas on its object or above it.
    Canvas* canvas() const;
    // The tint of the Selectable that uses this graphic as its target (white when none).
    Color tint() const;
    // What is drawn: colour x tint, with the alpha of the canvas groups above.
    Color drawColor() const;

    float GetLayoutProperty(LayoutProperty, int) const override { return -1.0f; }

    static void Describe(Settings<Graphic>& s) {
        s.Field("color", &Graphic::_color);
        s.Field("raycastTarget", &Graphic::_raycastTarget);
    }

    void Awake() override;
    void OnEnable() override { SetLayoutDirty(); }
    void OnDisable() override { SetLayoutDirty(); }

protected:
    // Tells the layout that this graphic's preferred size may have changed.
    void SetLayoutDirty();

private:
    friend class Selectable;
    Color _color = Color::white();
    bool _raycastTarget = true;
    Ref<Selectable> _tintSource;
};

}  // namespace engine
