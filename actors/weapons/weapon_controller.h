#pragma once

#include "actors/weapons/weapon.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "framework/events/shared_interfaces.h"

// The weapons of an actor, one current at a time.
class WeaponController : public engine::Component, public IActivatable {
public:
    static void Describe(engine::Settings<WeaponController>&) {}

    // The active weapon, or null.
    Weapon* CurrentWeapon() const { return _currentWeapon.get(); }
    void SetCurrentWeapon(Weapon* weapon) { _currentWeapon = weapon; }

    bool IsActive() const { return _isActive; }
    void SetObjectActive(bool value) override { _isActive = value; }

private:
    engine::Ref<Weapon> _currentWeapon;
    bool _isActive = true;
};
