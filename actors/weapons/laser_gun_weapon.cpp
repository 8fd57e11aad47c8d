/*
 * Fires a continuous beam: each Attack call casts one ray, redraws the line and deals one frame's
 * share of the damage, and StopAttack hides the visuals. The power-up flag follows bus events
 * while the weapon is enabled and is read afresh in OnEnable. Damage upgrades come through the
 * UpgradableObject on the same object, which Awake must find before OnEnable can subscribe to it.
 */
#include "actors/weapons/laser_gun_weapon.h"

#include "actors/weapons/laser_power.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/physics/physics.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/events/shared_interfaces.h"
#include "progression/upgrades/upgradable_object.h"

ENGINE_REGISTER_COMPONENT(LaserGunWeapon);

using Brindle::EventManager::Get;

void LaserGunWeapon::Describe(engine::Settings<LaserGunWeapon>& s) {
    s.Inherit<Weapon>();
    s.Field("laserRenderer", &LaserGunWeapon::laserRenderer);
    s.Field("shootingPoint", &LaserGunWeapon::shootingPoint);
    s.Field("laserBeam", &LaserGunWeapon::laserBeam);
    s.Field("laserBeamHit", &LaserGunWeapon::laserBeamHit);
    s.Field("damageIncreasePercentageWhenLaserPowerUpActive",
            &LaserGunWeapon::damageIncreasePercentageWhenLaserPowerUpActive);
}

void LaserGunWeapon::Awake() { _upgradableObject = GetComponent<UpgradableObject>(); }

// Takes in upgrades reached before the laser first runs; later ones arrive through
// OnUpgradeApplied.
void LaserGunWeapon::Start() { ApplyDamageUpgrade(_upgradableObject.get()); }

void LaserGunWeapon::OnEnable() {
    Get<PowerUpActivated>().AddListener(this, &LaserGunWeapon::OnPowerUpActivated);
    Get<PowerUpExpired>().AddListener(this, &LaserGunWeapon::OnPowerUpExpired);
    if (UpgradableObject* u = _upgradableObject.get()) u->UpgradeApplied.Add(this, &LaserGunWeapon::OnUpgradeApplied);
    // Power-ups that began or ended while the laser was put away count too.
    _laserPowerPowerUpActive = LaserPower::IsActiveNow();
    // The beam may have been showing when the weapon was put away, so it is hidden until the next
    // Attack.
    StopAttack();
}

// Mirrors OnEnable. No event is heard while disabled, so the power-up flag can go stale until the
// next OnEnable.
void LaserGunWeapon::OnDisable() {
    Get<PowerUpActivated>().RemoveListener(this, &LaserGunWeapon::OnPowerUpActivated);
    Get<PowerUpExpired>().RemoveListener(this, &LaserGunWeapon::OnPowerUpExpired);
    if (UpgradableObject* u = _upgradableObject.get()) u->UpgradeApplied.Remove(this, &LaserGunWeapon::OnUpgradeApplied);
}

void LaserGunWeapon::OnPowerUpActivated(engine::Ref<PowerUp> powerUp) {
    if (LaserPower::IsLaserPower(powerUp)) _laserPowerPowerUpActive = true;
}

void LaserGunWeapon::OnPowerUpExpired(engine::Ref<PowerUp> powerUp) {
    if (LaserPower::IsLaserPower(powerUp)) _laserPowerPowerUpActive = false;
}

void LaserGunWeapon::OnUpgradeApplied(UpgradeType type) {
    if (type == UpgradeType::WeaponDamage) ApplyDamageUpgrade(_upgradableObject.get());
}

float LaserGunWeapon::GetDamage() const {
    // The result is damage per second. With damage 10 and the default factor 30 it is 10 + 10 × 30
    // = 310, which is 31 times the plain value and not 30 percent more.
    return _laserPowerPowerUpActive ? damage + damage * damageIncreasePercentageWhenLaserPowerUpActive : damage;
}

void LaserGunWeapon::Attack(engine::GameObject* target, engine::Vector3 /*attackPoint*/, bool /*isFirstAttack*/) {
    if (!target) return;
    if (engine::LineRenderer* line = laserRenderer.get()) line->SetEnabled(true);
    if (engine::GameObject* beam = laserBeam.get()) beam->SetActive(true);

    engine::Transform* muzzle = shootingPoint.get();
    if (!muzzle) muzzle = transform();
    const engine::Vector3 muzzlePosition = muzzle->position();
    const engine::Vector3 muzzleForward = muzzle->forward();

    engine::Vector3 aimPoint = target->transform()->position();
    if (IAimable* aimable = target->GetComponent<IAimable>()) {
        // The last aimable's reach stays the beam length.
        range = aimable->Range();
        // An aimable without a target point leaves the aim at the target's own position.
        if (engine::GameObject* point = aimable->TargetPoint()) aimPoint = point->transform()->position();
    }

    // The ray starts 0.15 behind the muzzle, so a surface right at the muzzle still lies ahead of
    // it. The range counts from that start: with range 3 and the muzzle facing the aim point, the
    // ray reaches 2.85 past the muzzle.
    const auto hit = engine::Physics::Raycast(muzzlePosition - muzzleForward * 0.15f, aimPoint - muzzlePosition, range,
                                              weaponHitLayerMask, engine::Triggers::Ignore, WeaponHolder());
    // On a miss this stays the end point, so both ends of the line coincide and no beam is seen.
    engine::Vector3 end = muzzlePosition;
    if (hit) {
        end = hit->point;
        if (engine::GameObject* effect = laserBeamHit.get()) {
            effect->SetActive(true);
            effect->transform()->SetPosition(hit->point);
        }
    } else if (engine::GameObject* effect = laserBeamHit.get()) {
        effect->SetActive(false);
    }
    if (engine::LineRenderer* line = laserRenderer.get()) {
        // Points 0 and 1 are written below, so a line with fewer is grown first; a longer one
        // keeps its count.
        if (line->positionCount() < 2) line->SetPositionCount(2);
        line->SetPosition(0, muzzlePosition);
        line->SetPosition(1, end);
    }

    // The target is damaged whatever the ray met. An obstacle in between only shortens the beam
    // and moves the reported hit position onto itself.
    if (IDamagable* damagable = target->GetComponent<IDamagable>()) {
        // Without a ray hit the receivers place their effects at the point aimed at.
        const engine::Vector3 hitPosition = hit ? hit->point : aimPoint;
        // Scaled by the frame time: 10 per second at 60 frames per second gives about 0.167 per
        // call. The direction passed on is the muzzle's facing, not the line to the aim point.
        damagable->GetDamage(GetDamage() * engine::Time::deltaTime(), WeaponHolder(), muzzleForward, hitPosition);
        PlaySoftImpact();
    }
}

void LaserGunWeapon::StopAttack() {
    if (engine::LineRenderer* line = laserRenderer.get()) line->SetEnabled(false);
    if (engine::GameObject* beam = laserBeam.get()) beam->SetActive(false);
    if (engine::GameObject* effect = laserBeamHit.get()) effect->SetActive(false);
}
