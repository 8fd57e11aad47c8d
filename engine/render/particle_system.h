#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/enum_names.h"
#include "engine/core/random.h"
#include "engine/core/engine.h"
#include "engine/render/live_components.h"
#include "engine/render/renderer.h"

namespace engine {

enum class ParticleSimulationSpace { Local = 0, World = 1 };
// Where particles start: at the object, inside a sphere or upper half sphere, or on the base of a
// cone opening along the object's up axis.
enum class ParticleShape { Point = 0, Sphere = 1, Hemisphere = 2, Cone = 3 };
enum class ParticleStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleSimulationSpace, {engine::ParticleSimulationSpace::Local, "Local"},
                  {engine::ParticleSimulationSpace::World, "World"});
ENGINE_ENUM_NAMES(engine::ParticleShape, {engine::ParticleShape::Point, "Point"},
                  {engine::ParticleShape::Sphere, "Sphere"}, {engine::ParticleShape::Hemisphere, "Hemisphere"},
                  {engine::ParticleShape::Cone, "Cone"});
ENGINE_ENUM_NAMES(engine::ParticleStopBehavior,
                  {engine::ParticleStopBehavior::StopEmittingAndClear, "StopEmittingAndClear"},
                  {engine::ParticleStopBehavior::StopEmitting, "StopEmitting"});

namespace engine {

// `count` particles at `time` seconds into each cycle, repeated `cycles` times `interval` apart.
struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;

    static void Describe(Settings<ParticleBurst>& s) {
        s.Field("time", &ParticleBurst::time);
        s.Field("count", &ParticleBurst::count);
        s.Field("cycles", &ParticleBurst::cycles);
        s.Field("interval", &ParticleBurst::interval);
    }
};

// One live particle. Position and velocity are in the object's space for a Local system and in the
// world for a World one.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color;  // the start colour it was born with
    float size = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

// A simple particle effect: emits over time and in bursts for `duration` seconds (again and again
// when looping), each particle flying straight from the shape with gravity and fading out over its
// life. The engine simulates it each frame; the window draws `particles()`.
//
// Playing and stopping take the child systems along by default. Stopping lets live particles fade
// unless told to clear them; the system counts as playing until the last one is gone. A system that
// is deactivated stops and loses its particles; one that plays on awake starts again when activated.
class ParticleSystem : public Renderer {
public:
    float duration = 5.0f;  // seconds per cycle, at least 0.05
    bool looping = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool playOnAwake = true;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    float emissionRate = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.0f;
    float shapeAngle = 25.0f;  // cone half-angle in degrees
    bool fadeOut = true;       // alpha falls to 0 over each particle's life
    uint32_t randomSeed = 0;   // 0: a seed of its own per system

    static void Describe(Settings<ParticleSystem>& s);

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes live particles; emission goes on.
    void Clear(bool withChildren = true);

    // Emitting, or stopped with particles still fading.
    bool isPlaying() const { return _emitting || !_particles.empty(); }
    bool isEmitting() const { return _emitting; }
    bool isStopped() const { return !isPlaying(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds since the system last started playing, delay included.
    float time() const { return static_cast<float>(_elapsed); }
    const std::vector<Particle>& particles() const { return _particles; }
    // The colour a particle is drawn with now.
    Color ColorOf(const Particle& p) const;

    // One frame of simulation; the engine calls it with the frame time of the system's clock.
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<ParticleSystem*> Family(bool withChildren);
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    void Emit(int count);
    int BurstsBetween(double from, double to, bool includeEnd) const;

    std::vector<Particle> _particles;
    XorShiftRandom _random;
    // Double, so that a minute of 1/60 s frames still lands on whole cycles and whole particles.
    double _elapsed = 0.0;
    double _rateCarry = 0.0;
    bool _emitting = false;
};

// Steps every enabled particle system once per frame, after the late updates.
class ParticleSimulation : public EngineSystem {
public:
    int order() const override { return 200; }
    void AfterLateUpdate() override;
    void Add(ParticleSystem* s) { _systems.Add(s); }
    void Remove(ParticleSystem* s) { _systems.Remove(s); }

private:
    LiveComponents<ParticleSystem> _systems;
};

}  // namespace engine
