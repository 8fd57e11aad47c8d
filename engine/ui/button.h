#pragma once

#include "engine/core/event.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"

namespace engine {

// Raises onClick when pressed and released on it while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    static void Describe(Settings<Button>& s) { s.Inherit<Selectable>(); }

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
