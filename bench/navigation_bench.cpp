// Navigation on a planet 120 m across: building its nav mesh from the ground and 60 static obstacles
// (it should take well under 50 ms), and one frame of navigation for 100 walking agents (carving,
// steering with avoidance, arrival, transform writes) beside a plain loop that moves 100 points
// straight at their targets.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/engine.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_ground.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_mesh_static_obstacle.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_system.h"
#include "bench/ratio_reporter.h"

namespace {

using namespace engine;

// MakePlanet builds one repeatable disc with rocks, and three benchmarks use it: one rebuilds its
// whole mesh, one toggles a carving house on it, and one walks agents over it. The last two call
// the navigation system's AfterLateUpdate directly, so the rest of a frame stays out of their
// times. BM_PlainMoveStraight needs no engine and gives the agents' frame its baseline. Random
// placement comes from Lcg, whose fixed start makes each run draw the same numbers.
constexpr float kPlanetRadius = 60.0f;
constexpr int kObstacles = 60;
constexpr int kAgents = 100;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpeed = 3.5f;

// A fixed sequence, so every run measures the same planet.
struct Lcg {
    unsigned int s = 12345u;
    float Next() {
        // Unsigned arithmetic wraps at 2^32, which the generator relies on.
        s = s * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at
        // least 0 and always below 1. From the start value 12345, s becomes 87628868, the shift
        // gives 342300, and the result is about 0.0204.
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

Vector3 PointOnPlanet(Lcg& r, float within) {
    const float a = r.Range(0.0f, 2.0f * Mathf::PI);
    // The square root spreads points evenly over the disc's area: a draw of 0.25 gives half the
    // radius, and that inner circle holds a quarter of the area. Without it points would crowd the
    // centre.
    const float d = within * std::sqrt(r.Next());
    return {d * std::cos(a), 0.0f, d * std::sin(a)};
}

NavMeshSurface* MakePlanet() {
    Lcg r;
    GameObject* planet = GameObject::Create("planet", nullptr, false);
    auto* surface = planet->AddComponent<NavMeshSurface>();
    auto* ground = planet->AddComponent<NavMeshGround>();
    ground->shape = NavMeshGroundShape::Disc;
    ground->radius = kPlanetRadius;
    ground->segments = 64;
    for (int i = 0; i < kObstacles; ++i) {
        GameObject* rock = GameObject::Create("rock", planet->transform());
        // Braces evaluate the three draws from left to right, so the sizes do not depend on the
        // compiler's argument order.
        const Vector3 size{r.Range(2.0f, 6.0f), r.Range(1.0f, 4.0f), r.Range(2.0f, 6.0f)};
        const Vector3 at = PointOnPlanet(r, kPlanetRadius - 5.0f);
        // Half the height lifts the rock so that its base rests at y = 0; a rock 3 high is centred
        // at 1.5.
        rock->transform()->SetPosition({at.x, size.y * 0.5f, at.z});
        rock->transform()->SetEulerAngles({0.0f, r.Range(0.0f, 90.0f), 0.0f});
        rock->AddComponent<NavMeshStaticObstacle>()->size = size;
    }
    // The planet is activated only after its ground settings and all rocks are in place.
    planet->SetActive(true);
    return surface;
}

void BM_BuildPlanetNavMesh(benchmark::State& state) {
    Engine e;
    NavMeshSurface* surface = MakePlanet();
    for (auto _ : state) {
        if (!surface->BuildNavMesh()) state.SkipWithError("build failed");
        benchmark::DoNotOptimize(surface->navMesh());
    }
    state.counters["tiles"] = static_cast<double>(surface->navMesh()->tileCount());
}
BENCHMARK(BM_BuildPlanetNavMesh)->Unit(benchmark::kMillisecond);

// A 6 x 6 house switching its carving on or off: the tiles under it rebuilt, once per iteration.
void BM_CarveHouse(benchmark::State& state) {
    Engine e;
    MakePlanet();
    GameObject* go = GameObject::Create("house");
    go->transform()->SetPosition({5.0f, 1.5f, 5.0f});
    auto* house = go->AddComponent<NavMeshObstacle>();
    house->size = {6.0f, 3.0f, 6.0f};
    e.Step(kDt);
    NavigationSystem& nav = e.System<NavigationSystem>();
    for (auto _ : state) {
        // Iterations alternate between carving and clearing, so the reported time is an average of
        // the two.
        house->carving = !house->carving;
        nav.AfterLateUpdate();
    }
}
BENCHMARK(BM_CarveHouse)->Unit(benchmark::kMicrosecond);

// The baseline: points that know nothing of obstacles or of each other.
void BM_PlainMoveStraight(benchmark::State& state) {
    Lcg r;
    std::vector<Vector3> pos(kAgents), target(kAgents);
    for (int i = 0; i < kAgents; ++i) {
        pos[i] = PointOnPlanet(r, kPlanetRadius - 2.0f);
        target[i] = PointOnPlanet(r, kPlanetRadius - 2.0f);
    }
    for (auto _ : state) {
        for (int i = 0; i < kAgents; ++i) {
            // One frame moves a point at most 3.5 / 60, about 0.058. The comparison below depends
            // on the last move ending on the target instead of passing it.
            pos[i] = Vector3::MoveTowards(pos[i], target[i], kSpeed * kDt);
            if (pos[i] == target[i]) target[i] = PointOnPlanet(r, kPlanetRadius - 2.0f);
        }
        benchmark::DoNotOptimize(pos.data());
    }
}
BENCHMARK(BM_PlainMoveStraight);

void BM_NavigationFrame100Agents(benchmark::State& state) {
    Engine e;
    MakePlanet();
    // A fresh generator repeats the sequence MakePlanet started with; the two do not share state.
    Lcg r;
    // Draws points until one lies within 1 of the nav mesh, so starts and destinations can be
    // reached by sampling. The loop has no other exit, so the planet must be built first.
    auto somewhere = [&r] {
        for (;;) {
            if (auto p = NavMesh::SamplePosition(PointOnPlanet(r, kPlanetRadius - 2.0f), 1.0f)) return *p;
        }
    };
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        GameObject* go = GameObject::Create("walker", nullptr, false);
        go->transform()->SetPosition(somewhere());
        agents.push_back(go->AddComponent<NavMeshAgent>());
        go->SetActive(true);
        agents.back()->SetDestination(somewhere());
    }
    e.Step(kDt);
    NavigationSystem& nav = e.System<NavigationSystem>();
    int frame = 0;
    for (auto _ : state) {
        nav.AfterLateUpdate();
        if (++frame % 60 == 0) {
            // Keep everyone walking: arrivals get somewhere new to go.
            state.PauseTiming();
            // An agent whose path is still pending is skipped before its remaining distance is
            // read.
            for (NavMeshAgent* a : agents)
                if (!a->pathPending() && a->remainingDistance() <= 0.5f) a->SetDestination(somewhere());
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_NavigationFrame100Agents)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
        // Prints only for a positive time. A build of 25,000,000 ns shows as 25.0 ms and 0.50 of
        // the budget.
        if (const double build = r.Nanoseconds("BM_BuildPlanetNavMesh"); build > 0)
            std::printf("nav mesh build of a 120 m planet with %d obstacles: %.1f ms, %.2f of the 50 ms budget\n",
                        kObstacles, build / 1e6, build / 50e6);
        r.PrintRatio("navigation frame of " + std::to_string(kAgents) + " agents / plain straight moves",
                     "BM_NavigationFrame100Agents", "BM_PlainMoveStraight", 1);
    });
}
