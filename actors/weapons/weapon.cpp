/*
 * Holds what a weapon does apart from attacking: it exposes its settings, remembers its holder,
 * hides or shows itself by scaling, takes damage upgrades and plays a haptic pulse. Hiding passes
 * through a delay tween and then a scale tween, and a change of state cancels both before starting
 * again.
 */
#include "actors/weapons/weapon.h"

#include "engine/core/type_info.h"
#include "progression/upgrades/upgradable_object.h"
#include "progression/upgrades/upgrade_type.h"
#include "services/haptics/game_vibration_manager.h"

ENGINE_REGISTER_COMPONENT(Weapon);

void Weapon::Describe(engine::Settings<Weapon>& s) {
    s.Field("weaponId", &Weapon::weaponId);
    s.Field("weaponType", &Weapon::weaponType);
    s.Field("weaponAnimatorController", &Weapon::weaponAnimatorController);
    s.Field("weaponRenderer", &Weapon::weaponRenderer);
    s.Field("damage", &Weapon::damage);
    s.Field("range", &Weapon::range);
    s.Field("rateOfFire", &Weapon::rateOfFire);
    s.Field("canAttackWhileMoving", &Weapon::canAttackWhileMoving);
    s.Field("weaponHitLayerMask", &Weapon::weaponHitLayerMask);
    s.Field("gripPoint", &Weapon::gripPoint);
    s.Field("secondGripPoint", &Weapon::secondGripPoint);
    s.Field("angleLimitBetweenTarget", &Weapon::angleLimitBetweenTarget);
    s.Field("rotateToTargetAutomatically", &Weapon::rotateToTargetAutomatically);
    s.Field("useIk", &Weapon::useIk);
    s.Field("hideWhenThereIsNoTarget", &Weapon::hideWhenThereIsNoTarget);
}

void Weapon::InitializeWeapon(engine::GameObject* holder) { _weaponHolder = holder; }

void Weapon::SetWeaponRendererActive(bool value, float delay) {
    // Asking again for the current state returns here, so repeated calls don't restart the delay.
    if (_isHiding == !value) return;
    _isHiding = !value;
    // Both stages are stopped, so a show that comes during a pending hide isn't undone when the
    // old delay runs out.
    _hideDelayTween.Kill(false);
    _hideTween.Kill(false);
    const float end = value ? 1.0f : 0.0f;
    _hideDelayTween = engine::Tween::DelayedCall(delay, [this, end] { ScaleTo(end); }, this).SetIgnoreTimeScale(true);
}

void Weapon::ScaleTo(float value) {
    _hideTween = engine::Tween::Scale(transform(), value, 0.2f).SetEase(engine::Ease::InOutSine);
}

void Weapon::ApplyDamageUpgrade(const UpgradableObject* upgradable) {
    if (!upgradable) return;
    const float value = upgradable->GetUpgradeValue(UpgradeType::WeaponDamage);
    // The upgrade value replaces the damage instead of adding to it: 2 with an upgrade value of 3
    // becomes 3, not 5. Zero or less keeps the current damage.
    if (value > 0.0f) damage = value;
}

void Weapon::PlaySoftImpact() { GameVibrationManager::Instance()->Vibrate(VibrationType::SoftImpact); }
