/*
 * Keeps one weapon of an actor current and drives it once per frame. Awake collects the weapons
 * and partner components, Start activates the initial weapon, and Update then turns the aim
 * controller's target into Attack or StopAttack calls. The first-shot flag and the pausing of aim
 * while the actor moves are settled in Update, from state that lasts between frames.
 */
#include "actors/weapons/weapon_controller.h"

#include "actors/aiming/aim_controller.h"
#include "engine/animation/animator.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(WeaponController);

void WeaponController::Awake() { FindParts(); }

void WeaponController::FindParts() {
    _weapons.clear();
    engine::Transform* holder = weaponsHolder.get();
    if (!holder) holder = transform();
    for (Weapon* w : holder->gameObject()->GetComponentsInChildren<Weapon>(true)) _weapons.emplace_back(w);
    _aimController = GetComponent<AimController>();
    _movementController = nullptr;
    _movementComponent = nullptr;
    // The first movement controller that is also a component wins. The interface pointer alone
    // cannot tell when its object is gone, so Update tests the component Ref along with it.
    for (IMovementController* m : GetComponents<IMovementController>()) {
        if (auto* c = dynamic_cast<engine::Component*>(m)) {
            _movementController = m;
            _movementComponent = c;
            break;
        }
    }
    _animator = GetComponentInChildren<engine::Animator>(true);
}

void WeaponController::Start() {
    CloseAllWeapons();
    ActivateWeapon(initialWeapon);
}

void WeaponController::CloseAllWeapons() {
    for (const engine::Ref<Weapon>& w : _weapons) {
        if (w) w->gameObject()->SetActive(false);
    }
}

// The first weapon with the id wins. Without a match _currentWeapon keeps its old value, so after
// ChangeWeapon it can name a weapon whose object is inactive.
void WeaponController::ActivateWeapon(::WeaponId weaponId) {
    for (const engine::Ref<Weapon>& ref : _weapons) {
        Weapon* w = ref.get();
        if (!w || w->WeaponId() != weaponId) continue;
        w->gameObject()->SetActive(true);
        _currentWeapon = w;
        w->InitializeWeapon(gameObject());
        if (_aimController) _aimController->SetObjectActive(w->CanAttackWhileMoving());
        if (_animator && w->WeaponAnimatorController()) _animator->SetOverrideController(w->WeaponAnimatorController());
        break;
    }
    WeaponChanged.Raise(_currentWeapon.get());
}

void WeaponController::ChangeWeapon(::WeaponId weaponId) {
    CloseAllWeapons();
    ActivateWeapon(weaponId);
}

void WeaponController::SetObjectActive(bool value) {
    if (!value) {
        // Must come before disabling: Update no longer runs afterwards, so it could not end a
        // running attack.
        if (Weapon* w = _currentWeapon.get()) w->StopAttack();
    }
    SetEnabled(value);
}

void WeaponController::Update() {
    Weapon* weapon = _currentWeapon.get();
    if (!weapon) return;
    AimController* aim = _aimController.get();
    if (_movementController && _movementComponent && !weapon->CanAttackWhileMoving() && aim) {
        if (_movementController->IsMoving()) {
            if (aim->enabled()) {
                _isFirstShot = true;
                aim->SetObjectActive(false);
            }
        } else if (!aim->enabled()) {
            aim->SetObjectActive(true);
        }
    }
    engine::GameObject* target = aim ? aim->AimTarget() : nullptr;
    if (!target) {
        // A lost target makes the next attack a first one again; one merely out of sight leaves
        // the flag alone.
        _isFirstShot = true;
        weapon->StopAttack();
        if (weapon->HideWhenThereIsNoTarget() && !weapon->IsHiding()) weapon->SetWeaponRendererActive(false, 1.0f);
        return;
    }
    if (weapon->HideWhenThereIsNoTarget() && weapon->IsHiding()) weapon->SetWeaponRendererActive(true, 0.15f);
    if (!aim->IsTargetInSight()) {
        weapon->StopAttack();
        return;
    }
    weapon->Attack(target, engine::Vector3::zero(), _isFirstShot);
    _isFirstShot = false;
}
