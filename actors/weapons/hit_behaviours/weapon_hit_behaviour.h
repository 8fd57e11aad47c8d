#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"

// One hit: the damage, who dealt it and where and which way it landed.
struct WeaponHitBehaviourData {
    float damage = 0.0f;
    engine::Ref<engine::GameObject> weaponOwner;
    engine::Vector3 hitPosition;
    engine::Vector3 hitDir;
};

// What a hit does to its target, kept apart from the weapon: the pickaxe and the pellets carry a list
// of these and run each with the hit's record.
class WeaponHitBehaviour : public engine::Component {
public:
    const std::shared_ptr<WeaponHitBehaviourData>& Data() const { return _weaponHitBehaviourData; }
    void SetWeaponHitBehaviourData(std::shared_ptr<WeaponHitBehaviourData> data) {
        _weaponHitBehaviourData = data ? std::move(data) : std::make_shared<WeaponHitBehaviourData>();
    }

    virtual void Execute(engine::GameObject* target) = 0;

    static void Describe(engine::Settings<WeaponHitBehaviour>&) {}

protected:
    WeaponHitBehaviour() = default;

    std::shared_ptr<WeaponHitBehaviourData> _weaponHitBehaviourData = std::make_shared<WeaponHitBehaviourData>();
};

// Deals the record's damage, named as coming from the weapon's owner.
class GiveDamageWeaponHitBehaviour : public WeaponHitBehaviour {
public:
    static void Describe(engine::Settings<GiveDamageWeaponHitBehaviour>& s) { s.Inherit<WeaponHitBehaviour>(); }
    void Execute(engine::GameObject* target) override;
};

// Pushes the target along the facing of the object it sits on (the pickaxe, the pellet).
class KnockbackWeaponHitBehaviour : public WeaponHitBehaviour {
public:
    float knockbackStrength = 5.0f;
    static void Describe(engine::Settings<KnockbackWeaponHitBehaviour>& s) {
        s.Inherit<WeaponHitBehaviour>();
        s.Field("knockbackStrength", &KnockbackWeaponHitBehaviour::knockbackStrength);
    }
    void Execute(engine::GameObject* target) override;
};

// Shakes the target along the facing of the object it sits on.
class ShakeWeaponHitBehaviour : public WeaponHitBehaviour {
public:
    engine::Vector2 minMaxPunchStrength{0.1f, 0.6f};
    static void Describe(engine::Settings<ShakeWeaponHitBehaviour>& s) {
        s.Inherit<WeaponHitBehaviour>();
        s.Field("minMaxPunchStrength", &ShakeWeaponHitBehaviour::minMaxPunchStrength);
    }
    void Execute(engine::GameObject* target) override;
};
