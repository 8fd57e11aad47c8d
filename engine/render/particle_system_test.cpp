/*
 * Drives particle systems frame by frame through the engine fixture and checks what is alive, what
 * is emitting and where particles go. Systems are set up without playing on awake, so each test
 * decides when emission starts. Play and Stop change the emitting flag at once, but particles
 * appear only when a frame is stepped, so the tests step before counting. Many expected values
 * follow from the helper's settings: a 2 s cycle, a 1 s lifetime and one burst at time 0.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using testing::EngineTest;

// A quiet system: no rate emission, one burst of `burst` at its start, long-lived particles.
ParticleSystem* MakeSystem(const std::string& name, Transform* parent = nullptr, int burst = 5) {
    // Created inactive and activated last, so that OnEnable sees playOnAwake already off.
    // Otherwise the default of true would start the system before the test does.
    GameObject* go = GameObject::Create(name, parent, false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->emissionRate = 0.0f;
    ps->bursts = {ParticleBurst{0.0f, burst, 1, 0.01f}};
    ps->startLifetime = 1.0f;
    ps->duration = 2.0f;
    go->SetActive(true);
    return ps;
}

class Particles : public EngineTest {
protected:
    // root > child > grandchild, each a system.
    void SetUp() override {
        // Parents come first, since each child needs its parent's transform.
        root = MakeSystem("root");
        child = MakeSystem("child", root->transform());
        grandchild = MakeSystem("grandchild", child->transform());
    }
    std::vector<bool> Emitting() const { return {root->isEmitting(), child->isEmitting(), grandchild->isEmitting()}; }
    std::vector<bool> Playing() const { return {root->isPlaying(), child->isPlaying(), grandchild->isPlaying()}; }
    std::vector<int> Counts() const {
        return {root->particleCount(), child->particleCount(), grandchild->particleCount()};
    }

    ParticleSystem* root = nullptr;
    ParticleSystem* child = nullptr;
    ParticleSystem* grandchild = nullptr;
};

// Each case acts on the tree, checks the emitting flags at once and counts particles one frame
// later.
TEST_F(Particles, PlayAndStopTakeTheChildrenAlongUnlessToldNot) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<bool> emitting;
        std::vector<int> counts;  // after one frame
    };
    const std::vector<Case> cases = {
        {"play with children starts the whole tree", [this] { root->Play(); }, {true, true, true}, {5, 5, 5}},
        {"play without children starts only itself", [this] { root->Play(false); }, {true, false, false},
         {5, 0, 0}},
        {"a child played with its children leaves its parent", [this] { child->Play(); },
         {false, true, true}, {0, 5, 5}},
        {"stop with children lets the particles fade",
         [this] {
             // The frame between Play and Stop lets the burst out. Without it there would be no
             // particles left to fade.
             root->Play();
             Step();
             root->Stop();
         },
         {false, false, false}, {5, 5, 5}},
        {"stop without children keeps the children emitting",
         [this] {
             // The children go on emitting but stay at 5: their only burst is at time 0 and does
             // not come round again until the 2 s cycle repeats.
             root->Play();
             Step();
             root->Stop(false);
         },
         {false, true, true}, {5, 5, 5}},
        {"stop and clear empties the tree at once",
         [this] {
             root->Play();
             Step();
             root->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
         },
         {false, false, false}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Each system is cleared on its own, so a case does not lean on the child handling it is
        // testing. The next Play resets the emission clock, which lets the burst at 0 fire again.
        for (ParticleSystem* s : {root, child, grandchild}) s->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
        c.act();
        EXPECT_EQ(Emitting(), c.emitting) << c.name;
        Step();
        EXPECT_EQ(Counts(), c.counts) << c.name;
    }
}

// Stopping ends emission but not playing, which lasts as long as particles live.
TEST_F(Particles, AStoppedSystemPlaysUntilItsLastParticleIsGone) {
    root->Play();
    Step();
    root->Stop();
    EXPECT_EQ(Playing(), std::vector<bool>({true, true, true})) << "live particles keep it playing";
    EXPECT_FALSE(root->isStopped());
    // The particles are about 0.9 s old after this, just inside their 1 s life. The further 0.2 s
    // takes them past it.
    RunSeconds(0.9f);
    EXPECT_TRUE(root->isPlaying());
    EXPECT_GT(root->particleCount(), 0);
    RunSeconds(0.2f);  // past the 1 s lifetime
    EXPECT_EQ(Playing(), std::vector<bool>({false, false, false}));
    EXPECT_TRUE(root->isStopped());
    EXPECT_EQ(Counts(), std::vector<int>({0, 0, 0}));
}

TEST_F(Particles, ParticlesFadeFromTheStartColourOverTheirLife) {
    root->startColor = Color(1.0f, 0.5f, 0.0f, 0.8f);
    root->Play(false);
    // Particles are born after the ageing part of the step, so they have age 0 here and the stored
    // colour is the full start colour.
    Step(1, 0.02f);
    ASSERT_EQ(root->particleCount(), 5);
    EXPECT_EQ(root->particles()[0].color, Color(1.0f, 0.5f, 0.0f, 0.8f));
    Step(25, 0.02f);  // born at the first step, 0.5 s into a 1 s life now: half the alpha
    const Color now = root->ColorOf(root->particles()[0]);
    // 0.8 x (1 - 0.5 / 1) = 0.4.
    EXPECT_NEAR(now.a, 0.4f, 1e-4f);
    EXPECT_EQ(now.r, 1.0f);
    // Fading is worked out when ColorOf is asked and the stored colour is never dimmed, so
    // switching it off brings the full 0.8 back at once.
    root->fadeOut = false;
    EXPECT_EQ(root->ColorOf(root->particles()[0]).a, 0.8f);
}

TEST_F(Particles, EmissionFollowsRateBurstsDurationAndLoop) {
    struct Case {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        bool looping;
        float seconds;
        int expected;  // particles emitted in all (lifetime outlives the run)
        bool emittingAfter;
    };
    // The cycle is 2 s throughout. A one-shot at rate 10 therefore stops at 20 although 3 s are
    // run, and a looping burst of 4 fires at 0, 2 and 4 s within 4.5 s, making 12. Three repeats
    // of 2 make 6, and rate 1000 runs into the cap of 50.
    const std::vector<Case> cases = {
        {"rate 10 for 1 s of a 2 s cycle", 10.0f, {}, true, 1.0f, 10, true},
        {"a one-shot stops emitting at its end", 10.0f, {}, false, 3.0f, 20, false},
        {"a looping burst fires each cycle", 0.0f, {{0.0f, 4, 1, 0.01f}}, true, 4.5f, 12, true},
        {"burst cycles repeat inside one cycle", 0.0f, {{0.5f, 2, 3, 0.25f}}, false, 2.0f, 6, false},
        {"a one-shot's burst at its very end still fires", 0.0f, {{2.0f, 3, 1, 0.01f}}, false, 2.5f, 3, false},
        {"max particles caps the count", 1000.0f, {}, true, 1.0f, 50, true},
    };
    for (const Case& c : cases) {
        // A fresh system per case starts with no particles and no carried fraction. The burst of 0
        // is only a filler, replaced on the next line.
        ParticleSystem* ps = MakeSystem(c.name, nullptr, 0);
        ps->bursts = c.bursts;
        ps->emissionRate = c.rate;
        ps->looping = c.looping;
        ps->startLifetime = 100.0f;
        ps->maxParticles = 50;
        ps->Play();
        RunSeconds(c.seconds);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.name;
        // The case that runs exactly 2 s expects emission to have ended, so it needs the small
        // slack in Simulate if the frame times add up to slightly less than 2.
        EXPECT_EQ(ps->isEmitting(), c.emittingAfter) << c.name;
        Destroy(ps->gameObject());
    }
}

// Burst times count from the end of the delay: a burst at 0 with a 0.5 s delay is still held at
// 0.45 s and is out by 0.55 s. The system counts as playing meanwhile, because it is already set
// to emit.
TEST_F(Particles, StartDelayHoldsEmissionBack) {
    root->startDelay = 0.5f;
    root->bursts = {ParticleBurst{0.0f, 3, 1, 0.01f}};
    root->Play(false);
    RunSeconds(0.45f);
    EXPECT_EQ(root->particleCount(), 0);
    EXPECT_TRUE(root->isPlaying());
    RunSeconds(0.1f);
    EXPECT_EQ(root->particleCount(), 3);
}

// Deactivation goes through OnDisable, which clears. Activation goes through OnEnable, which
// restarts the clock, so the burst at 0 comes round again.
TEST_F(Particles, DeactivationClearsAndPlayOnAwakeStartsAgain) {
    root->playOnAwake = true;
    root->Play(false);
    Step();
    ASSERT_EQ(root->particleCount(), 5);
    root->gameObject()->SetActive(false);
    EXPECT_EQ(root->particleCount(), 0);
    EXPECT_FALSE(root->isPlaying());
    root->gameObject()->SetActive(true);
    EXPECT_TRUE(root->isEmitting());
    Step();
    EXPECT_EQ(root->particleCount(), 5) << "the burst at the start fires again";
    EXPECT_FALSE(child->isPlaying()) << "the child does not play on awake";
}

// Both systems emit at rate 10 with no bursts, so the count depends on the clock alone. One second
// gives 10 particles on unscaled time and none on scaled time, where each step is 0.
TEST_F(Particles, TimeScaleZeroFreezesScaledSystemsOnly) {
    ParticleSystem* ui = MakeSystem("ui", nullptr, 0);
    ui->useUnscaledTime = true;
    ui->emissionRate = 10.0f;
    ui->startLifetime = 100.0f;
    root->emissionRate = 10.0f;
    root->startLifetime = 100.0f;
    root->bursts.clear();
    root->Play(false);
    ui->Play();
    Time::SetTimeScale(0.0f);
    RunSeconds(1.0f);
    EXPECT_EQ(root->particleCount(), 0);
    EXPECT_EQ(ui->particleCount(), 10);
    Time::SetTimeScale(1.0f);
}

// Zero speed and the Point shape leave the particle exactly where it was born, so any difference
// comes from moving the emitter from 5 to 20. The world particle stays at 5; the local one sits at
// the object's origin and is seen at 20.
TEST_F(Particles, WorldParticlesStayBehindLocalOnesMoveWithTheEmitter) {
    for (ParticleSimulationSpace space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
        ParticleSystem* ps = MakeSystem("ps", nullptr, 1);
        ps->simulationSpace = space;
        ps->shape = ParticleShape::Point;
        ps->startSpeed = 0.0f;
        ps->transform()->SetPosition({5, 0, 0});
        ps->Play();
        Step();
        ps->transform()->SetPosition({20, 0, 0});
        Step();
        ASSERT_EQ(ps->particleCount(), 1);
        const Vector3 p = ps->particles()[0].position;
        if (space == ParticleSimulationSpace::World) EXPECT_EQ(p, Vector3(5, 0, 0));
        else EXPECT_EQ(ps->transform()->TransformPoint(p), Vector3(20, 0, 0));
        Destroy(ps->gameObject());
    }
}

TEST_F(Particles, GravityPullsDownAndConeParticlesLeaveUpwards) {
    root->shape = ParticleShape::Cone;
    root->shapeAngle = 20.0f;
    root->startSpeed = 2.0f;
    root->Play(false);
    Step();
    for (const Particle& p : root->particles()) {
        // At the widest tilt of 20 degrees the upward share is cos 20 = 0.94, or 1.88 of the speed
        // 2, which clears the bound of 1.8.
        EXPECT_GT(p.velocity.y, 0.9f * 2.0f) << "within 20 degrees of up";
        EXPECT_NEAR(p.velocity.magnitude(), 2.0f, 1e-4f);
    }
    // Gravity is read on each step, so it also acts on particles already in flight. Half a second
    // takes off about 4.9, more than the 2 they rose with, and they are still within their 1 s
    // life.
    root->gravityModifier = 1.0f;
    RunSeconds(0.5f);
    for (const Particle& p : root->particles()) EXPECT_LT(p.velocity.y, 0.0f);
}

// Takes the shared generator's state before and after a second of heavy spawning. Sphere particles
// draw both a position and a direction, so a single draw from the shared generator would show up
// as a changed state.
TEST_F(Particles, EffectsNeverDrawFromTheGamesSharedGenerator) {
    Random::InitState(1234);
    const RandomState before = Random::state();
    root->shape = ParticleShape::Sphere;
    root->emissionRate = 100.0f;
    root->Play();
    RunSeconds(1.0f);
    // Makes sure particles were really spawned, or the unchanged state below would prove nothing.
    EXPECT_GT(root->particleCount(), 0);
    EXPECT_EQ(Random::state(), before);
}

}  // namespace
}  // namespace engine
