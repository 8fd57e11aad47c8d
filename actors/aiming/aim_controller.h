#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "framework/events/shared_interfaces.h"

class FieldOfView;
class Weapon;
class WeaponController;
namespace engine {
class Animator;
class AimRig;
class HandIkRig;
}  // namespace engine

// Chooses what the player aims at from what its field of view sees: the nearest object, or the one of
// highest priority. Drops targets out of range (or behind, when that is not allowed), raises the "Aim"
// layer while a ranged weapon has a target and points the aiming rig at it.
class AimController : public engine::Component, public IActivatable {
public:
    // Chooses before the weapon controller reads the target.
    static constexpr int kExecutionOrder = 10;

    engine::Ref<FieldOfView> aimFieldOfView;
    bool prioritizeTargets = false;
    engine::Ref<engine::Transform> fakeAimIkTarget;

    static void Describe(engine::Settings<AimController>& s);

    // The current target, or null.
    engine::GameObject* AimTarget() const { return _aimTarget.get(); }
    // Null clears the target. A controller without a field of view keeps what it is given.
    void SetAimTarget(engine::GameObject* target) { _aimTarget = target; }

    // Whether the holder faces the target within the current weapon's angle limit.
    bool IsTargetInSight() const;

    bool CanAimReverse() const { return _canAimReverse; }
    void SetCanAimReverse(bool value) { _canAimReverse = value; }

    bool IsActive() const { return _canAim; }
    void SetObjectActive(bool value) override;

    float CurrentAimLayerWeight() const { return _currentAimLayerWeight; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetUp();
    bool IsValid(engine::GameObject* target);
    void ChooseTarget();
    void SetAimLayerWeight(float weight);
    void SetAimIkEnabled(bool value);
    void OnWeaponChanged(Weapon* weapon);
    Weapon* CurrentWeapon() const;

    engine::Ref<engine::GameObject> _aimTarget;
    engine::Ref<engine::AimRig> _aimIk;
    engine::Ref<engine::HandIkRig> _fullBodyIk;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<WeaponController> _weaponController;
    int _aimLayerIndex = -1;
    float _currentAimLayerWeight = 0.0f;
    bool _canAimReverse = true;
    bool _canAim = true;
    bool _setUp = false;
    std::vector<engine::GameObject*> _prioritizedTargets;
};
