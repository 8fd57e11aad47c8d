#pragma once

#include <string>
#include <vector>

#include "actors/combat/animator_event_transmitter.h"
#include "actors/enemies/enemy.h"
#include "actors/enemies/enemy_behaviour.h"
#include "actors/player/testing/player_rig.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/rigidbody.h"
#include "framework/pool/pool_manager.h"
#include "services/testing/tessera_recorder.h"
#include "actors/combat/testing/combat_fixture.h"

class DomeArea;
class GameManager;

namespace enemy_testing {

inline constexpr int kWallLayer = 9;

// What an enemy kind is made of in these tests.
struct EnemyKind {
    Brindle::PoolManager::Pools::Types poolType = Brindle::PoolManager::Pools::Types::Enemy_Alien;
    float maxHealth = 100.0f;
    float detectRange = 6.0f;
    float attackRange = 2.0f;
    float biteDamage = 15.0f;
    float wanderDistance = 4.0f;
    int dropAmount = 0;
};

// The player of the player tests on a flat nav planet of radius 30, inside a dome area whose dome
// (radius 20, centred at the origin) knows the player, with a game manager pointing at the player, a
// pickup pool (Money) and the pools of the enemy kinds asked for. Hit effects (RockLaserHitParticle)
// and death effects (EnemyDeadParticle) are pooled markers whose spawns the SpawnLog writes down.
class EnemyTest : public player_testing::PlayerTest {
protected:
    EnemyTest();
    ~EnemyTest() override;

    // Makes the world; call once the kinds are known.
    // `extraPools` adds pools of templates made elsewhere (the game's content).
    void MakeWorld(const std::vector<EnemyKind>& kinds = {EnemyKind{}}, engine::Vector3 playerAt = {0, 0, 15},
                   const std::vector<std::pair<Brindle::PoolManager::Pools::Types, engine::GameObject*>>& extraPools = {});
    // An enemy taken from its pool at `at` facing +z and started in the dome area without a nest.
    Enemy* SpawnEnemy(engine::Vector3 at, Brindle::PoolManager::Pools::Types kind =
                                              Brindle::PoolManager::Pools::Types::Enemy_Alien);
    // A nest in the dome area with `spawnPoints` markers, not yet awake until `Activate`.
    EnemyNest* MakeNest(float frequency, int maxCount, int spawnPoints = 1);

    std::string StateOf(Enemy* enemy) const;
    static EnemyDamageController* Health(Enemy* e) { return e->GetComponent<EnemyDamageController>(); }
    static EnemyMovementController* Movement(Enemy* e) { return e->GetComponent<EnemyMovementController>(); }
    static AnimatorEventTransmitter* Relay(Enemy* e) { return e->GetComponentInChildren<AnimatorEventTransmitter>(true); }
    static engine::Rigidbody* Body(Enemy* e) { return e->GetComponent<engine::Rigidbody>(); }

    services::testing::TesseraRecorder analytics;
    DomeArea* area = nullptr;
    Dome* dome = nullptr;
    GameManager* manager = nullptr;
    Brindle::PoolManager::PoolManager* pools = nullptr;
    engine::GameObject* hitEffect = nullptr;
    engine::GameObject* deathEffect = nullptr;
    engine::GameObject* pickup = nullptr;
};

}  // namespace enemy_testing

namespace enemy_testing {

// On a pooled marker: every copy taken out writes down its label, place and turn.
class EffectLog : public engine::Component {
public:
    struct Entry {
        std::string label;
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::string label;
    static void Describe(engine::Settings<EffectLog>& s) { s.Field("label", &EffectLog::label); }
    static std::vector<Entry>& Entries();
    static int Count(const std::string& label);
    void OnEnable() override;
};

}  // namespace enemy_testing
