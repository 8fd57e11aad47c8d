/*
 * Points the hand rig at the current weapon's second grip in LateUpdate and gives it full weight.
 * The weapon is read anew each frame, so a weapon change needs no event; without a rig, weapon or
 * second grip the rig stays untouched.
 */
#include "actors/weapons/weapon_grip_controller.h"

#include "actors/weapons/weapon_controller.h"
#include "engine/animation/ik_rig.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(WeaponGripController);

void WeaponGripController::Awake() {
    _weaponController = GetComponent<WeaponController>();
    _fullBodyIk = GetComponentInChildren<engine::HandIkRig>(true);
}

void WeaponGripController::LateUpdate() {
    WeaponController* wc = _weaponController.get();
    engine::HandIkRig* rig = _fullBodyIk.get();
    Weapon* weapon = wc ? wc->CurrentWeapon() : nullptr;
    if (!rig || !weapon || !weapon->SecondGripPoint()) return;
    // A one-handed weapon leaves the hand where the last two-handed one put it.
    rig->SetTarget(weapon->SecondGripPoint());
    rig->positionWeight = 1.0f;
    rig->rotationWeight = 1.0f;
}
