/*
 * Runs the pickaxe's swing from animation flag to damage. Attack and StopAttack only switch the
 * animator's "meleeAttack" flag; the animation's events, arriving through the relay, open and
 * close a hit scan. While it is open, FixedUpdate measures how far the hand has turned about the
 * holder and CastSweep sends rays through that arc. Each new collider passes through
 * HitOncePerSwing to ApplyDamage, which runs the hit behaviours. A hit may call back into
 * StopAttack, so the loops check after each hit whether the scan is still open.
 */
#include "actors/weapons/pickaxe_weapon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "actors/aiming/aimable.h"
#include "actors/combat/animator_event_transmitter.h"
#include "actors/weapons/hit_behaviours/weapon_hit_behaviour.h"
#include "engine/animation/animator.h"
#include "engine/core/mathf.h"
#include "engine/core/type_info.h"
#include "engine/physics/physics.h"
#include "framework/events/shared_interfaces.h"
#include "framework/levels/level_manager_base.h"
#include "framework/utility/utility.h"
#include "progression/upgrades/upgradable_object.h"

ENGINE_REGISTER_COMPONENT(PickaxeWeapon);

void PickaxeWeapon::Describe(engine::Settings<PickaxeWeapon>& s) {
    s.Inherit<Weapon>();
    s.Field("attackCollider", &PickaxeWeapon::attackCollider);
    s.Field("slashTrail", &PickaxeWeapon::slashTrail);
    s.Field("upgradeColors", &PickaxeWeapon::upgradeColors);
}

float PickaxeWeapon::GoldenPickaxeDamage(int levelCounter, float damage) {
    // Counters below 2 or above 4 return the damage passed in: with 7, counter 3 gives 20 and
    // counter 5 gives 7.
    switch (levelCounter) {
        case 2: return 12.0f;
        case 3: return 20.0f;
        case 4: return 32.0f;
        default: return damage;
    }
}

void PickaxeWeapon::Awake() {
    _hitBehaviours.clear();
    // Collected once, so a behaviour added after Awake is not run by ApplyDamage.
    for (WeaponHitBehaviour* b : GetComponents<WeaponHitBehaviour>()) _hitBehaviours.emplace_back(b);
    _upgradableObject = GetComponent<UpgradableObject>();
}

void PickaxeWeapon::InitializeWeapon(engine::GameObject* holder) {
    Weapon::InitializeWeapon(holder);
    _animator = holder ? holder->GetComponentInChildren<engine::Animator>(true) : nullptr;
    // Activated again without being put away first: subscribe once only.
    Unsubscribe();
    if (UpgradableObject* u = _upgradableObject.get()) {
        u->UpgradeApplied.Add(this, &PickaxeWeapon::OnUpgradeApplied);
        // Upgrades applied while the weapon was unsubscribed did not reach it, so the current
        // level is read right away.
        ApplyUpgrade();
    }
    // Replaced only after Unsubscribe, which needs the previous relay to remove the handler from
    // it.
    _animatorEventTransmitter = _animator ? _animator->GetComponent<AnimatorEventTransmitter>() : nullptr;
    if (AnimatorEventTransmitter* relay = _animatorEventTransmitter.get()) {
        relay->AnimationEventTriggered.Add(this, &PickaxeWeapon::OnAnimationEvent);
    }
    // The sweep does the hitting.
    if (engine::Collider* c = attackCollider.get()) c->SetEnabled(false);
    // The first "AttackStarted" enables the trail; after that, the end of a swing stops only its
    // emission.
    if (engine::TrailRenderer* trail = slashTrail.get()) trail->SetEnabled(false);
}

void PickaxeWeapon::Unsubscribe() {
    if (UpgradableObject* u = _upgradableObject.get()) u->UpgradeApplied.Remove(this, &PickaxeWeapon::OnUpgradeApplied);
    if (AnimatorEventTransmitter* relay = _animatorEventTransmitter.get()) {
        relay->AnimationEventTriggered.Remove(this, &PickaxeWeapon::OnAnimationEvent);
    }
}

void PickaxeWeapon::OnDisable() { Unsubscribe(); }

void PickaxeWeapon::OnUpgradeApplied(UpgradeType type) {
    if (type == UpgradeType::WeaponDamage) ApplyUpgrade();
}

void PickaxeWeapon::ApplyUpgrade() {
    UpgradableObject* u = _upgradableObject.get();
    if (!u) return;
    const float value = u->GetUpgradeValue(UpgradeType::WeaponDamage);
    // A value of zero or less means there is nothing to apply: the weapon keeps its damage and its
    // trail colours.
    if (value <= 0.0f) return;
    damage = value;
    engine::TrailRenderer* trail = slashTrail.get();
    const LevelUpgradeColorsData* table = upgradeColors.get();
    if (!trail || !table || table->upgradeColorsByLevel.empty()) return;
    // Levels past the table keep its last colours; an entry short of two colours changes nothing.
    const int level = std::clamp(u->GetUpgradeLevel(UpgradeType::WeaponDamage), 0,
                                 static_cast<int>(table->upgradeColorsByLevel.size()) - 1);
    const auto& colors = table->upgradeColorsByLevel[static_cast<size_t>(level)].colors;
    if (colors.size() < 2) return;
    // The second colour of the entry goes to both ends of the trail; the first is not used here.
    trail->startColor = colors[1];
    trail->endColor = colors[1];
}

void PickaxeWeapon::Attack(engine::GameObject* /*target*/, engine::Vector3 /*attackPoint*/, bool /*isFirstAttack*/) {
    if (engine::Animator* animator = _animator.get()) animator->SetBool("meleeAttack", true);
}

void PickaxeWeapon::StopAttack() {
    if (engine::Animator* animator = _animator.get()) animator->SetBool("meleeAttack", false);
    // A swing cut short may never reach "AttackCompleted", so the scan is closed here as well.
    EndHitScan();
}

void PickaxeWeapon::EndHitScan() {
    _hitScanActive = false;
    _hitObjects.clear();
    if (engine::TrailRenderer* trail = slashTrail.get()) trail->emitting = false;
}

void PickaxeWeapon::OnAnimationEvent(std::string id) {
    if (id == "AttackStarted") {
        _hitScanActive = true;
        // The first step of the sweep is measured from this direction.
        _lastDir = SweepDirection();
        // EndHitScan empties the list too, but a hit that ends the swing is added after that, so
        // it has to be cleared again here or that collider would be skipped.
        _hitObjects.clear();
        if (engine::TrailRenderer* trail = slashTrail.get()) {
            // Drops the points of the last swing so that the new trail does not start joined to
            // them.
            trail->Clear();
            trail->SetEnabled(true);
            trail->emitting = true;
        }
    } else if (id == "AttackCompleted") {
        EndHitScan();
    }
}

engine::Vector3 PickaxeWeapon::SweepDirection() const {
    engine::GameObject* holder = WeaponHolder();
    engine::Transform* hand = transform()->parent();
    if (!holder || !hand) return engine::Vector3::zero();
    engine::Vector3 d = hand->position() - holder->transform()->position();
    // Height is removed so that only the turn about the vertical counts.
    d.y = 0.0f;
    return d.magnitude() <= 0.00001f ? engine::Vector3::zero() : d.normalized();
}

void PickaxeWeapon::FixedUpdate() {
    if (!_hitScanActive) return;
    const engine::Vector3 d = SweepDirection();
    // If either direction is zero there is no angle to measure. The last direction stays as it
    // was.
    if (d.magnitude() * _lastDir.magnitude() < 1e-15f) return;
    // Rounding can push the product slightly past 1, where acos returns NaN; NaN would also slip
    // through the step test below.
    const float cosine = std::clamp(engine::Vector3::Dot(d.normalized(), _lastDir.normalized()), -1.0f, 1.0f);
    const float a = std::acos(cosine) * engine::Mathf::Rad2Deg;
    // Small steps add up until the swing has turned far enough.
    if (a < kSweepStepDegrees) return;
    CastSweep(a);
    // Moved only after a cast. Updating it on each physics step would keep a slow swing below the
    // threshold for ever.
    _lastDir = d;
}

void PickaxeWeapon::CastSweep(float a) {
    engine::GameObject* holder = WeaponHolder();
    if (!holder) return;
    // Rays stand at a, a - step and so on down to one step, measured from the current direction:
    // 40 degrees gives 40, 36, ..., 4. Offset 0 is left to the next cast, which begins there. The
    // angle has no sign, so this covers the travelled arc only when the heading falls during the
    // swing, as from 70 to -70.
    const float step = a / static_cast<float>(kRaysPerSweep);
    const engine::Vector3 origin = holder->transform()->position() + engine::Vector3(0.0f, 1.0f, 0.0f);
    // A ray cast from inside a collider does not meet it: a player pressed into a rock still hits it.
    std::array<engine::Collider*, 8> inside{};
    // The buffer holds eight colliders, so no more than that are considered.
    const int around = engine::Physics::OverlapSphereNonAlloc(origin, kPressedInRadius, inside, weaponHitLayerMask,
                                                              engine::Triggers::Ignore);
    for (int i = 0; i < around; ++i) {
        engine::Collider* c = inside[static_cast<size_t>(i)];
        if (!c || c->transform()->IsChildOf(holder->transform())) continue;
        // False means the hit closed the scan, so the rays are dropped too.
        if (!HitOncePerSwing(c)) return;
    }
    for (int k = 0; k < kRaysPerSweep; ++k) {
        const engine::Vector3 dir =
            Utility::GetDirectionFromAngle(a - static_cast<float>(k) * step, SweepDirection()).normalized();
        // Triggers (pickup areas, interaction zones) are not things to hit.
        const auto hits = engine::Physics::RaycastAll(origin, dir, range, weaponHitLayerMask, engine::Triggers::Ignore,
                                                      holder);
        // Everything along the ray is taken, not just the nearest hit, so scenery does not shield
        // a target behind it.
        for (const engine::RaycastHit& hit : hits)
            if (hit.collider && !HitOncePerSwing(hit.collider)) return;
    }
}

bool PickaxeWeapon::HitOncePerSwing(engine::Collider* c) {
    // Already hit is not a reason to stop, hence true. The list holds colliders, so an object with
    // two of them can be hit through each.
    if (std::any_of(_hitObjects.begin(), _hitObjects.end(), [c](const auto& h) { return h.get() == c; })) return true;
    ApplyDamage(c->gameObject());
    _hitObjects.emplace_back(c);
    // A hit may end the swing (the target breaks and the holder stops attacking).
    return _hitScanActive;
}

void PickaxeWeapon::ApplyDamage(engine::GameObject* target) {
    // Objects that cannot be damaged end here, though HitOncePerSwing still remembers their
    // colliders.
    if (!target || !target->GetComponent<IDamagable>()) return;
    engine::Vector3 hitPosition = target->transform()->position();
    if (auto* aimable = target->GetComponent<Aimable>()) {
        if (engine::GameObject* point = aimable->TargetPoint()) hitPosition = point->transform()->position();
    }
    float hitDamage = damage;
    if (weaponId == ::WeaponId::GoldenPickaxe) {
        auto* levels = Brindle::LevelManager::LevelManagerBase::Instance();
        // With no level manager the counter is taken as 1, which leaves the weapon's own damage.
        hitDamage = GoldenPickaxeDamage(levels ? levels->GetLevelCounter() : 1, damage);
    }
    for (const auto& ref : _hitBehaviours) {
        WeaponHitBehaviour* b = ref.get();
        if (!b) continue;
        // A fresh object for each behaviour keeps changes made by one from reaching the next. The
        // loop runs to its end even if a behaviour closes the scan.
        auto data = std::make_shared<WeaponHitBehaviourData>();
        data->damage = hitDamage;
        data->weaponOwner = WeaponHolder();
        data->hitDir = transform()->forward();
        data->hitPosition = hitPosition;
        b->SetWeaponHitBehaviourData(data);
        b->Execute(target);
    }
}

void PickaxeWeapon::OnTriggerEnter(engine::Collider* other) {
    // Bypasses both the scan flag and the once-per-swing list, so InitializeWeapon turns
    // attackCollider off to leave the hitting to the sweep.
    if (other) ApplyDamage(other->gameObject());
}
