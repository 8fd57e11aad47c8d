// One frame of a planet's dome area with its inhabitants beside the same frame without them:
// - 30 enemies wandering over the nav mesh (sight checks, wander probes, state machines) and 30 citizens
//   walking between random points with their stuck checks;
// - the planet's ground and nav mesh with the dome area alone.
#include <benchmark/benchmark.h>

#include <vector>

#include "actors/citizens/citizen.h"
#include "actors/citizens/citizen_movement_controller.h"
#include "actors/combat/animator_event_transmitter.h"
#include "actors/enemies/enemy.h"
#include "actors/enemies/enemy_behaviour.h"
#include "bench/disc_planet.h"
#include "bench/ratio_reporter.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "framework/statemachine/state_controller.h"
#include "world/dome/dome.h"
#include "world/dome/dome_area.h"

namespace {

using bench::PointOnPlanet;
using engine::GameObject;
using engine::Vector3;

// Both benchmarks time whole engine steps on the planet from MakePlanet, and main divides the
// inhabited frame by the empty one. MakeEnemy and MakeCitizen assemble each actor on an inactive
// object, activate it, and only then call Initialize with the shared dome area. Stroller drives
// the citizens by giving their movement controller a new target whenever the old one is used up.
// Both benchmarks run 120 untimed frames, two simulated seconds, before they measure.
constexpr int kEnemies = 30;
constexpr int kCitizens = 30;
constexpr float kRadius = 30.0f;
constexpr float kFrame = 1.0f / 60.0f;

DomeArea* MakePlanet() {
    bench::MakeDiscGround(kRadius);
    GameObject* areaObject = GameObject::Create("area", nullptr, false);
    auto* area = areaObject->AddComponent<DomeArea>();
    auto* dome = GameObject::Create("dome", areaObject->transform())->AddComponent<Dome>();
    areaObject->SetActive(true);
    // Passes 2 * 30 - 2 = 58, the ground's diameter of 60 less 2, once the area and its dome are
    // active.
    dome->Initialize(2.0f * kRadius - 2.0f);
    return area;
}

void MakeEnemy(DomeArea* area) {
    GameObject* go = GameObject::Create("enemy", nullptr, false);
    go->SetLayer(8);
    // Enemies are placed with a limit of 24, which leaves 6 to the rim, more than one wander
    // distance of 4.
    go->transform()->SetPosition(PointOnPlanet(kRadius - 6.0f));
    go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    // A kinematic body is not pushed by forces or contacts, so physics does not compete with the
    // agent for the enemy's position.
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<engine::NavMeshAgent>();
    auto* enemy = go->AddComponent<Enemy>();
    go->AddComponent<EnemyDamageController>();
    go->AddComponent<EnemyMovementController>()->wanderDistance = 4.0f;
    auto* fov = go->AddComponent<EnemyFieldOfView>();
    fov->detectRange = 6.0f;
    fov->attackRange = 2.0f;
    go->AddComponent<Brindle::StateMachine::StateController>();
    go->AddComponent<EnemyStateCreator>();
    auto* attack = go->AddComponent<EnemyAttackController>();
    // The behaviour is linked while the object is still inactive, so the attack controller already
    // has it on activation.
    attack->enemyAttackBehaviour = go->AddComponent<SimpleMeleeHitWithoutWeapon>();
    GameObject::Create("body", go->transform())->AddComponent<AnimatorEventTransmitter>();
    go->SetActive(true);
    enemy->Initialize(nullptr, area, nullptr);
}

// Walks to a new random point whenever it arrives or gets stuck.
class Stroller : public engine::Component {
public:
    void Update() override {
        auto* movement = GetComponent<CitizenMovementController>();
        // The stuck check runs before IsStuck is read below, so the decision can use this frame's
        // result.
        movement->CheckForStuck();
        // On the first update _target has not been chosen yet, so _started forces this branch
        // whatever the distance is. Later a new target is picked within 0.5 of the old one or when
        // stuck.
        if (Vector3::Distance(transform()->position(), _target) < 0.5f || movement->IsStuck() || !_started) {
            _started = true;
            movement->StopMovement();
            _target = PointOnPlanet(kRadius - 3.0f);
            movement->MoveToPositionWithNavMesh(_target);
        }
    }

private:
    Vector3 _target;
    bool _started = false;
};

void MakeCitizen(DomeArea* area) {
    GameObject* go = GameObject::Create("citizen", nullptr, false);
    go->transform()->SetPosition(PointOnPlanet(kRadius - 3.0f));
    auto* citizen = go->AddComponent<Citizen>();
    go->AddComponent<engine::NavMeshAgent>();
    go->AddComponent<CitizenMovementController>();
    go->AddComponent<Stroller>();
    go->SetActive(true);
    citizen->Initialize(area);
}

void BM_InhabitedFrame(benchmark::State& state) {
    engine::Engine e;
    // Seeded before anything is placed, so whatever draws from the engine's random numbers starts
    // from the same sequence on every call of this benchmark.
    engine::Random::InitState(7);
    DomeArea* area = MakePlanet();
    for (int i = 0; i < kEnemies; ++i) MakeEnemy(area);
    for (int i = 0; i < kCitizens; ++i) MakeCitizen(area);
    for (int i = 0; i < 120; ++i) e.Step(kFrame);  // everyone under way
    for (auto _ : state) e.Step(kFrame);
}
BENCHMARK(BM_InhabitedFrame)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine e;
    MakePlanet();
    // The same warm-up as in the inhabited benchmark, so both are measured at the same simulated
    // time.
    for (int i = 0; i < 120; ++i) e.Step(kFrame);
    for (auto _ : state) e.Step(kFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("dome area frame with 30 enemies and 30 citizens / the same frame empty", "BM_InhabitedFrame",
                     "BM_EmptyFrame", 2);
    });
}
