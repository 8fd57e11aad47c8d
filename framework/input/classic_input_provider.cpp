/*
 * Polls the pointer in each Update and raises at most one finger event: down on a press, update
 * while held, up on the release.
 */
#include "framework/input/classic_input_provider.h"

#include "engine/core/type_info.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"

ENGINE_REGISTER_COMPONENT(Brindle::InputManagers::ClassicInputProvider);

namespace Brindle::InputManagers {

bool ClassicInputProvider::IsFingerOverUI() {
    if (engine::Input::touchCount() < 1) return false;
    const engine::Touch touch = engine::Input::GetTouch(0);
    return touch.phase == engine::TouchPhase::Began && engine::EventSystem::IsPointerOverUI(touch.fingerId);
}

void ClassicInputProvider::Update() {
    const bool overUI = considerFingerOverUI && IsFingerOverUI();
    // Just the down event is dropped here; the joystick ignores the later events of that press
    // because isGettingInput was not set.
    if (overUI) return;
    const engine::Vector3 pos = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        InvokeOnFingerDown(pos);
    } else if (engine::Input::GetMouseButton(0)) {
        InvokeOnFingerUpdate(pos);
    } else if (engine::Input::GetMouseButtonUp(0)) {
        InvokeOnFingerUp(pos);
    }
}

}  // namespace Brindle::InputManagers
