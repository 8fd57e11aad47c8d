/*
 * Looks up the input provider on its own object in Awake and attaches the three finger handlers to
 * it while enabled, so a derived class's overrides receive the events.
 */
#include "framework/input/a_input_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Brindle::InputManagers {

void AInputManager::Awake() {
    _inputProvider = GetComponent<AInputProvider>();
    // Not fatal: OnEnable and OnDisable return early without a provider.
    if (!_inputProvider) engine::Log::Info("Input Provider Is Missing!");
}

void AInputManager::OnEnable() {
    if (!_inputProvider) return;
    _inputProvider->OnFingerDown.Add(this, &AInputManager::InputProvider_OnFingerDown);
    _inputProvider->OnFingerUpdate.Add(this, &AInputManager::InputProvider_OnFingerUpdate);
    _inputProvider->OnFingerUp.Add(this, &AInputManager::InputProvider_OnFingerUp);
}

void AInputManager::OnDisable() {
    if (!_inputProvider) return;
    // Mirrors the three Adds in OnEnable; a handler added there needs its Remove here.
    _inputProvider->OnFingerDown.Remove(this, &AInputManager::InputProvider_OnFingerDown);
    _inputProvider->OnFingerUpdate.Remove(this, &AInputManager::InputProvider_OnFingerUpdate);
    _inputProvider->OnFingerUp.Remove(this, &AInputManager::InputProvider_OnFingerUp);
}

// Leaves canGetInput as it is and raises no PointerUp.
void AInputManager::ResetInputManager() {
    isGettingInput = false;
    inputDirection = engine::Vector3::zero();
}

}  // namespace Brindle::InputManagers
