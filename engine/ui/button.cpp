/*
 * Turns a click from the event system into onClick, unless the button is disabled or not
 * interactable.
 */
#include "engine/ui/button.h"

#include "engine/core/type_info.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button);

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Raise();
}

}  // namespace engine
