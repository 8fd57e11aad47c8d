#include "actors/aiming/aim_controller.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(AimController);

void AimController::SetObjectActive(bool value) {
    _isActive = value;
    // Nothing is aimed at while switched off.
    if (!value) _aimTarget = nullptr;
}
