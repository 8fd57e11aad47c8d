#pragma once

#include <string>

#include "actors/weapons/weapon.h"
#include "engine/core/vector.h"
#include "engine/routines/routine.h"
#include "framework/events/shared_interfaces.h"
#include "framework/pool/pools.h"
#include "progression/powerups/power_up.h"

class AnimatorEventTransmitter;
namespace engine {
class Animator;
}

// Developer settings meant for the shotgun.
class ShotgunWeaponDebugProperties : public IWeaponDebugProperties {};

// Developer setting: the range of the pellets' start delays in seconds (x the shortest, y the longest).
class BulletDelayShotgunProperties : public ShotgunWeaponDebugProperties {
public:
    BulletDelayShotgunProperties() = default;
    explicit BulletDelayShotgunProperties(engine::Vector2 range) : delay(range) {}
    engine::Vector2 delay;
};

// Fires volleys of pooled pellets on a fixed rhythm: every `rateOfFire` seconds it triggers the
// holder's attack animation, whose "Attack" event fires a fan of pellets, each after its own short
// random delay.
class LaserShotgunWeapon : public Weapon {
public:
    Brindle::PoolManager::Pools::Types bulletPoolType = Brindle::PoolManager::Pools::Types::None;
    float bulletSpeed = 50.0f;
    // Degrees: the width of the fan.
    float angle = 0.0f;
    int projectileAmountToShoot = 0;
    float waitingDurationBeforeFirstShot = 0.0f;
    engine::Ref<engine::Transform> shootingPoint;
    engine::Ref<engine::GameObject> nozzleFlashParticle;
    bool bulletsCanPenetrate = false;
    engine::Vector2 minMaxBulletDelay{0.0f, 0.15f};
    // A plain factor: damage + damage × this while the laser-power power-up runs.
    float damageIncreasePercentageWhenPowerUpActive = 30.0f;

    static void Describe(engine::Settings<LaserShotgunWeapon>& s);

    void InitializeWeapon(engine::GameObject* holder) override;
    void Attack(engine::GameObject* target, engine::Vector3 attackPoint, bool isFirstAttack) override;
    void StopAttack() override;
    float GetDamage() const override;

    bool IsAttacking() const { return _isAttacking; }
    float ShootingTimer() const { return _shootingTimer; }
    bool LaserPowerActive() const { return _laserPowerPowerUpActive; }

    // The volley the "Attack" event fires.
    void Shoot();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Unsubscribe();
    void OnAnimationEvent(std::string id);
    void OnPowerUpActivated(engine::Ref<PowerUp> powerUp);
    void OnPowerUpExpired(engine::Ref<PowerUp> powerUp);
    void OnWeaponPropertyChange(std::shared_ptr<IWeaponDebugProperties> properties);
    void OnUpgradeApplied(UpgradeType type);
    void ShootDelayed(float angleDeg);
    void CreateBullet(engine::Vector3 direction);
    engine::Routine DelayedBullet(float delay, float angleDeg);

    engine::Ref<engine::Animator> _animator;
    engine::Ref<AnimatorEventTransmitter> _animatorEventTransmitter;
    engine::Ref<UpgradableObject> _upgradableObject;
    bool _isAttacking = false;
    float _shootingTimer = 0.0f;
    bool _laserPowerPowerUpActive = false;
};
