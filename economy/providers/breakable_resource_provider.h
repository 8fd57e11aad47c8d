#pragma once

#include <vector>

#include "economy/resources/resource_type.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "framework/events/shared_interfaces.h"
#include "framework/pool/pools.h"

class Collectable;
class ResourceProviderSpawnBehaviour;
class ResourceProviderCollectBehaviour;
namespace engine {
class Collider;
}

// A visual piece of a provider that vanishes once the damage has eaten through its share.
class BreakableResourceProviderPart : public engine::Component, public IResetable, public IDamagable {
public:
    static constexpr float kBrokenHealth = 0.01f;

    static void Describe(engine::Settings<BreakableResourceProviderPart>&) {}

    void Initialize(float health);
    void ResetObject() override;
    float Health() const override { return _currentHealth; }
    void GetDamage(float amount, engine::GameObject* source, engine::Vector3 hitDirection,
                   engine::Vector3 hitPosition) override;
    void Break(engine::Vector3 hitDirection);
    float Share() const { return _health; }

private:
    float _health = 0.0f;
    float _currentHealth = 0.0f;
};

// Asked before a hit counts; the first that refuses ends the hit.
class DamageValidityChecker : public engine::Component {
public:
    virtual bool CanGetDamage(engine::GameObject* source) = 0;
};

// A deposit the player can mine only with a weapon damage upgrade of at least `levelNeed`.
class WeaponLevelDamageValidityChecker : public DamageValidityChecker {
public:
    static constexpr float kWarningInterval = 3.0f;
    static constexpr float kWarningTilt = 55.0f;

    int levelNeed = 1;
    float yOffsetForWarningText = 2.5f;

    static void Describe(engine::Settings<WeaponLevelDamageValidityChecker>& s) {
        s.Field("levelNeed", &WeaponLevelDamageValidityChecker::levelNeed);
        s.Field("yOffsetForWarningText", &WeaponLevelDamageValidityChecker::yOffsetForWarningText);
    }

    bool CanGetDamage(engine::GameObject* source) override;

private:
    void ShowWarning(const class Upgrade& upgrade);

    float _lastWarningShownTime = 0.0f;
};

// Trees, rocks and deposits: damage turns into pickups in proportion to the provider's strength, its
// parts vanish as the damage eats through them, and at zero health it breaks, throws out what it still
// owes and grows back after its regeneration time.
class BreakableResourceProvider : public engine::Component, public IDamagable, public IShakable {
public:
    static constexpr float kRegrowDuration = 0.75f;
    static constexpr float kShakeDuration = 0.2f;

    float strength = 100.0f;
    ::ResourceType resourceType = ::ResourceType::Wood;
    int resourceAmount = 20;
    float regenDuration = 30.0f;
    Brindle::PoolManager::Pools::Types breakParticlePoolType = Brindle::PoolManager::Pools::Types::None;
    Brindle::PoolManager::Pools::Types hitParticlePoolType = Brindle::PoolManager::Pools::Types::None;
    engine::Color hitParticleColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<ResourceProviderSpawnBehaviour> spawnBehaviour;
    engine::Ref<ResourceProviderCollectBehaviour> collectBehaviour;

    static void Describe(engine::Settings<BreakableResourceProvider>& s);

    engine::Event<BreakableResourceProvider*> Destroyed;
    engine::Event<BreakableResourceProvider*> Regenerated;
    engine::Event<const std::vector<Collectable*>&> CollectablesSpawned;
    engine::Event<engine::GameObject*, float> DamageReceived;

    ::ResourceType ResourceType() const { return resourceType; }
    float Health() const override { return _currentHealth; }
    bool IsDestroyed() const { return _isDestroyed; }
    const std::vector<engine::Ref<Collectable>>& LastSpawnedCollectables() const { return _lastSpawnedCollectables; }
    // Pickups thrown out in this life, counting those since collected.
    int SpawnedThisLife() const { return static_cast<int>(_lastSpawnedCollectables.size()); }
    float DamageCounter() const { return _damageCounter; }
    const std::vector<engine::Ref<BreakableResourceProviderPart>>& Parts() const { return _parts; }

    void GetDamage(float damage, engine::GameObject* source, engine::Vector3 hitDirection,
                   engine::Vector3 shootPosition) override;
    void Shake(engine::Vector3 dir, float strength) override;
    void SpawnResources(int amount);
    void CreateHitParticle(engine::Vector3 position, engine::Vector3 dir);
    void CreateBreakParticle(engine::Vector3 pos);
    void Regen();

    void Awake() override;
    void Update() override;

private:
    void Break();
    void OnRegrown();
    int OwedThisLife() const { return resourceAmount - SpawnedThisLife(); }

    float _currentHealth = 0.0f;
    bool _isDestroyed = false;
    engine::Ref<engine::GameObject> _shooterSource;
    engine::Ref<engine::GameObject> _hitParticle;
    float _regenerationTimer = 0.0f;
    engine::Ref<engine::Collider> _collider;
    std::vector<engine::Ref<Collectable>> _lastSpawnedCollectables;
    engine::Sequence _shakeSequence;
    float _resourcePerDamage = 0.0f;
    float _damageCounter = 0.0f;
    std::vector<engine::Ref<BreakableResourceProviderPart>> _parts;
    std::vector<engine::Ref<DamageValidityChecker>> _damageValidityCheckers;
};

// The player feels every hit that lands on the provider beside it.
class BreakableResourceProviderVibrationController : public engine::Component {
public:
    static void Describe(engine::Settings<BreakableResourceProviderVibrationController>&) {}
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnDamageReceived(engine::GameObject* source, float damage);
    engine::Ref<BreakableResourceProvider> _provider;
};

// The tutorial's arrow over a provider goes away once the provider breaks.
class TutorialBreakableResourceProvider : public engine::Component {
public:
    engine::Ref<engine::GameObject> tutorialArrow;
    static void Describe(engine::Settings<TutorialBreakableResourceProvider>& s) {
        s.Field("tutorialArrow", &TutorialBreakableResourceProvider::tutorialArrow);
    }
    void Awake() override;
    void OnDestroy() override;

private:
    void OnDestroyed(BreakableResourceProvider* provider);
    engine::Ref<BreakableResourceProvider> _provider;
};

// Finds a free place around the provider where a citizen can stand to mine it.
class BreakableResourceProviderAIGrindPositionFinder : public engine::Component {
public:
    static constexpr int kBlockingLayer = 11;

    float angle = 20.0f;
    float radius = 0.5f;
    float dist = 1.2f;

    static void Describe(engine::Settings<BreakableResourceProviderAIGrindPositionFinder>& s) {
        s.Field("angle", &BreakableResourceProviderAIGrindPositionFinder::angle);
        s.Field("radius", &BreakableResourceProviderAIGrindPositionFinder::radius);
        s.Field("dist", &BreakableResourceProviderAIGrindPositionFinder::dist);
    }

    bool IsGrindPosAvailable() const { return _isGrindPosAvailable; }
    engine::Vector3 AvailableGrindPos() const { return _availableGrindPos; }
    int Iterations() const { return _iteration; }

    void CheckForAvailableGrindPosition();
    void Awake() override;

private:
    engine::Vector3 _availableGrindPos;
    bool _isGrindPosAvailable = false;
    int _iteration = 0;
};
