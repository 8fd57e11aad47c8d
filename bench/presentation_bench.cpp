// Per-frame costs of the presentation state a planet keeps.
//
// Fog: one frame of the fog's clears on a 256 x 256 grid over 200 x 200 units (the player, a few domes
// and 40 fixed points, radius 10 each), beside the plain way of testing every cell of the grid against
// every circle.
//
// Particles: one frame of 20 effects with 250 live particles each through the engine's step, beside a
// plain loop that ages and moves the same number of particles.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/fog_of_war.h"
#include "engine/render/particle_system.h"
#include "bench/ratio_reporter.h"

namespace {

constexpr int kCircles = 44;
constexpr float kRadius = 10.0f;

std::vector<engine::Vector3> Centres() {
    std::vector<engine::Vector3> out;
    for (int i = 0; i < kCircles; ++i)
        out.push_back({-90.0f + static_cast<float>((i * 37) % 180), 0.0f, -90.0f + static_cast<float>((i * 53) % 180)});
    return out;
}

void BM_PlainFogEveryCell(benchmark::State& state) {
    const std::vector<engine::Vector3> centres = Centres();
    std::vector<uint8_t> cells(256 * 256, 255);
    const float cell = 200.0f / 256.0f;
    for (auto _ : state) {
        for (const engine::Vector3& c : centres)
            for (int z = 0; z < 256; ++z)
                for (int x = 0; x < 256; ++x) {
                    const float dx = -100.0f + (x + 0.5f) * cell - c.x, dz = -100.0f + (z + 0.5f) * cell - c.z;
                    if (dx * dx + dz * dz <= kRadius * kRadius) cells[static_cast<size_t>(z * 256 + x)] = 0;
                }
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetItemsProcessed(state.iterations() * kCircles);
}
BENCHMARK(BM_PlainFogEveryCell);

void BM_FogClearCircles(benchmark::State& state) {
    engine::Engine e;
    auto* fog = engine::GameObject::Create("fog")->AddComponent<engine::FogOfWarVolume>();
    fog->area = engine::Rect(-100, -100, 200, 200);
    fog->resolution = {256, 256};
    const std::vector<engine::Vector3> centres = Centres();
    for (auto _ : state) {
        for (const engine::Vector3& c : centres) fog->ClearCircle(c, kRadius);
        benchmark::DoNotOptimize(fog->cells().data());
    }
    state.SetItemsProcessed(state.iterations() * kCircles);
}
BENCHMARK(BM_FogClearCircles);

constexpr int kSystems = 20;
constexpr int kPerSystem = 250;

void BM_PlainParticleLoop(benchmark::State& state) {
    std::vector<engine::Particle> particles(kSystems * kPerSystem);
    for (engine::Particle& p : particles) {
        p.velocity = {0.1f, 1.0f, 0.2f};
        p.lifetime = 1e9f;
    }
    const engine::Vector3 gravity(0, -9.81f, 0);
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        for (engine::Particle& p : particles) {
            p.age += dt;
            p.velocity += gravity * dt;
            p.position += p.velocity * dt;
        }
        benchmark::DoNotOptimize(particles.data());
    }
    state.SetItemsProcessed(state.iterations() * kSystems * kPerSystem);
}
BENCHMARK(BM_PlainParticleLoop);

void BM_ParticleSimulationStep(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < kSystems; ++i) {
        auto* ps = engine::GameObject::Create("fx", nullptr, false)->AddComponent<engine::ParticleSystem>();
        ps->emissionRate = 0.0f;
        ps->bursts = {engine::ParticleBurst{0.0f, kPerSystem, 1, 0.01f}};
        ps->startLifetime = 1e9f;
        ps->gravityModifier = 1.0f;
        ps->maxParticles = kPerSystem;
        ps->gameObject()->SetActive(true);
    }
    e.time().fixedDeltaTime = 1000.0f;  // no fixed steps: the simulation only
    e.Step(1.0f / 60.0f);
    for (auto _ : state) e.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kSystems * kPerSystem);
}
BENCHMARK(BM_ParticleSimulationStep);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("fog clear circles / plain every-cell test", "BM_FogClearCircles", "BM_PlainFogEveryCell", 3);
        r.PrintRatio("particle simulation step / plain particle loop", "BM_ParticleSimulationStep",
                     "BM_PlainParticleLoop");
    });
}
