#pragma once

#include "actors/weapons/weapon.h"
#include "engine/render/line_renderer.h"
#include "progression/powerups/power_up.h"

// The continuous weapon: while the holder faces the target it draws a beam from the muzzle and drains
// the target by its damage per second, frame by frame.
class LaserGunWeapon : public Weapon {
public:
    engine::Ref<engine::LineRenderer> laserRenderer;
    engine::Ref<engine::Transform> shootingPoint;
    // Muzzle effect shown while firing; may be absent.
    engine::Ref<engine::GameObject> laserBeam;
    // Impact effect placed where the beam ends.
    engine::Ref<engine::GameObject> laserBeamHit;
    // A plain factor: damage + damage × this while the laser-power power-up runs.
    float damageIncreasePercentageWhenLaserPowerUpActive = 30.0f;

    static void Describe(engine::Settings<LaserGunWeapon>& s);

    void Attack(engine::GameObject* target, engine::Vector3 attackPoint, bool isFirstAttack) override;
    void StopAttack() override;
    float GetDamage() const override;
    bool LaserPowerActive() const { return _laserPowerPowerUpActive; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPowerUpActivated(engine::Ref<PowerUp> powerUp);
    void OnPowerUpExpired(engine::Ref<PowerUp> powerUp);
    void OnUpgradeApplied(UpgradeType type);

    engine::Ref<UpgradableObject> _upgradableObject;
    bool _laserPowerPowerUpActive = false;
};
