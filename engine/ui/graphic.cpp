/*
 * Supplies what graphics share: the search for their canvas, the colour they end up drawn in, and
 * the notice to layout.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_roles.h"

namespace engine {

void Graphic::Awake() { RequireRectTransform(gameObject()); }

RectTransform* Graphic::rectTransform() const { return AsRectTransform(transform()); }

Canvas* Graphic::canvas() const {
    for (const Transform* t = transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (HasUiRole(*c, kRoleCanvas) && c->isActiveAndEnabled()) return static_cast<Canvas*>(c.get());
    return nullptr;
}

Color Graphic::tint() const {
    const Selectable* s = _tintSource.get();
    // The link can outlast its use: a Selectable that is disabled, or now targets another graphic,
    // gives white, which leaves the colour unchanged.
    if (!s || !s->isActiveAndEnabled() || s->targetGraphic() != this) return Color::white();
    return s->CurrentTint();
}

Color Graphic::drawColor() const {
    const Color c = _color * tint();
    return c.WithAlpha(c.a * CanvasGroup::InheritedAlpha(*gameObject()));
}

void Graphic::SetLayoutDirty() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

}  // namespace engine
