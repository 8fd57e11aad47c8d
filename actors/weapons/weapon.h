#pragma once

#include "engine/animation/animator_controller.h"
#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/settings.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"

enum class WeaponId : int { LaserGun = 0, Pickaxe = 1, GoldenPickaxe = 2 };
enum class WeaponType : int { Melee = 0, Ranged = 1 };

ENGINE_ENUM_NAMES(WeaponId, {WeaponId::LaserGun, "LaserGun"}, {WeaponId::Pickaxe, "Pickaxe"},
                  {WeaponId::GoldenPickaxe, "GoldenPickaxe"});
ENGINE_ENUM_NAMES(WeaponType, {WeaponType::Melee, "Melee"}, {WeaponType::Ranged, "Ranged"});

class UpgradableObject;
enum class UpgradeType : int;

// One weapon of an actor (the player, a citizen), below the actor's weapons transform. The weapon
// controller makes one current at a time and drives it every frame; each kind of weapon turns Attack
// into damage its own way. Damage always names the holder as its source.
class Weapon : public engine::Component {
public:
    ::WeaponId weaponId = ::WeaponId::LaserGun;
    ::WeaponType weaponType = ::WeaponType::Melee;
    engine::AssetRef<engine::AnimatorOverrideController> weaponAnimatorController;
    engine::Ref<engine::MeshRenderer> weaponRenderer;
    // Per second for the laser, per pellet for the shotgun, per hit for the pickaxe.
    float damage = 0.0f;
    float range = 0.0f;
    // Seconds between shots.
    float rateOfFire = 1.0f;
    bool canAttackWhileMoving = false;
    engine::LayerMask weaponHitLayerMask;
    engine::Ref<engine::Transform> gripPoint;
    engine::Ref<engine::Transform> secondGripPoint;
    // Degrees: the target counts as in sight when the holder faces it within this angle.
    float angleLimitBetweenTarget = 10.0f;
    // The standing player turns toward the aim target by itself.
    bool rotateToTargetAutomatically = false;
    bool useIk = false;
    bool hideWhenThereIsNoTarget = false;

    static void Describe(engine::Settings<Weapon>& s);

    ::WeaponId WeaponId() const { return weaponId; }
    ::WeaponType WeaponType() const { return weaponType; }
    const engine::AssetRef<engine::AnimatorOverrideController>& WeaponAnimatorController() const {
        return weaponAnimatorController;
    }
    float Damage() const { return damage; }
    float Range() const { return range; }
    float RateOfFire() const { return rateOfFire; }
    bool CanAttackWhileMoving() const { return canAttackWhileMoving; }
    engine::Transform* GripPoint() const { return gripPoint.get(); }
    engine::Transform* SecondGripPoint() const { return secondGripPoint.get(); }
    float AngleLimitBetweenTarget() const { return angleLimitBetweenTarget; }
    bool RotateToTargetAutomatically() const { return rotateToTargetAutomatically; }
    bool UseIk() const { return useIk; }
    bool HideWhenThereIsNoTarget() const { return hideWhenThereIsNoTarget; }

    // Each time the weapon becomes current; the holder is the object of the weapon controller.
    virtual void InitializeWeapon(engine::GameObject* holder);
    // Every frame while the target is in sight. `attackPoint` is always zero.
    virtual void Attack(engine::GameObject* target, engine::Vector3 attackPoint, bool isFirstAttack) = 0;
    // Every frame without a target in sight, and when the controller is switched off.
    virtual void StopAttack() = 0;
    virtual float GetDamage() const { return damage; }

    engine::GameObject* WeaponHolder() const { return _weaponHolder.get(); }

    // Shows (true) or hides (false) the weapon: after `delay` seconds of unscaled time it scales to 1 or
    // 0 in 0.2 s. Nothing happens when it is already in the asked state.
    void SetWeaponRendererActive(bool value, float delay);
    bool IsHiding() const { return _isHiding; }

protected:
    Weapon() = default;

    // Takes the WeaponDamage upgrade value as damage when it is above 0.
    void ApplyDamageUpgrade(const UpgradableObject* upgradable);
    // Plays the soft impact haptic (the laser's tick).
    static void PlaySoftImpact();

    engine::Ref<engine::GameObject> _weaponHolder;

private:
    void ScaleTo(float value);

    bool _isHiding = false;
    engine::Tween _hideDelayTween;
    engine::Tween _hideTween;
};
