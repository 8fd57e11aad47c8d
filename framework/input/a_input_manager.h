#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "framework/input/a_input_provider.h"

namespace Brindle::InputManagers {

// The player's planar input, made from the finger events of the provider on the same object: x
// from screen x, z from screen y, y 0, length at most 1.
class AInputManager : public engine::Component {
public:
    // Settings.
    bool canGetInput = false;
    bool considerScreenResolution = true;

    static void Describe(engine::Settings<AInputManager>& s) {
        s.Field("canGetInput", &AInputManager::canGetInput);
        s.Field("considerScreenResolution", &AInputManager::considerScreenResolution);
    }

    // The finger events again, for other listeners (the player's movement listens to PointerUp).
    engine::Event<engine::Vector3> PointerDown;
    engine::Event<engine::Vector3> PointerUpdate;
    engine::Event<engine::Vector3> PointerUp;

    bool CanGetInput() const { return canGetInput; }
    engine::Vector3 InputDirection() const { return inputDirection; }
    bool IsGettingInput() const { return isGettingInput; }

    // Refusing stops new presses; a press in progress keeps its direction until it is released.
    // Callers that close the input also reset the manager.
    virtual void SetCanGetInput(bool value) { canGetInput = value; }
    // Ends the press being followed and zeroes the direction.
    virtual void ResetInputManager();

    void InvokeOnPointerDown(engine::Vector3 pos) { PointerDown.Raise(pos); }
    void InvokeOnPointerUpdate(engine::Vector3 pos) { PointerUpdate.Raise(pos); }
    void InvokeOnPointerUp(engine::Vector3 pos) { PointerUp.Raise(pos); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    AInputManager() = default;

    virtual void InputProvider_OnFingerDown(engine::Vector3 /*pos*/) {}
    virtual void InputProvider_OnFingerUpdate(engine::Vector3 /*pos*/) {}
    virtual void InputProvider_OnFingerUp(engine::Vector3 /*pos*/) {}

    engine::Ref<AInputProvider> _inputProvider;
    bool isGettingInput = false;
    engine::Vector3 inputDirection;
};

}  // namespace Brindle::InputManagers
