/*
 * Builds the world the enemy tests run in: a nav planet, the player, a dome, a game manager and
 * pools of enemies and effect markers. MakeWorld makes the templates and the pools, SpawnEnemy
 * then takes enemies from them, and MakeNest hangs a nest under the dome area. Objects whose
 * components need settings are created inactive, so that nothing wakes up half configured. The
 * markers write to one static log, from which the tests count effects.
 */
#include "actors/enemies/testing/enemy_rig.h"

#include "engine/core/type_info.h"
#include "engine/physics/collider.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/testing/nav_planet.h"
#include "framework/statemachine/state_controller.h"
#include "world/dome/dome.h"
#include "world/dome/dome_area.h"
#include "world/flow/game_manager.h"

ENGINE_REGISTER_COMPONENT(enemy_testing::EffectLog);

namespace enemy_testing {

using Brindle::PoolManager::Pools;
using engine::GameObject;

std::vector<EffectLog::Entry>& EffectLog::Entries() {
    // One list for all markers, made on first use. Being static it outlives each test, which is
    // why the fixture empties it.
    static std::vector<Entry> entries;
    return entries;
}

int EffectLog::Count(const std::string& label) {
    int n = 0;
    for (const Entry& e : Entries()) n += e.label == label ? 1 : 0;
    return n;
}

// Runs each time a copy is switched on, so a pooled marker that is used again is counted again.
void EffectLog::OnEnable() { Entries().push_back({label, transform()->position(), transform()->rotation()}); }

namespace {
GameObject* Marker(const std::string& label) {
    // Stays inactive, so the template itself never gets into the log.
    GameObject* go = GameObject::Create(label, nullptr, false);
    go->AddComponent<EffectLog>()->label = label;
    return go;
}

// Assembles an inactive template, so that its components wake in the spawned copies with these
// settings already in place.
GameObject* EnemyTemplate(const EnemyKind& kind) {
    GameObject* go = GameObject::Create("Enemy " + Pools::GetTypeStr(kind.poolType), nullptr, false);
    go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<engine::NavMeshAgent>()->speed = 4.0f;
    auto* enemy = go->AddComponent<Enemy>();
    enemy->poolType = kind.poolType;
    enemy->enemyRadius = 0.5f;
    auto* damage = go->AddComponent<EnemyDamageController>();
    damage->maxHealth = kind.maxHealth;
    damage->hitParticlePoolType = Pools::Types::RockLaserHitParticle;
    damage->deathParticlePoolType = Pools::Types::EnemyDeadParticle;
    auto* movement = go->AddComponent<EnemyMovementController>();
    movement->wanderDistance = kind.wanderDistance;
    // A mask with one bit per layer: 1 << 9 is 512, so the movement checks see the walls of the
    // tests and nothing else.
    movement->movementCheckLayers = 1 << kWallLayer;
    // Sight before the machine, so each frame's choice sees this frame's distances.
    auto* fov = go->AddComponent<EnemyFieldOfView>();
    fov->detectRange = kind.detectRange;
    fov->attackRange = kind.attackRange;
    go->AddComponent<Brindle::StateMachine::StateController>();
    go->AddComponent<EnemyStateCreator>();
    auto* attack = go->AddComponent<EnemyAttackController>();
    auto* bite = go->AddComponent<SimpleMeleeHitWithoutWeapon>();
    bite->damage = kind.biteDamage;
    attack->enemyAttackBehaviour = bite;
    // With an amount of 0 the component is left out, and a death drops nothing.
    if (kind.dropAmount > 0) {
        auto* drop = go->AddComponent<SpawnResourceEnemyDB>();
        drop->resourcePoolType = Pools::Types::Money;
        drop->amountToSpawn = kind.dropAmount;
    }
    // The transmitter sits on a child, which is why Relay searches the children.
    GameObject::Create("Body", go->transform())->AddComponent<AnimatorEventTransmitter>();
    return go;
}
}  // namespace

EnemyTest::EnemyTest() { EffectLog::Entries().clear(); }
EnemyTest::~EnemyTest() { EffectLog::Entries().clear(); }

// Has to run before SpawnEnemy and MakeNest, which use the pools and the dome area set here. The
// player comes first, since the dome and the game manager are given references to it.
void EnemyTest::MakeWorld(const std::vector<EnemyKind>& kinds, engine::Vector3 playerAt,
                          const std::vector<std::pair<Pools::Types, GameObject*>>& extraPools) {
    engine::testing::MakeNavPlanet(30.0f);
    MakePlayer(playerAt);
    WaitForRestore();

    GameObject* areaObject = GameObject::Create("Dome Area", nullptr, false);
    area = areaObject->AddComponent<DomeArea>();
    GameObject* domeObject = GameObject::Create("Dome", areaObject->transform());
    dome = domeObject->AddComponent<Dome>();
    areaObject->SetActive(true);
    // The argument is the diameter: 40 gives the radius of 20 that the tests reckon with.
    dome->Initialize(40.0f);
    dome->SetPlayerTransform(player->transform());

    GameObject* managerObject = GameObject::Create("Game Manager", nullptr, false);
    manager = managerObject->AddComponent<GameManager>();
    manager->player = root;
    // Switched on only after the player is set, so the manager never wakes without one.
    managerObject->SetActive(true);

    hitEffect = Marker("hit");
    deathEffect = Marker("death");
    pickup = Marker("pickup");
    std::vector<std::pair<Pools::Types, GameObject*>> entries = {{Pools::Types::RockLaserHitParticle, hitEffect},
                                                                 {Pools::Types::EnemyDeadParticle, deathEffect},
                                                                 {Pools::Types::Money, pickup}};
    for (const EnemyKind& kind : kinds) entries.emplace_back(kind.poolType, EnemyTemplate(kind));
    entries.insert(entries.end(), extraPools.begin(), extraPools.end());
    pools = combat::testing::MakePools(entries, 6);
}

Enemy* EnemyTest::SpawnEnemy(engine::Vector3 at, Pools::Types kind) {
    GameObject* go = pools->Spawn(kind, at, engine::Quaternion::identity());
    auto* enemy = go->GetComponent<Enemy>();
    // Put under the dome area before Initialize, so that the enemy starts in its final place in
    // the hierarchy. The null nest means no nest follows its death.
    go->transform()->SetParent(area->transform(), true);
    enemy->Initialize(nullptr, area, root);
    return enemy;
}

// Returned switched off, so a test can still add a growable or clear the kinds before the nest
// wakes.
EnemyNest* EnemyTest::MakeNest(float frequency, int maxCount, int spawnPoints) {
    GameObject* go = GameObject::Create("Nest", area->transform(), false);
    auto* nest = go->AddComponent<EnemyNest>();
    nest->enemySpawnFrequency = frequency;
    nest->maxEnemyCount = maxCount;
    nest->enemyPoolTypes = {Pools::Types::Enemy_Alien};
    nest->domeArea = area;
    for (int i = 0; i < spawnPoints; ++i) {
        GameObject* point = GameObject::Create("Spawn Point", go->transform());
        // Points stand in a row 2 apart: the first at x = -4, the second at x = -2, both at z =
        // -4.
        point->transform()->SetPosition({static_cast<float>(i) * 2.0f - 4.0f, 0.0f, -4.0f});
        point->AddComponent<EnemySpawnPoint>();
    }
    return nest;
}

std::string EnemyTest::StateOf(Enemy* enemy) const {
    auto* machine = enemy->GetComponent<Brindle::StateMachine::StateController>();
    // Without a machine or a current state this gives an empty string, so a comparison fails
    // instead of crashing.
    return machine && machine->CurrentState() ? machine->CurrentState()->StateID() : "";
}

}  // namespace enemy_testing
