/*
 * Turns damage on a breakable object into pickups, breaks it when its health runs out and regrows
 * it after a delay. A hit first passes the validity checkers, is then announced to listeners,
 * spread over the visible parts, converted into pickups and at last taken from the provider's
 * health. Breaking pays out what is still owed for this life, and Update counts down to the
 * regrowth. The smaller components hang on this flow: one refuses weapons of too low a level, two
 * react to the provider's events, and one looks for a free spot around the object.
 */
#include "economy/providers/breakable_resource_provider.h"

#include <array>
#include <cmath>
#include <fmt/format.h>

#include "actors/combat/particle_controller.h"
#include "actors/player/player.h"
#include "actors/weapons/weapon_controller.h"
#include "economy/collectables/collectable.h"
#include "economy/collectables/collectables_controller.h"
#include "economy/providers/resource_provider_behaviours.h"
#include "economy/resources/resource_controller.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/pool/pool_manager.h"
#include "framework/utility/utility.h"
#include "interface/indicators/resource_provider_weapon_warning_indicator.h"
#include "progression/upgrades/game_upgrades_manager.h"
#include "progression/upgrades/upgradable_object.h"
#include "progression/upgrades/upgrade.h"
#include "services/haptics/game_vibration_manager.h"

ENGINE_REGISTER_COMPONENT(BreakableResourceProviderPart);
ENGINE_REGISTER_COMPONENT(WeaponLevelDamageValidityChecker);
ENGINE_REGISTER_COMPONENT(BreakableResourceProvider);
ENGINE_REGISTER_COMPONENT(BreakableResourceProviderVibrationController);
ENGINE_REGISTER_COMPONENT(TutorialBreakableResourceProvider);
ENGINE_REGISTER_COMPONENT(BreakableResourceProviderAIGrindPositionFinder);

using Brindle::PoolManager::PoolManager;
using Kind = Brindle::PoolManager::Pools::Types;

// ---- parts

void BreakableResourceProviderPart::Initialize(float health) {
    _health = health;
    _currentHealth = health;
}

// Undoes Break: the scale returns and health goes back to the share given by Initialize.
void BreakableResourceProviderPart::ResetObject() {
    transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    _currentHealth = _health;
}

void BreakableResourceProviderPart::GetDamage(float amount, engine::GameObject*, engine::Vector3 hitDirection,
                                              engine::Vector3) {
    _currentHealth -= amount;
    // Damage beyond the part's health is not carried over here; the provider works out the rest
    // from the health it read beforehand.
    if (_currentHealth < 0.0f) {
        _currentHealth = 0.0f;
        Break(hitDirection);
        return;
    }
    // Keeps a negative amount from lifting health above the part's share.
    if (_currentHealth > _health) _currentHealth = _health;
    // A part with a little health left is hidden too, but that remainder is not zeroed, so it can
    // still absorb damage from a later hit.
    if (_currentHealth <= kBrokenHealth) Break(hitDirection);
}

// Hides the part by scale and leaves its object active, so ResetObject can bring it back.
void BreakableResourceProviderPart::Break(engine::Vector3) { transform()->SetLocalScale({0.0f, 0.0f, 0.0f}); }

// ---- weapon level check

bool WeaponLevelDamageValidityChecker::CanGetDamage(engine::GameObject* source) {
    // The level rule binds the player alone; damage from any other source, or from none, passes.
    if (!source || !source->GetComponent<Player>()) return true;
    auto* weapons = source->GetComponent<WeaponController>();
    Weapon* weapon = weapons ? weapons->CurrentWeapon() : nullptr;
    auto* upgradable = weapon ? weapon->GetComponent<UpgradableObject>() : nullptr;
    if (!upgradable) return true;
    GameUpgradesManager* upgrades = GameUpgradesManager::Instance();
    std::shared_ptr<Upgrade> upgrade =
        upgrades ? upgrades->GetUpgradeByUpgradeType(UpgradeType::WeaponDamage, upgradable->GetUpgradeTargetId())
                 : nullptr;
    // A weapon with no damage upgrade has no level to fall short of.
    if (!upgrade) return true;
    // With levelNeed 3, a weapon at level 2 is refused and one at level 3 passes.
    if (upgrade->GetCurrentLevel() >= levelNeed) return true;
    // The interval limits the warning, not the refusal: hits between two warnings are still
    // rejected.
    if (engine::Time::time() - _lastWarningShownTime >= kWarningInterval) ShowWarning(*upgrade);
    return false;
}

void WeaponLevelDamageValidityChecker::ShowWarning(const Upgrade& upgrade) {
    // Stamped before the spawn is tried, so a missing pool also waits out the interval.
    _lastWarningShownTime = engine::Time::time();
    PoolManager* pools = PoolManager::Instance();
    if (!pools) return;
    const engine::Vector3 at = transform()->position() + engine::Vector3::up() * yOffsetForWarningText;
    engine::GameObject* go =
        pools->Spawn(Kind::ResourceProviderWeaponWarningIndicator, at, engine::Quaternion::Euler(kWarningTilt, 0, 0));
    if (!go) return;
    if (auto* indicator = go->GetComponent<ResourceProviderWeaponWarningIndicator>())
        indicator->Initialize(upgrade.GetSpriteByLevel(levelNeed), fmt::format("Need Lvl. {}", levelNeed), 0.0f);
}

// ---- provider

void BreakableResourceProvider::Describe(engine::Settings<BreakableResourceProvider>& s) {
    s.Field("strength", &BreakableResourceProvider::strength);
    s.Field("resourceType", &BreakableResourceProvider::resourceType);
    s.Field("resourceAmount", &BreakableResourceProvider::resourceAmount);
    s.Field("regenDuration", &BreakableResourceProvider::regenDuration);
    s.Field("breakParticlePoolType", &BreakableResourceProvider::breakParticlePoolType);
    s.Field("hitParticlePoolType", &BreakableResourceProvider::hitParticlePoolType);
    s.Field("hitParticleColor", &BreakableResourceProvider::hitParticleColor);
    s.Field("spawnBehaviour", &BreakableResourceProvider::spawnBehaviour);
    s.Field("collectBehaviour", &BreakableResourceProvider::collectBehaviour);
}

// Caches the collider, checkers and parts, and derives the payout rate and each part's health from
// strength.
void BreakableResourceProvider::Awake() {
    _collider = GetComponent<engine::Collider>();
    _currentHealth = strength;
    // Damage needed per pickup: strength 100 with resourceAmount 10 gives 10.
    _resourcePerDamage = strength / static_cast<float>(resourceAmount);
    _damageValidityCheckers.clear();
    for (auto* c : GetComponents<DamageValidityChecker>()) _damageValidityCheckers.emplace_back(c);
    _parts.clear();
    for (auto* p : GetComponentsInChildren<BreakableResourceProviderPart>(false)) _parts.emplace_back(p);
    // Health is split evenly, so 100 over 4 parts is 25 each; without parts the division is
    // skipped.
    const float share = _parts.empty() ? 0.0f : _currentHealth / static_cast<float>(_parts.size());
    for (auto& p : _parts) p->Initialize(share);
}

void BreakableResourceProvider::Update() {
    // A regenDuration of zero or less means the provider stays broken.
    if (!_isDestroyed || regenDuration <= 0.0f) return;
    _regenerationTimer += engine::Time::deltaTime();
    if (_regenerationTimer >= regenDuration) Regen();
}

// Health is taken off last, so listeners and spawn behaviours that run during a hit still see the
// value from before it.
void BreakableResourceProvider::GetDamage(float damage, engine::GameObject* source, engine::Vector3 hitDirection,
                                          engine::Vector3 shootPosition) {
    // Remembered for SpawnResources, which passes the shooter to the collect behaviour.
    _shooterSource = source;
    if (_isDestroyed) return;
    // Shown before the checkers run, so a refused hit still gives a visible impact.
    CreateHitParticle(shootPosition, hitDirection);
    // Iterates over a copy, so the loop holds even if a checker causes the member list to change.
    const auto checkers = _damageValidityCheckers;
    for (const auto& c : checkers)
        if (DamageValidityChecker* checker = c.get(); checker && !checker->CanGetDamage(source)) return;
    DamageReceived.Raise(source, damage);
    // Tested again because a DamageReceived listener may have broken the provider in the meantime.
    if (IsDestroyed() || _isDestroyed) return;

    float remaining = damage;
    // Parts are used up in order. With 25 health each, a hit of 30 empties the first and takes 5
    // from the second.
    for (const auto& p : _parts) {
        if (remaining <= 0.0f) break;
        BreakableResourceProviderPart* part = p.get();
        if (!part || part->Health() <= 0.0f) continue;
        // Read before the part's GetDamage, which lowers it; afterwards the absorbed amount could
        // not be told.
        const float h = part->Health();
        part->GetDamage(remaining, source, hitDirection, shootPosition);
        remaining -= h;
    }

    _damageCounter += damage;
    if (_damageCounter >= _resourcePerDamage) {
        // At 10 damage per pickup, a counter of 25 yields 2 pickups and leaves 5 for the next hit.
        // OwedThisLife caps the number, so one huge hit cannot pay out more than is owed.
        int n = static_cast<int>(_damageCounter / _resourcePerDamage);
        n = std::min(n, OwedThisLife());
        if (n < 0) n = 0;
        SpawnResources(n);
        // The remainder also loses its fraction: at 2.5 per pickup, 4 damage pays 1 and carries 1,
        // not 1.5. Break makes up for any pickups this leaves unpaid.
        _damageCounter = std::trunc(std::fmod(_damageCounter, _resourcePerDamage));
    }

    _currentHealth -= damage;
    if (_currentHealth <= 0.0f) Break();
}

// The global event goes out before the destroyed flag is set, the Destroyed event after it. Both
// precede the last payout, so their listeners run before those pickups exist.
void BreakableResourceProvider::Break() {
    Brindle::EventManager::Get<BreakableResourceProviderDestroyed>().Execute(engine::Ref<BreakableResourceProvider>(this));
    // Stops tweens on the transform, such as an unfinished regrowth, from running on after the
    // break.
    engine::Tween::KillTweensOf(transform(), false);
    _isDestroyed = true;
    _currentHealth = 0.0f;
    Destroyed.Raise(this);
    if (auto* c = _collider.get()) c->SetEnabled(false);
    if (OwedThisLife() >= 1) SpawnResources(OwedThisLife());
}

// Spawns pickups, announces them, lets the collect behaviour act on them and finally registers
// them. Without a store, resource info or spawn behaviour it returns with nothing spawned or
// recorded.
void BreakableResourceProvider::SpawnResources(int amount) {
    if (amount <= 0) return;
    ResourceController* store = ResourceController::Instance();
    if (!store) return;
    ResourceInfo* info = store->GetResourceInfo(resourceType);
    ResourceProviderSpawnBehaviour* spawner = spawnBehaviour.get();
    if (!info || !spawner) return;
    std::vector<Collectable*> spawned = spawner->Execute(amount, info->resourcePoolType);
    // Recorded for the current life; Regen empties this list.
    for (Collectable* c : spawned) _lastSpawnedCollectables.emplace_back(c);
    CollectablesSpawned.Raise(spawned);
    if (auto* collect = collectBehaviour.get())
        for (Collectable* c : spawned)
            if (engine::Ref<Collectable>(c)) collect->Execute(_shooterSource.get(), c);
    // Registering may despawn older pickups: with a cap of 50 and 48 current ones, a burst of 5
    // that all stay current pushes out the 3 oldest.
    if (auto* registry = CollectablesController::Instance())
        for (Collectable* c : spawned)
            if (engine::Ref<Collectable>(c)) registry->AddCollectable(c);
}

// Spawns the impact effect, tints it and turns it to face along the hit direction; kind None
// switches the effect off.
void BreakableResourceProvider::CreateHitParticle(engine::Vector3 position, engine::Vector3 dir) {
    PoolManager* pools = PoolManager::Instance();
    if (!pools || hitParticlePoolType == Kind::None) return;
    engine::GameObject* go = pools->Spawn(hitParticlePoolType);
    if (!go) return;
    if (auto* particles = go->GetComponent<ParticleController>()) particles->ChangeColor(hitParticleColor, -1);
    go->transform()->SetPosition(position);
    const engine::Vector3 d = dir.normalized();
    go->transform()->SetRotation(engine::Quaternion::LookRotation(d));
    _hitParticle = go;
}

void BreakableResourceProvider::CreateBreakParticle(engine::Vector3 pos) {
    PoolManager* pools = PoolManager::Instance();
    if (!pools || breakParticlePoolType == Kind::None) return;
    engine::GameObject* go = pools->Spawn(breakParticlePoolType, pos, engine::Quaternion::identity());
    if (!go) return;
    if (auto* particles = go->GetComponent<ParticleController>()) particles->ChangeColor(hitParticleColor, 0);
}

// Starts a new life at full health and scale zero, then grows back. The destroyed flag drops at
// once, but the collider stays off until OnRegrown, so physics does not meet a half-grown object.
void BreakableResourceProvider::Regen() {
    _isDestroyed = false;
    _regenerationTimer = 0.0f;
    _lastSpawnedCollectables.clear();
    _currentHealth = strength;
    // Derived again, so a strength or resourceAmount changed since Awake applies from this life
    // on.
    _resourcePerDamage = strength / static_cast<float>(resourceAmount);
    transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
    for (auto& p : _parts)
        if (auto* part = p.get()) part->ResetObject();
    engine::Tween::Scale(transform(), 1.0f, kRegrowDuration)
        .SetEase(engine::Ease::OutBack)
        .OnComplete(this, &BreakableResourceProvider::OnRegrown);
}

// Runs when the scale tween completes, so Regenerated listeners find the collider already enabled.
void BreakableResourceProvider::OnRegrown() {
    if (auto* c = _collider.get()) c->SetEnabled(true);
    Regenerated.Raise(this);
}

void BreakableResourceProvider::Shake(engine::Vector3 dir, float shakeStrength) {
    // Ends the previous shake first, so that two punches do not pile up on the same transform.
    if (_shakeSequence) _shakeSequence.Kill(true);
    auto seq = engine::Sequence::Create();
    // Ties the sequence to the transform that Break passes to KillTweensOf.
    seq.SetTarget(transform());
    seq.Append(engine::Tween::PunchPosition(transform(), dir * shakeStrength, kShakeDuration, 20, 0.0f));
    // Joined rather than appended, so the scale punch plays alongside the position punch.
    seq.Join(engine::Tween::PunchScale(transform(), {-0.1f, -0.1f, -0.1f}, kShakeDuration, 20, 1.0f));
    _shakeSequence = seq;
}

// ---- vibration relay

void BreakableResourceProviderVibrationController::Awake() {
    _provider = GetComponent<BreakableResourceProvider>();
}

// Paired with OnDisable, so a disabled relay gets no damage events.
void BreakableResourceProviderVibrationController::OnEnable() {
    if (auto* p = _provider.get()) p->DamageReceived.Add(this, &BreakableResourceProviderVibrationController::OnDamageReceived);
}

void BreakableResourceProviderVibrationController::OnDisable() {
    if (auto* p = _provider.get())
        p->DamageReceived.Remove(this, &BreakableResourceProviderVibrationController::OnDamageReceived);
}

void BreakableResourceProviderVibrationController::OnDamageReceived(engine::GameObject* source, float) {
    // DamageReceived is raised after the checkers, so a hit refused for weapon level causes no
    // vibration here.
    if (!source || !source->GetComponent<Player>()) return;
    if (auto* vibration = GameVibrationManager::Instance()) vibration->Vibrate(VibrationType::MediumImpact);
}

// ---- tutorial arrow

void TutorialBreakableResourceProvider::Awake() {
    _provider = GetComponent<BreakableResourceProvider>();
    // Subscribed from Awake to OnDestroy, so the arrow is also hidden if this component is
    // disabled when the provider breaks.
    if (auto* p = _provider.get()) p->Destroyed.Add(this, &TutorialBreakableResourceProvider::OnDestroyed);
}

void TutorialBreakableResourceProvider::OnDestroy() {
    if (auto* p = _provider.get()) p->Destroyed.Remove(this, &TutorialBreakableResourceProvider::OnDestroyed);
}

void TutorialBreakableResourceProvider::OnDestroyed(BreakableResourceProvider*) {
    if (auto* arrow = tutorialArrow.get()) arrow->SetActive(false);
}

// ---- grind spot

void BreakableResourceProviderAIGrindPositionFinder::Awake() {
    // Number of directions to try: an angle of 45 gives 8, and 50 gives 7 because the fraction is
    // cut. An angle of zero or less gives none, so no spot is ever found.
    _iteration = angle > 0.0f ? static_cast<int>(360.0f / angle) : 0;
}

void BreakableResourceProviderAIGrindPositionFinder::CheckForAvailableGrindPosition() {
    // Cleared first, so a failed search reports no spot. The stored position keeps its old value
    // then and is meaningful only while the flag is set.
    _isGrindPosAvailable = false;
    const engine::Vector3 origin = transform()->position();
    // One slot is enough, since the search only asks whether anything overlaps.
    std::array<engine::Collider*, 1> hits{};
    for (int i = 0; i < _iteration; ++i) {
        const engine::Vector3 candidate =
            origin + Utility::GetDirectionFromAngle(static_cast<float>(i) * angle, *transform()) * dist;
        // The first free candidate in angle order wins; distance to whoever asks plays no part.
        if (engine::Physics::OverlapSphereNonAlloc(candidate, radius, hits, 1 << kBlockingLayer) == 0) {
            _availableGrindPos = candidate;
            _isGrindPosAvailable = true;
            return;
        }
    }
}
