#include "actors/player/mounts/mount_controller.h"

#include "engine/core/type_info.h"
#include "engine/render/particle_system.h"

ENGINE_REGISTER_COMPONENT(MountController);

void MountController::Describe(engine::Settings<MountController>& s) {
    s.Field("changePuffVfx", &MountController::changePuffVfx);
}

void MountController::SetSpeed(float /*speed*/) {}
void MountController::StopMountMovement() {}
void MountController::Awake() {}
void MountController::OnEnable() {}
void MountController::Start() {}
void MountController::FixedUpdate() {}
void MountController::OnDisable() {}
void MountController::OnMountSelected(MountType /*type*/) {}
void MountController::OnPowerUpActivated(engine::Ref<PowerUp> /*powerUp*/) {}
void MountController::OnPowerUpExpired(engine::Ref<PowerUp> /*powerUp*/) {}
engine::Transform* MountController::BodyModel() const { return nullptr; }
