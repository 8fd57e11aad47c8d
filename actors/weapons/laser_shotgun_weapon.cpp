/*
 * Fires a fan of pooled projectiles in time with the holder's animation. Attack only raises a
 * flag; Update counts up to rateOfFire and sets the animator's trigger, and the animation event
 * relayed back calls Shoot, which schedules the bullets. Without an animator and its transmitter
 * no shot leaves. OnDisable drops the upgrade and animation subscriptions, and only
 * InitializeWeapon restores them, so it has to run again each time the weapon is taken out.
 */
#include "actors/weapons/laser_shotgun_weapon.h"

#include "actors/combat/animator_event_transmitter.h"
#include "actors/weapons/laser_power.h"
#include "actors/weapons/projectiles/projectile.h"
#include "engine/animation/animator.h"
#include "engine/core/quaternion.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/render/particle_system.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/pool/pool_manager.h"
#include "framework/utility/utility.h"
#include "progression/upgrades/upgradable_object.h"

ENGINE_REGISTER_COMPONENT(LaserShotgunWeapon);

using Brindle::EventManager::Get;

void LaserShotgunWeapon::Describe(engine::Settings<LaserShotgunWeapon>& s) {
    s.Inherit<Weapon>();
    s.Field("bulletPoolType", &LaserShotgunWeapon::bulletPoolType);
    s.Field("bulletSpeed", &LaserShotgunWeapon::bulletSpeed);
    s.Field("angle", &LaserShotgunWeapon::angle);
    s.Field("projectileAmountToShoot", &LaserShotgunWeapon::projectileAmountToShoot);
    s.Field("waitingDurationBeforeFirstShot", &LaserShotgunWeapon::waitingDurationBeforeFirstShot);
    s.Field("shootingPoint", &LaserShotgunWeapon::shootingPoint);
    s.Field("nozzleFlashParticle", &LaserShotgunWeapon::nozzleFlashParticle);
    s.Field("bulletsCanPenetrate", &LaserShotgunWeapon::bulletsCanPenetrate);
    s.Field("minMaxBulletDelay", &LaserShotgunWeapon::minMaxBulletDelay);
    s.Field("damageIncreasePercentageWhenPowerUpActive", &LaserShotgunWeapon::damageIncreasePercentageWhenPowerUpActive);
}

void LaserShotgunWeapon::Awake() { _upgradableObject = GetComponent<UpgradableObject>(); }

void LaserShotgunWeapon::InitializeWeapon(engine::GameObject* holder) {
    Weapon::InitializeWeapon(holder);
    _animator = holder ? holder->GetComponentInChildren<engine::Animator>(true) : nullptr;
    // Activated again without being put away first: subscribe once only.
    Unsubscribe();
    if (UpgradableObject* u = _upgradableObject.get()) {
        u->UpgradeApplied.Add(this, &LaserShotgunWeapon::OnUpgradeApplied);
        // Applied on every initialization, so upgrades made while the shotgun was put away are
        // picked up here.
        ApplyDamageUpgrade(u);
    }
    // Replaced only after Unsubscribe, which needs the old relay to take the handler off it;
    // otherwise a former holder's animation could still fire this weapon.
    _animatorEventTransmitter = _animator ? _animator->GetComponent<AnimatorEventTransmitter>() : nullptr;
    if (AnimatorEventTransmitter* relay = _animatorEventTransmitter.get()) {
        relay->AnimationEventTriggered.Add(this, &LaserShotgunWeapon::OnAnimationEvent);
    }
}

// Also runs on the first initialization, when the upgrade handler has not been added yet.
void LaserShotgunWeapon::Unsubscribe() {
    if (UpgradableObject* u = _upgradableObject.get()) u->UpgradeApplied.Remove(this, &LaserShotgunWeapon::OnUpgradeApplied);
    if (AnimatorEventTransmitter* relay = _animatorEventTransmitter.get()) {
        relay->AnimationEventTriggered.Remove(this, &LaserShotgunWeapon::OnAnimationEvent);
    }
}

// Only the bus events are handled here. The upgrade and animation events depend on the holder and
// are added in InitializeWeapon.
void LaserShotgunWeapon::OnEnable() {
    Get<PowerUpActivated>().AddListener(this, &LaserShotgunWeapon::OnPowerUpActivated);
    Get<PowerUpExpired>().AddListener(this, &LaserShotgunWeapon::OnPowerUpExpired);
    Get<WeaponPropertyChangeDebug>().AddListener(this, &LaserShotgunWeapon::OnWeaponPropertyChange);
    // Power-ups that began or ended while the shotgun was put away count too.
    _laserPowerPowerUpActive = LaserPower::IsActiveNow();
}

void LaserShotgunWeapon::OnDisable() {
    Get<PowerUpActivated>().RemoveListener(this, &LaserShotgunWeapon::OnPowerUpActivated);
    Get<PowerUpExpired>().RemoveListener(this, &LaserShotgunWeapon::OnPowerUpExpired);
    Get<WeaponPropertyChangeDebug>().RemoveListener(this, &LaserShotgunWeapon::OnWeaponPropertyChange);
    Unsubscribe();
}

void LaserShotgunWeapon::OnPowerUpActivated(engine::Ref<PowerUp> powerUp) {
    if (LaserPower::IsLaserPower(powerUp)) _laserPowerPowerUpActive = true;
}

void LaserShotgunWeapon::OnPowerUpExpired(engine::Ref<PowerUp> powerUp) {
    if (LaserPower::IsLaserPower(powerUp)) _laserPowerPowerUpActive = false;
}

void LaserShotgunWeapon::OnWeaponPropertyChange(std::shared_ptr<IWeaponDebugProperties> properties) {
    // The event carries various property kinds; the cast lets through the bullet delay and ignores
    // others and null.
    if (auto* delay = dynamic_cast<BulletDelayShotgunProperties*>(properties.get())) minMaxBulletDelay = delay->delay;
}

void LaserShotgunWeapon::OnUpgradeApplied(UpgradeType type) {
    if (type == UpgradeType::WeaponDamage) ApplyDamageUpgrade(_upgradableObject.get());
}

float LaserShotgunWeapon::GetDamage() const {
    // The factor is used as it stands, not divided by 100: damage 10 with factor 0.5 gives 15, and
    // with factor 30 gives 310.
    return _laserPowerPowerUpActive ? damage + damage * damageIncreasePercentageWhenPowerUpActive : damage;
}

void LaserShotgunWeapon::Attack(engine::GameObject* /*target*/, engine::Vector3 /*attackPoint*/, bool isFirstAttack) {
    // rateOfFire is the time between shots in seconds. With 1.0 and a first wait of 0.2 the timer
    // starts at 0.8 and is full after 0.2 s. A wait longer than rateOfFire starts it below zero
    // and still holds in full. The _isAttacking test keeps a repeated first call from restarting
    // the wait.
    if (isFirstAttack && !_isAttacking) _shootingTimer = rateOfFire - waitingDurationBeforeFirstShot;
    _isAttacking = true;
}

// Bullets already waiting in DelayedBullet are not cancelled here.
void LaserShotgunWeapon::StopAttack() {
    _isAttacking = false;
    _shootingTimer = 0.0f;
    if (engine::GameObject* flash = nozzleFlashParticle.get()) flash->SetActive(false);
}

void LaserShotgunWeapon::Update() {
    if (!_isAttacking) {
        _shootingTimer = 0.0f;
        return;
    }
    _shootingTimer += engine::Time::deltaTime();
    if (_shootingTimer >= rateOfFire) {
        // Set to zero instead of reduced by rateOfFire, so shots fall on whole frames: at 60
        // frames per second an interval of 0.09 s fires on every sixth frame, 0.1 s apart.
        _shootingTimer = 0.0f;
        if (engine::Animator* animator = _animator.get()) animator->SetTrigger("attack");
    }
}

void LaserShotgunWeapon::OnAnimationEvent(std::string id) {
    // The comparison is case-sensitive: the trigger set in Update is "attack", the event coming
    // back is "Attack".
    if (id == "Attack") Shoot();
}

void LaserShotgunWeapon::Shoot() {
    if (engine::GameObject* flash = nozzleFlashParticle.get()) {
        flash->SetActive(true);
        if (auto* ps = flash->GetComponent<engine::ParticleSystem>()) ps->Play(true);
    }
    const int n = projectileAmountToShoot;
    if (n <= 0) return;
    engine::Transform* muzzle = shootingPoint.get();
    if (!muzzle) muzzle = transform();
    // A single bullet goes straight ahead at once, without the random delay.
    if (n == 1) {
        CreateBullet(muzzle->forward());
        return;
    }
    // For angle 30 and 3 bullets the step is 10 and the directions are 0, 10 and -10. For 4
    // bullets it is 7.5, giving ±7.5 and ±15. An even count thus has no centre bullet and spans
    // the whole angle, while an odd count spans one step less.
    const float step = angle / static_cast<float>(n);
    if (n % 2 == 1) {
        ShootDelayed(0.0f);
        for (int j = 1; j <= (n - 1) / 2; ++j) {
            ShootDelayed(static_cast<float>(j) * step);
            ShootDelayed(-static_cast<float>(j) * step);
        }
    } else {
        for (int j = 1; j <= n / 2; ++j) {
            ShootDelayed(static_cast<float>(j) * step);
            ShootDelayed(-static_cast<float>(j) * step);
        }
    }
}

void LaserShotgunWeapon::ShootDelayed(float angleDeg) {
    // Drawn for each bullet, so the fan leaves raggedly; equal limits make the bullets leave
    // together.
    const float delay = engine::Random::Range(minMaxBulletDelay.x, minMaxBulletDelay.y);
    StartRoutine(DelayedBullet(delay, angleDeg));
}

engine::Routine LaserShotgunWeapon::DelayedBullet(float delay, float angleDeg) {
    co_await engine::Seconds(delay);
    // The muzzle is read after the wait, so a late bullet leaves from where the weapon is and
    // points by then.
    engine::Transform* muzzle = shootingPoint.get();
    if (!muzzle) muzzle = transform();
    CreateBullet(Utility::GetDirectionFromAngle(angleDeg, *muzzle));
}

void LaserShotgunWeapon::CreateBullet(engine::Vector3 direction) {
    auto* pools = Brindle::PoolManager::PoolManager::Instance();
    if (!pools) return;
    engine::Transform* muzzle = shootingPoint.get();
    if (!muzzle) muzzle = transform();
    // The bullet is turned along its flight because knockback and shake behaviours push along the
    // facing of their own object.
    engine::GameObject* bullet = pools->Spawn(bulletPoolType, muzzle->position(), engine::Quaternion::LookRotation(direction));
    if (!bullet) return;
    auto* projectile = bullet->GetComponent<Projectile>();
    if (!projectile) return;
    // Each bullet gets its own record, with the damage read as it leaves. A power-up starting or
    // ending later does not change the record of a bullet in flight.
    auto properties = std::make_shared<ProjectileProperties>();
    properties->hitBehaviourData->damage = GetDamage();
    properties->hitBehaviourData->weaponOwner = WeaponHolder();
    properties->movementDirection = direction;
    properties->range = range;
    properties->movementSpeed = bulletSpeed;
    properties->despawnWhenHit = !bulletsCanPenetrate;
    projectile->InitializeProjectile(properties);
}
