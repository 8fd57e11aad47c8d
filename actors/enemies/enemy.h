#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/physics/collider.h"
#include "actors/combat/enemy_health_bar_controller.h"
#include "framework/events/shared_interfaces.h"
#include "framework/pool/pools.h"

#include "world/dome/dome_area.h"
class Player;
class GrowableObject;
class EnemyNest;
class EnemyDamageController;


// The root of a pooled enemy. Every spawn binds it to its nest, dome area and player and sets all its
// parts going again; every death or level transition puts it back in its pool, reset.
class Enemy : public engine::Component, public IDespawnable {
public:
    float enemyRadius = 0.5f;
    Brindle::PoolManager::Pools::Types poolType = Brindle::PoolManager::Pools::Types::None;

    static void Describe(engine::Settings<Enemy>& s) {
        s.Field("enemyRadius", &Enemy::enemyRadius);
        s.Field("poolType", &Enemy::poolType);
    }

    float EnemyRadius() const { return enemyRadius; }
    Brindle::PoolManager::Pools::Types EnemyPoolType() const { return poolType; }
    DomeArea* GetDomeArea() const { return _domeArea.get(); }
    Player* GetPlayer() const { return _player.get(); }
    EnemyNest* Nest() const { return _enemyNest.get(); }

    void Initialize(EnemyNest* enemyNest, DomeArea* domeArea, Player* player);
    // Resets every part, then hands the object back to the pool of its kind.
    void ResetAndDespawn() override;

private:
    void GatherComponents();

    engine::Ref<EnemyNest> _enemyNest;
    engine::Ref<DomeArea> _domeArea;
    engine::Ref<Player> _player;
    std::vector<IInitializable*> _initializableComponents;
    std::vector<IResetable*> _resetableComponents;
};

// Marks where a nest lets its enemies out.
class EnemySpawnPoint : public engine::Component {
public:
    static void Describe(engine::Settings<EnemySpawnPoint>&) {}
};

// Lets enemies of its kinds out of its spawn points on a timer, up to a count, once it has grown in.
class EnemyNest : public engine::Component {
public:
    float enemySpawnFrequency = 30.0f;
    int maxEnemyCount = 0;
    std::vector<Brindle::PoolManager::Pools::Types> enemyPoolTypes;
    engine::Ref<DomeArea> domeArea;

    static void Describe(engine::Settings<EnemyNest>& s) {
        s.Field("enemySpawnFrequency", &EnemyNest::enemySpawnFrequency);
        s.Field("maxEnemyCount", &EnemyNest::maxEnemyCount);
        s.Field("enemyPoolTypes", &EnemyNest::enemyPoolTypes);
        s.Field("domeArea", &EnemyNest::domeArea);
    }

    bool IsNestActive() const { return _isNestActive; }
    float SpawnTimer() const { return _spawnTimer; }
    const std::vector<engine::Ref<Enemy>>& SpawnedEnemies() const { return _spawnedEnemies; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool CanCountTime() const;
    void SpawnEnemy();
    void OnGrowCompleted();
    void OnEnemyDied(Enemy* enemy, EnemyDamageController* damageController);
    void OnLevelTransitionStarted();

    engine::Ref<GrowableObject> _growableObject;
    std::vector<engine::Ref<EnemySpawnPoint>> _enemySpawnPoints;
    bool _isNestActive = false;
    float _spawnTimer = 0.0f;
    bool _warnedNoSpawnPoints = false;
    std::vector<engine::Ref<Enemy>> _spawnedEnemies;
};

// What happens when an enemy dies, before it goes back to its pool.
class EnemyDeathBehaviour : public engine::Component {
public:
    virtual void Execute(Enemy* enemy) = 0;
};

// Drops pickups where the enemy fell and hands them to the pickup registry.
class SpawnResourceEnemyDB : public EnemyDeathBehaviour {
public:
    Brindle::PoolManager::Pools::Types resourcePoolType = Brindle::PoolManager::Pools::Types::None;
    int amountToSpawn = 0;
    // How far from the body the pickups land.
    float scatterRadius = 1.0f;

    static void Describe(engine::Settings<SpawnResourceEnemyDB>& s) {
        s.Field("resourcePoolType", &SpawnResourceEnemyDB::resourcePoolType);
        s.Field("amountToSpawn", &SpawnResourceEnemyDB::amountToSpawn);
        s.Field("scatterRadius", &SpawnResourceEnemyDB::scatterRadius);
    }

    void Execute(Enemy* enemy) override;
};

// An enemy's health: weapon hits lower it and show a bar; at zero the kill is reported, the death
// behaviours run, the death effect plays and the enemy goes back to its pool.
class EnemyDamageController : public engine::Component, public IDamagable, public IInitializable, public IResetable {
public:
    float maxHealth = 100.0f;
    Brindle::PoolManager::Pools::Types hitParticlePoolType = Brindle::PoolManager::Pools::Types::None;
    Brindle::PoolManager::Pools::Types deathParticlePoolType = Brindle::PoolManager::Pools::Types::None;
    engine::Ref<engine::Transform> deathParticleSpawnPoint;
    engine::Ref<EnemyHealthBarController> enemyHealthBarController;

    static void Describe(engine::Settings<EnemyDamageController>& s) {
        s.Field("maxHealth", &EnemyDamageController::maxHealth);
        s.Field("hitParticlePoolType", &EnemyDamageController::hitParticlePoolType);
        s.Field("deathParticlePoolType", &EnemyDamageController::deathParticlePoolType);
        s.Field("deathParticleSpawnPoint", &EnemyDamageController::deathParticleSpawnPoint);
        s.Field("enemyHealthBarController", &EnemyDamageController::enemyHealthBarController);
    }

    // Raised once per death, before the enemy goes back to its pool.
    engine::Event<Enemy*, EnemyDamageController*> EnemyDied;

    float Health() const override { return _currentHealth; }
    bool IsDead() const { return _isDead; }
    void GetDamage(float amount, engine::GameObject* source, engine::Vector3 hitDirection,
                   engine::Vector3 hitPosition) override;
    void Initialize() override;
    void ResetObject() override;

    void Awake() override;

private:
    void Die();

    engine::Ref<Enemy> _enemy;
    std::vector<engine::Ref<EnemyDeathBehaviour>> _enemyDeathBehaviours;
    float _currentHealth = 0.0f;
    bool _isDead = false;
    engine::Ref<engine::GameObject> _lastDamageSource;
    engine::Ref<engine::Collider> _collider;
};

// Sends back to their pools the enemies the bus reports dead.
class PlanetEnemyController : public engine::Component {
public:
    static void Describe(engine::Settings<PlanetEnemyController>&) {}

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnEnemyDied(engine::Ref<Enemy> enemy);
};
