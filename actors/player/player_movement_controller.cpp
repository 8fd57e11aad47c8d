#include "actors/player/player_movement_controller.h"

#include "engine/core/type_info.h"
#include "engine/render/particle_system.h"
#include "framework/input/a_input_manager.h"

ENGINE_REGISTER_COMPONENT(PlayerMovementController);

void PlayerMovementController::Describe(engine::Settings<PlayerMovementController>& s) {
    s.Field("effector", &PlayerMovementController::effector);
    s.Field("effectorPosOffset", &PlayerMovementController::effectorPosOffset);
    s.Field("movementSpeed", &PlayerMovementController::movementSpeed);
    s.Field("rotationSpeed", &PlayerMovementController::rotationSpeed);
    s.Field("rotationSpeedAiming", &PlayerMovementController::rotationSpeedAiming);
    s.Field("jumpBackSpeed", &PlayerMovementController::jumpBackSpeed);
    s.Field("movementRange", &PlayerMovementController::movementRange);
    s.Field("isAutoJumpBackActive", &PlayerMovementController::isAutoJumpBackActive);
    s.Field("autoJumpBackTriggerDistanceRatio", &PlayerMovementController::autoJumpBackTriggerDistanceRatio);
    s.Field("roadSpeedBoosterPercentage", &PlayerMovementController::roadSpeedBoosterPercentage);
    s.Field("windParticle", &PlayerMovementController::windParticle);
    s.Field("pathTrailParticle", &PlayerMovementController::pathTrailParticle);
    s.Field("domeChangeParticle", &PlayerMovementController::domeChangeParticle);
    s.Field("vibrationFrequencyOnStretch", &PlayerMovementController::vibrationFrequencyOnStretch);
}

bool PlayerMovementController::IsMoving() const {
    return _inputManager && _inputManager->InputDirection().magnitude() > 0.0f;
}

void PlayerMovementController::ChangeDome(Dome* /*enteredDome*/) {}
void PlayerMovementController::MoveToPointWithTween(engine::Transform*, std::function<void()> cb) {
    if (cb) cb();
}
void PlayerMovementController::CloseInputs() {
    StopMovement();
    Close();
    Reset();
}
void PlayerMovementController::StopMovement() {}
void PlayerMovementController::ResetInput() { Reset(); }
void PlayerMovementController::SetRoadSpeedBoosterActive(bool value) {
    _isRoadSpeedBoosterActive = value;
    if (windParticle) windParticle->SetActive(value);
}
void PlayerMovementController::ShowStretchPowerWarning(int) {}
void PlayerMovementController::SetObjectActive(bool value) { _isActive = value; }

void PlayerMovementController::Awake() {
    _inputManager = GetComponent<Brindle::InputManagers::AInputManager>();
    _initialPosition = transform()->position();
}
void PlayerMovementController::OnEnable() {}
void PlayerMovementController::Start() {}
void PlayerMovementController::Update() {}
void PlayerMovementController::FixedUpdate() {}
void PlayerMovementController::OnDisable() {}

void PlayerMovementController::Open() {
    if (_inputManager && _isActive) _inputManager->SetCanGetInput(true);
}
void PlayerMovementController::Close() {
    if (_inputManager) _inputManager->SetCanGetInput(false);
}
void PlayerMovementController::Reset() {
    if (_inputManager) _inputManager->ResetInputManager();
}
