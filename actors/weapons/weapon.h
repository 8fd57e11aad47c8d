#pragma once

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/settings.h"

enum class WeaponId : int { LaserGun = 0, Pickaxe = 1, GoldenPickaxe = 2 };
enum class WeaponType : int { Melee = 0, Ranged = 1 };

ENGINE_ENUM_NAMES(WeaponId, {WeaponId::LaserGun, "LaserGun"}, {WeaponId::Pickaxe, "Pickaxe"},
                  {WeaponId::GoldenPickaxe, "GoldenPickaxe"});
ENGINE_ENUM_NAMES(WeaponType, {WeaponType::Melee, "Melee"}, {WeaponType::Ranged, "Ranged"});

// One weapon of an actor. Each kind of weapon derives from it.
class Weapon : public engine::Component {
public:
    ::WeaponId weaponId = ::WeaponId::LaserGun;
    ::WeaponType weaponType = ::WeaponType::Melee;
    // The standing player turns toward the aim target by itself.
    bool rotateToTargetAutomatically = false;

    static void Describe(engine::Settings<Weapon>& s) {
        s.Field("weaponId", &Weapon::weaponId);
        s.Field("weaponType", &Weapon::weaponType);
        s.Field("rotateToTargetAutomatically", &Weapon::rotateToTargetAutomatically);
    }

    ::WeaponId WeaponId() const { return weaponId; }
    ::WeaponType WeaponType() const { return weaponType; }
    bool RotateToTargetAutomatically() const { return rotateToTargetAutomatically; }

protected:
    Weapon() = default;
};
