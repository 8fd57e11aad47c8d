/*
 * Carries out the effects of one hit through interfaces looked up on the target; a null target or
 * one lacking the interface is left alone. Damage comes from the hit record, while knockback and
 * shake take their direction from the behaviour's own transform.
 */
#include "actors/weapons/hit_behaviours/weapon_hit_behaviour.h"

#include "engine/core/type_info.h"
#include "framework/events/shared_interfaces.h"

ENGINE_REGISTER_COMPONENT(WeaponHitBehaviour);
ENGINE_REGISTER_COMPONENT(GiveDamageWeaponHitBehaviour);
ENGINE_REGISTER_COMPONENT(KnockbackWeaponHitBehaviour);
ENGINE_REGISTER_COMPONENT(ShakeWeaponHitBehaviour);

void GiveDamageWeaponHitBehaviour::Execute(engine::GameObject* target) {
    if (!target) return;
    IDamagable* damagable = target->GetComponent<IDamagable>();
    if (!damagable) return;
    // The record is never null here, because the setter swaps a null one for a fresh default.
    const WeaponHitBehaviourData& d = *_weaponHitBehaviourData;
    damagable->GetDamage(d.damage, d.weaponOwner.get(), d.hitDir, d.hitPosition);
}

void KnockbackWeaponHitBehaviour::Execute(engine::GameObject* target) {
    if (!target) return;
    if (IKnockbackable* k = target->GetComponent<IKnockbackable>()) k->Knockback(transform()->forward(), knockbackStrength);
}

void ShakeWeaponHitBehaviour::Execute(engine::GameObject* target) {
    if (!target) return;
    if (IShakable* s = target->GetComponent<IShakable>()) s->Shake(transform()->forward(), minMaxPunchStrength.x);
}
