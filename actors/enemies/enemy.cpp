/*
 * Takes enemies from the pool, lets them live and returns them. EnemyNest counts time, spawns an
 * enemy at one of its points, initializes it and listens for its death. EnemyDamageController
 * applies hits; the one that empties the health reports the kill, runs the death behaviours,
 * raises EnemyDied so the nest forgets the enemy, and despawns it last. A level transition returns
 * enemies without those death steps. Because objects are reused, each life must start from
 * Initialize, and the nest's listener must come off before an enemy goes back.
 */
#include "actors/enemies/enemy.h"

#include <algorithm>

#include "actors/combat/enemy_health_bar_controller.h"
#include "actors/player/player.h"
#include "economy/collectables/collectable.h"
#include "economy/collectables/collectables_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "framework/events/game_events.h"
#include "framework/pool/pool_manager.h"
#include "services/analytics/game_event_manager.h"
#include "services/haptics/game_vibration_manager.h"
#include "world/dome/dome_area.h"
#include "world/flow/game_manager.h"
#include "world/flow/level_manager.h"
#include "world/growables/growable_object.h"

ENGINE_REGISTER_COMPONENT(Enemy);
ENGINE_REGISTER_COMPONENT(EnemySpawnPoint);
ENGINE_REGISTER_COMPONENT(EnemyNest);
ENGINE_REGISTER_COMPONENT(SpawnResourceEnemyDB);
ENGINE_REGISTER_COMPONENT(EnemyDamageController);
ENGINE_REGISTER_COMPONENT(PlanetEnemyController);

using Brindle::PoolManager::PoolManager;
using Brindle::PoolManager::Pools;

namespace {
int CurrentLevelId() {
    auto* levels = LevelManager::Instance();
    return levels ? levels->CurrentLevelID() : 0;
}

// A look along `dir`; no turn for a zero direction.
engine::Quaternion LookAlong(engine::Vector3 dir) {
    // The limit applies to the squared length, so directions shorter than about 0.00001 count as
    // zero. Normalizing one of those would give no usable direction.
    if (dir.sqrMagnitude() < 1e-10f) return engine::Quaternion::identity();
    return engine::Quaternion::LookRotation(dir.normalized());
}

void SpawnEffect(Pools::Types type, engine::Vector3 at, engine::Quaternion rotation) {
    if (type == Pools::Types::None) return;
    if (auto* pools = PoolManager::Instance()) pools->Spawn(type, at, rotation);
}
}  // namespace

// ---- Enemy ----

void Enemy::GatherComponents() {
    // Gathered once and kept across pool lives, so parts added to the object after that are not
    // noticed.
    if (_initializableComponents.empty()) _initializableComponents = GetComponents<IInitializable>();
    if (_resetableComponents.empty()) _resetableComponents = GetComponents<IResetable>();
}

// The nest, area and player are stored before the parts are initialized, so a part can already
// read them. The player is null when there is no game manager.
void Enemy::Initialize(EnemyNest* enemyNest, DomeArea* domeArea, Player* player) {
    GatherComponents();
    _enemyNest = enemyNest;
    _domeArea = domeArea;
    _player = player;
    for (IInitializable* part : _initializableComponents) part->Initialize();
}

void Enemy::ResetAndDespawn() {
    GatherComponents();
    // Parts are reset before the object goes back, so the pool holds it ready for its next life.
    // Without a pool manager it is merely switched off.
    for (IResetable* part : _resetableComponents) part->ResetObject();
    if (auto* pools = PoolManager::Instance())
        pools->Despawn(poolType, gameObject());
    else
        gameObject()->SetActive(false);
}

// ---- EnemyNest ----

void EnemyNest::Awake() {
    _growableObject = GetComponent<GrowableObject>();
    _enemySpawnPoints.clear();
    for (EnemySpawnPoint* point : GetComponentsInChildren<EnemySpawnPoint>(true)) _enemySpawnPoints.emplace_back(point);
    // A nest that does not grow works at once. One with a growable waits for GrowCompleted, which
    // OnEnable subscribes to using the reference found here.
    if (!_growableObject) _isNestActive = true;
    // A nest placed inside an area's template names no area: it serves the one it stands in.
    if (!domeArea) domeArea = GetComponentInParent<DomeArea>(true);
}

void EnemyNest::OnEnable() {
    Brindle::EventManager::Get<LevelTransitionStarted>().AddListener(this, &EnemyNest::OnLevelTransitionStarted);
    if (auto* growable = _growableObject.get()) growable->GrowCompleted.Add(this, &EnemyNest::OnGrowCompleted);
}

void EnemyNest::OnDisable() {
    Brindle::EventManager::Get<LevelTransitionStarted>().RemoveListener(this, &EnemyNest::OnLevelTransitionStarted);
    if (auto* growable = _growableObject.get()) growable->GrowCompleted.Remove(this, &EnemyNest::OnGrowCompleted);
}

void EnemyNest::OnGrowCompleted() { _isNestActive = true; }

// Besides pacing the nest, these checks are what SpawnEnemy relies on: both lists are non-empty
// and the area exists. While one of them fails the timer keeps its value and goes on from there
// later.
bool EnemyNest::CanCountTime() const {
    if (!_isNestActive) return false;
    if (static_cast<int>(_spawnedEnemies.size()) >= maxEnemyCount) return false;
    if (enemyPoolTypes.empty()) return false;
    DomeArea* area = domeArea.get();
    if (!area || !area->gameObject()->activeInHierarchy()) return false;
    // Nowhere to let an enemy out: the timer waits, as for a nest without kinds.
    return !_enemySpawnPoints.empty();
}

void EnemyNest::Update() {
    // Checked ahead of CanCountTime, which silently refuses such a nest, and said once rather than
    // every frame.
    if (_isNestActive && enemyPoolTypes.size() && _enemySpawnPoints.empty() && !_warnedNoSpawnPoints) {
        _warnedNoSpawnPoints = true;
        engine::Log::Warning("Enemy nest '{}' has no spawn points: it spawns nothing", name());
    }
    if (!CanCountTime()) return;
    _spawnTimer += engine::Time::deltaTime();
    if (_spawnTimer >= enemySpawnFrequency) {
        // Restarted before the attempt, so a failed spawn waits a full interval instead of trying
        // again on the next frame.
        _spawnTimer = 0.0f;
        SpawnEnemy();
    }
}

void EnemyNest::SpawnEnemy() {
    auto* pools = PoolManager::Instance();
    if (!pools) return;
    // The upper bound has to be exclusive: three kinds give index 0, 1 or 2.
    const Pools::Types kind =
        enemyPoolTypes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(enemyPoolTypes.size())))];
    EnemySpawnPoint* point = _enemySpawnPoints[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(_enemySpawnPoints.size())))].get();
    // A point destroyed since Awake still has its entry in the list, so picking it ends this
    // attempt.
    if (!point) return;
    engine::GameObject* go =
        pools->Spawn(kind, point->transform()->position(), point->transform()->localRotation());
    if (!go) return;
    auto* enemy = go->GetComponent<Enemy>();
    if (!enemy) {
        engine::Log::Error("Pooled object '{}' of kind {} has no Enemy at its root", go->name(),
                           Pools::GetTypeStr(kind));
        // Handed back under the same kind it was drawn from, so the object is not left lying in
        // the scene.
        pools->Despawn(kind, go);
        return;
    }
    go->transform()->SetParent(domeArea->transform(), true);
    auto* manager = GameManager::Instance();
    enemy->Initialize(this, domeArea.get(), manager ? manager->GetPlayer() : nullptr);
    // Paired with a removal in both OnEnemyDied and OnLevelTransitionStarted. A listener left on a
    // pooled enemy would call the nest twice for a death in its next life.
    if (auto* damage = go->GetComponent<EnemyDamageController>()) damage->EnemyDied.Add(this, &EnemyNest::OnEnemyDied);
    _spawnedEnemies.emplace_back(enemy);
}

void EnemyNest::OnEnemyDied(Enemy* enemy, EnemyDamageController* damageController) {
    if (damageController) damageController->EnemyDied.Remove(this, &EnemyNest::OnEnemyDied);
    // Also sweeps out entries whose enemy is gone, since they would count against maxEnemyCount.
    std::erase_if(_spawnedEnemies, [enemy](const engine::Ref<Enemy>& e) { return !e || e.get() == enemy; });
}

void EnemyNest::OnLevelTransitionStarted() {
    // The living enemies go back reset and unwired: no kill is reported and nothing drops.
    std::vector<engine::Ref<Enemy>> enemies;
    // Empties the member first, so the loop works on a local list that calls made during
    // despawning cannot change.
    enemies.swap(_spawnedEnemies);
    for (const engine::Ref<Enemy>& ref : enemies) {
        Enemy* enemy = ref.get();
        if (!enemy) continue;
        if (auto* damage = enemy->GetComponent<EnemyDamageController>())
            damage->EnemyDied.Remove(this, &EnemyNest::OnEnemyDied);
        // An inactive enemy is passed over, so it is not returned a second time.
        if (enemy->gameObject()->activeSelf()) enemy->ResetAndDespawn();
    }
}

// ---- SpawnResourceEnemyDB ----

void SpawnResourceEnemyDB::Execute(Enemy* enemy) {
    auto* pools = PoolManager::Instance();
    if (!pools || !enemy || resourcePoolType == Pools::Types::None) return;
    const engine::Vector3 at = enemy->transform()->position();
    for (int i = 0; i < amountToSpawn; ++i) {
        // The flat offset's y becomes world z, which keeps the drops at the enemy's height. With a
        // radius of 2, (0.5, -0.2) lands at (1, 0, -0.4) from it.
        const engine::Vector2 offset = engine::Random::insideUnitCircle() * scatterRadius;
        engine::GameObject* go = pools->Spawn(resourcePoolType, at + engine::Vector3(offset.x, 0.0f, offset.y),
                                              engine::Quaternion::identity());
        // A refused spawn ends the whole drop; pieces already out stay.
        if (!go) return;
        auto* collectable = go->GetComponent<Collectable>();
        if (collectable && CollectablesController::Instance())
            CollectablesController::Instance()->AddCollectable(collectable);
    }
}

// ---- EnemyDamageController ----

void EnemyDamageController::Awake() {
    _enemy = GetComponent<Enemy>();
    _collider = GetComponent<engine::Collider>();
    _enemyDeathBehaviours.clear();
    for (EnemyDeathBehaviour* behaviour : GetComponents<EnemyDeathBehaviour>()) _enemyDeathBehaviours.emplace_back(behaviour);
}

// Starts a new life: a pooled enemy comes back with the dead flag and empty health of its last
// one.
void EnemyDamageController::Initialize() {
    _isDead = false;
    _currentHealth = maxHealth;
    if (auto* bar = enemyHealthBarController.get()) bar->InitializeHealthBar();
}

// Switches the collider back on after Die and forgets the last attacker. The dead flag stays until
// Initialize, so hits in between cost no health.
void EnemyDamageController::ResetObject() {
    _lastDamageSource = nullptr;
    if (auto* collider = _collider.get()) collider->SetEnabled(true);
}

void EnemyDamageController::GetDamage(float amount, engine::GameObject* source, engine::Vector3 hitDirection,
                                      engine::Vector3 hitPosition) {
    _lastDamageSource = source;
    // Comes before the dead check, so a hit on a dying enemy still shows. The effect faces back
    // along the hit: one travelling (0, 0, 1) looks along (0, 0, -1).
    SpawnEffect(hitParticlePoolType, hitPosition, LookAlong(-hitDirection));
    if (_isDead) return;
    // Clamped so the bar never receives a negative value: 20 health less 50 damage gives 0, not
    // -30.
    _currentHealth = std::clamp(_currentHealth - amount, 0.0f, maxHealth);
    if (auto* bar = enemyHealthBarController.get()) bar->UpdateHealthBar(_currentHealth, maxHealth);
    GameVibrationManager::Instance()->Vibrate(VibrationType::SoftImpact);
    if (_currentHealth <= 0.0f) Die();
}

void EnemyDamageController::Die() {
    Enemy* enemy = _enemy.get();
    const Pools::Types kind = enemy ? enemy->EnemyPoolType() : Pools::Types::None;
    if (auto* analytics = GameEventManager::Instance()) analytics->EnemyKilled(CurrentLevelId(), kind);
    Brindle::EventManager::Get<EnemyKilled>().Execute(kind);
    // Set before the death behaviours run, so damage they cause to this enemy cannot start a
    // second death.
    _isDead = true;
    if (auto* collider = _collider.get()) collider->SetEnabled(false);
    for (const engine::Ref<EnemyDeathBehaviour>& behaviour : _enemyDeathBehaviours)
        if (behaviour) behaviour->Execute(enemy);
    if (deathParticlePoolType != Pools::Types::None) {
        engine::Transform* point = deathParticleSpawnPoint ? deathParticleSpawnPoint.get() : transform();
        // Points from the last attacker to the enemy, so an attacker at (0, 0, 0) and an enemy at
        // (0, 0, 5) give a burst along +z. With no attacker left it goes out behind the enemy.
        const engine::Vector3 facing = _lastDamageSource
                                           ? (transform()->position() - _lastDamageSource->transform()->position())
                                           : -transform()->forward();
        SpawnEffect(deathParticlePoolType, point->position(), LookAlong(facing));
    }
    // Raised while the enemy is still out of the pool, so the nest can unsubscribe and free its
    // place. Despawning comes last because it resets what the steps above read.
    EnemyDied.Raise(enemy, this);
    if (enemy) enemy->ResetAndDespawn();
}

// ---- PlanetEnemyController ----

void PlanetEnemyController::OnEnable() {
    // The leading :: picks the global event type, not the member of the same name on
    // EnemyDamageController that nests listen to.
    Brindle::EventManager::Get<::EnemyDied>().AddListener(this, &PlanetEnemyController::OnEnemyDied);
}

void PlanetEnemyController::OnDisable() {
    Brindle::EventManager::Get<::EnemyDied>().RemoveListener(this, &PlanetEnemyController::OnEnemyDied);
}

void PlanetEnemyController::OnEnemyDied(engine::Ref<Enemy> enemy) {
    // The reference may be empty, and an enemy that is already inactive is left alone so it does
    // not go back twice.
    if (Enemy* e = enemy.get(); e && e->gameObject()->activeSelf()) e->ResetAndDespawn();
}
