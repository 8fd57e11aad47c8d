/*
 * Links a target graphic back to the widget that tints it while that widget is enabled, tracks the
 * press, and derives the tint from the widget's own flag and the canvas groups above it.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"

namespace engine {

void Selectable::Awake() {
    RequireRectTransform(gameObject());
    // A widget built in code without a target graphic uses the graphic on its own object.
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (Graphic* g = _targetGraphic.get()) g->_tintSource = this;
}

void Selectable::OnPointerDown(PointerEventData&) { _pressed = true; }

void Selectable::OnPointerUp(PointerEventData&) { _pressed = false; }

void Selectable::OnDisable() {
    _pressed = false;
    // Clear the link only while it still names this widget; another one sharing the graphic may
    // have taken it over.
    if (Graphic* g = _targetGraphic.get(); g && g->_tintSource.get() == this) g->_tintSource = nullptr;
}

void Selectable::SetTargetGraphic(Graphic* g) {
    if (Graphic* old = _targetGraphic.get(); old && old->_tintSource.get() == this) old->_tintSource = nullptr;
    _targetGraphic = g;
    // A disabled widget just stores the graphic, and OnEnable links it later.
    if (g && isActiveAndEnabled()) g->_tintSource = this;
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(*gameObject()); }

Color Selectable::CurrentTint() const {
    if (transition != SelectableTransition::ColorTint) return Color::white();
    const Color c = IsInteractable() ? colors.normalColor : colors.disabledColor;
    return c * colors.colorMultiplier;
}

}  // namespace engine
