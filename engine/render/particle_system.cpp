/*
 * Simulates particle effects on the CPU, from emission to death. Enabling a component registers it
 * with ParticleSimulation, which steps it after the late updates with either the scaled or the
 * unscaled frame time. Each step first ages and moves the live particles, then turns the stretch
 * of emission time covered by the frame into a count of burst and rate particles, and finally
 * spawns that many within the cap. Playing and stopping only switch emission and reset its clock,
 * so new particles appear at the next step and those already alive keep moving after a plain stop.
 */
#include "engine/render/particle_system.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem);

namespace {
// Keeps the cycle above zero. BurstsBetween divides by it and steps through loops by it, so a zero
// cycle would never reach the end of its loop.
constexpr float kMinDuration = 0.05f;
constexpr float kGravity = 9.81f;
}  // namespace

void ParticleSystem::Describe(Settings<ParticleSystem>& s) {
    s.Inherit<Renderer>();
    s.Field("duration", &ParticleSystem::duration);
    s.Field("looping", &ParticleSystem::looping);
    s.Field("startDelay", &ParticleSystem::startDelay);
    s.Field("startLifetime", &ParticleSystem::startLifetime);
    s.Field("startSpeed", &ParticleSystem::startSpeed);
    s.Field("startSize", &ParticleSystem::startSize);
    s.Field("startColor", &ParticleSystem::startColor);
    s.Field("gravityModifier", &ParticleSystem::gravityModifier);
    s.Field("simulationSpace", &ParticleSystem::simulationSpace);
    s.Field("playOnAwake", &ParticleSystem::playOnAwake);
    s.Field("maxParticles", &ParticleSystem::maxParticles);
    s.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    s.Field("emissionRate", &ParticleSystem::emissionRate);
    s.Field("bursts", &ParticleSystem::bursts);
    s.Field("shape", &ParticleSystem::shape);
    s.Field("shapeRadius", &ParticleSystem::shapeRadius);
    s.Field("shapeAngle", &ParticleSystem::shapeAngle);
    s.Field("fadeOut", &ParticleSystem::fadeOut);
    s.Field("randomSeed", &ParticleSystem::randomSeed);
}

// A nonzero randomSeed gives the same sequence of draws each time; 0 falls back to the instance
// ID.
void ParticleSystem::Awake() {
    // Effects draw from their own generator: the game's shared one must not see their draws.
    _random.InitState(randomSeed != 0 ? static_cast<int>(randomSeed) : GetInstanceID());
}

// Starts only this system. Children have their own OnEnable and their own playOnAwake.
void ParticleSystem::OnEnable() {
    Engine::Current().System<ParticleSimulation>().Add(this);
    if (playOnAwake) PlaySelf();
}

// The simulation is looked up with a null check, so disabling also works when that system is not
// there.
void ParticleSystem::OnDisable() {
    if (auto* sim = Engine::Current().FindSystem<ParticleSimulation>()) sim->Remove(this);
    StopSelf(ParticleStopBehavior::StopEmittingAndClear);
}

// The search result has to contain this system too, because Play, Stop and Clear make no separate
// call for it.
std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) s->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* s : Family(withChildren)) s->StopSelf(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) s->_particles.clear();
}

void ParticleSystem::PlaySelf() {
    // Playing a system that is already emitting changes nothing, so repeated calls do not restart
    // the cycle. After a stop, emission begins again from zero, start delay included, and
    // particles still alive are kept.
    if (_emitting) return;
    _emitting = true;
    _elapsed = 0.0;
    _rateCarry = 0.0;
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    _emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) _particles.clear();
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    // The lifetime check avoids dividing by zero. With fading, a particle aged 1 s of a 5 s life
    // has 0.8 of its starting alpha.
    if (!fadeOut || p.lifetime <= 0.0f) return p.color;
    return p.color.WithAlpha(p.color.a * Mathf::Clamp01(1.0f - p.age / p.lifetime));
}

// Because the start counts and the end does not, a burst on a frame boundary fires once, in the
// later frame. A one-shot has no later frame after its last, which is why includeEnd lets that one
// count its end.
int ParticleSystem::BurstsBetween(double from, double to, bool includeEnd) const {
    // Burst moments in [from, to) of the time since emission began (to included at a one-shot's end).
    const double cycle = Mathf::Max(duration, kMinDuration);
    int total = 0;
    for (const ParticleBurst& b : bursts) {
        const int cycles = Mathf::Max(b.cycles, 1);
        for (int k = 0; k < cycles; ++k) {
            // A burst at 0.5 with 3 cycles 0.25 apart gives the moments 0.5, 0.75 and 1.0. Moments
            // before 0 or past the cycle's end are dropped and do not spill into the next loop.
            const double at = b.time + static_cast<double>(k) * Mathf::Max(b.interval, 0.0f);
            if (at < 0.0f || at > cycle) continue;
            if (!looping) {
                if (at >= from && (at < to || (includeEnd && at <= to))) total += Mathf::Max(b.count, 0);
                continue;
            }
            if (at >= cycle) continue;  // a loop never stands at its own end
            // Begins at the loop containing from and goes on while moments fall before to, so a
            // long frame can cover several loops. With a 2 s cycle, a burst at 0 and a frame from
            // 1.99 to 2.01, loop 0 gives 0, which is too early, and loop 1 gives 2, which counts.
            for (double loop = std::floor(from / cycle); loop * cycle + at < to; loop += 1.0) {
                const double t = loop * cycle + at;
                if (t >= from) total += Mathf::Max(b.count, 0);
            }
        }
    }
    return total;
}

void ParticleSystem::Emit(int count) {
    // Room is negative when the cap was lowered below the live count, and then nothing is spawned.
    // Particles refused here are lost, not owed, since the caller has already taken them off its
    // carry.
    const int room = Mathf::Max(maxParticles, 0) - particleCount();
    count = Mathf::Min(count, room);
    if (count <= 0) return;
    Transform* t = transform();
    // The clamp stops short of 90 degrees, where the tangent grows without limit.
    const float tanAngle = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
    for (int i = 0; i < count; ++i) {
        Vector3 pos, dir = Vector3::up();
        switch (shape) {
            case ParticleShape::Point:
                dir = _random.OnUnitSphere();
                break;
            case ParticleShape::Sphere:
            case ParticleShape::Hemisphere: {
                pos = _random.InsideUnitSphere() * shapeRadius;
                dir = _random.OnUnitSphere();
                if (shape == ParticleShape::Hemisphere) {
                    // Folding the lower half upwards costs no extra draws, unlike drawing again
                    // until a point lands in the upper half.
                    pos.y = Mathf::Abs(pos.y);
                    dir.y = Mathf::Abs(dir.y);
                }
                break;
            }
            case ParticleShape::Cone: {
                const Vector2 c = _random.InsideUnitCircle();
                pos = Vector3(c.x, 0.0f, c.y) * shapeRadius;
                // The same disc point sets both place and tilt, so particles fan out: straight up
                // at the centre, the full shapeAngle at the rim. At 25 degrees the tangent is
                // about 0.466, so halfway out the tilt is about 13 degrees.
                dir = Vector3(c.x * tanAngle, 1.0f, c.y * tanAngle).normalized();
                break;
            }
        }
        Particle p;
        p.position = pos;
        p.velocity = dir * startSpeed;
        // World particles go through the transform once, at birth, and no longer follow the
        // object. Local ones stay in its space.
        if (simulationSpace == ParticleSimulationSpace::World) {
            p.position = t->TransformPoint(pos);
            p.velocity = t->TransformDirection(p.velocity);
        }
        p.color = startColor;
        p.size = startSize;
        p.lifetime = Mathf::Max(startLifetime, 0.0f);
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(dt > 0.0f)) return;
    // Age and move what is alive.
    Vector3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    // Gravity points down in the world, so for local particles it has to be turned into the
    // object's space.
    if (simulationSpace == ParticleSimulationSpace::Local) gravity = transform()->InverseTransformDirection(gravity);
    // Ageing comes before emission, so a new particle keeps age 0 and its spawn position until the
    // next step.
    std::erase_if(_particles, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    for (Particle& p : _particles) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    if (!_emitting) return;
    const double before = _elapsed - startDelay;
    // The clock has to advance before the delay check returns, or the delay would never run out.
    _elapsed += dt;
    const double after = _elapsed - startDelay;
    if (after <= 0.0) return;
    const double cycle = Mathf::Max(duration, kMinDuration);
    // In the frame that crosses the end of the delay, only the part after it counts.
    const double from = std::max(before, 0.0);
    // A hair of slack so that a cycle of frames that should add up exactly does.
    const bool finished = !looping && after >= cycle - 1e-6;
    // Cuts a one-shot's last frame at the cycle's end: 2 s at rate 10 gives 20 particles however
    // far the frame overshoots.
    const double to = looping ? after : std::min(after, cycle);

    int count = BurstsBetween(from, to, finished);
    // Fractions carry over between frames. Rate 10 at 60 frames per second adds about 0.167 a
    // frame, so one particle comes out every sixth frame; the slack below keeps a sum just short
    // of 1 from slipping a frame.
    _rateCarry += Mathf::Max(emissionRate, 0.0f) * std::max(to - from, 0.0);
    const double whole = std::floor(_rateCarry + 1e-6);
    _rateCarry -= whole;
    count += static_cast<int>(whole);
    Emit(count);
    // Cleared only after Emit, so the last frame's particles still come out.
    if (finished) _emitting = false;
}

void ParticleSimulation::AfterLateUpdate() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    _systems.ForEach([&](ParticleSystem& s) { s.Simulate(s.useUnscaledTime ? unscaled : scaled); });
}

}  // namespace engine
