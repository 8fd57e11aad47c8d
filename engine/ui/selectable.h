#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/settings.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class SelectableTransition { None = 0, ColorTint = 1 };

// Tints of the target graphic, multiplied into its colour when drawn.
struct ColorBlock {
    Color normalColor = Color::white();
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;

    static void Describe(Settings<ColorBlock>& s) {
        s.Field("normalColor", &ColorBlock::normalColor);
        s.Field("disabledColor", &ColorBlock::disabledColor);
        s.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    }
};

// A widget the player works with (buttons, sliders). It reacts only while it is interactable and
// every canvas group above it is too; when not, it still takes the pointer (what lies behind it gets
// nothing) but does nothing, and its target graphic shows the disabled tint. It takes the press
// itself, so a press handler further up (a drag area) never steals its click.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    Graphic* targetGraphic() const { return _targetGraphic.get(); }
    void SetTargetGraphic(Graphic* g);
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;

    static void Describe(Settings<Selectable>& s) {
        s.Field("interactable", &Selectable::_interactable);
        s.Field("targetGraphic", &Selectable::_targetGraphic);
        s.Field("transition", &Selectable::transition);
        s.Field("colors", &Selectable::colors);
    }

    // Its own flag and every canvas group above it.
    bool IsInteractable() const;
    // The tint its target graphic gets now.
    Color CurrentTint() const;

    // Held down by the pointer right now.
    bool isPressed() const { return _pressed; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _pressed = false;
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::SelectableTransition, {engine::SelectableTransition::None, "None"},
                  {engine::SelectableTransition::ColorTint, "ColorTint"});
