#pragma once

#include <vector>

#include "actors/weapons/weapon.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "framework/events/shared_interfaces.h"

class AimController;
namespace engine {
class Animator;
}

// The weapons of an actor (the player, a citizen), one current at a time. Every frame it asks the
// actor's aim controller for its target and, while the actor faces it, has the current weapon attack.
class WeaponController : public engine::Component, public IActivatable {
public:
    // After the aim controller has chosen its target for the frame.
    static constexpr int kExecutionOrder = 20;

    engine::Ref<engine::Transform> weaponsHolder;
    ::WeaponId initialWeapon = ::WeaponId::Pickaxe;

    static void Describe(engine::Settings<WeaponController>& s) {
        s.Field("weaponsHolder", &WeaponController::weaponsHolder);
        s.Field("initialWeapon", &WeaponController::initialWeapon);
    }

    // Raised with the current weapon after every ActivateWeapon, also when no weapon matched.
    engine::Event<Weapon*> WeaponChanged;

    // The active weapon, or null.
    Weapon* CurrentWeapon() const { return _currentWeapon.get(); }
    void SetCurrentWeapon(Weapon* weapon) { _currentWeapon = weapon; }
    const std::vector<engine::Ref<Weapon>>& Weapons() const { return _weapons; }

    void CloseAllWeapons();
    void ActivateWeapon(::WeaponId weaponId);
    void ChangeWeapon(::WeaponId weaponId);

    bool IsActive() const { return enabled(); }
    void SetObjectActive(bool value) override;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void FindParts();

    engine::Ref<Weapon> _currentWeapon;
    std::vector<engine::Ref<Weapon>> _weapons;
    engine::Ref<AimController> _aimController;
    IMovementController* _movementController = nullptr;
    engine::Ref<engine::Component> _movementComponent;  // keeps the movement controller's liveness
    engine::Ref<engine::Animator> _animator;
    bool _isFirstShot = false;
};
