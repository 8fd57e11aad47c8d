/*
 * Runs a three-system effect through a real pool to check its life cycle and its colouring. SetUp
 * builds an inactive prototype and a pool holding a single copy, Spawn takes that copy out, and
 * Passive tells how many copies are waiting. Simulated time then drives the controller's timer, so
 * the tests see both the moment of return and the reuse.
 */
#include "actors/combat/particle_controller.h"

#include <gtest/gtest.h>

#include "actors/combat/testing/combat_fixture.h"
#include "engine/render/particle_system.h"
#include "framework/pool/pool_manager.h"

namespace {

using Brindle::PoolManager::Pools;
using engine::Color;
using engine::GameObject;

class ParticleControllerTest : public engine::testing::EngineTest {
protected:
    // An effect prototype of three systems (the main one on the root) in a pool of its own.
    void SetUp() override {
        GameObject* prototype = GameObject::Create("Spark", nullptr, false);
        prototype->AddComponent<engine::ParticleSystem>();
        GameObject::Create("a", prototype->transform())->AddComponent<engine::ParticleSystem>();
        GameObject::Create("b", prototype->transform())->AddComponent<engine::ParticleSystem>();
        auto* controller = prototype->AddComponent<ParticleController>();
        controller->poolType = Pools::Types::TreeHitParticle;
        controller->destroyDuration = 1.0f;
        // With one copy, the passive count is 0 while the effect is out and 1 when it is back, and
        // the next spawn can only give the same object.
        pools = combat::testing::MakePools({{Pools::Types::TreeHitParticle, prototype}}, 1);
    }
    ParticleController* Spawn() {
        GameObject* go = pools->Spawn(Pools::Types::TreeHitParticle);
        // Null when the pool hands out nothing, so a caller must check before using the effect.
        return go ? go->GetComponent<ParticleController>() : nullptr;
    }
    size_t Passive() { return pools->GetObjectPool(Pools::Types::TreeHitParticle)->PassiveCount(); }

    Brindle::PoolManager::PoolManager* pools = nullptr;
};

TEST_F(ParticleControllerTest, PlaysWhenSpawnedAndGoesBackOnceAfterItsDuration) {
    ParticleController* effect = Spawn();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->ParticleSystems().front()->isPlaying());
    EXPECT_EQ(Passive(), 0u);
    RunSeconds(0.5f);
    // Spawned again before it went back: it plays again and its time starts over.
    effect->gameObject()->SetActive(false);
    effect->gameObject()->SetActive(true);
    // By now 1.4 s have passed since the first spawn but only 0.9 s since the second, so the
    // effect is still out only if enabling reset the timer.
    RunSeconds(0.9f);
    EXPECT_TRUE(effect->gameObject()->activeSelf()) << "1 s counts from the second spawn";
    // This makes 1.1 s since the second spawn, just past the duration of 1 s.
    RunSeconds(0.2f);
    EXPECT_FALSE(effect->gameObject()->activeSelf());
    EXPECT_EQ(Passive(), 1u);
    // Two more durations pass, so a controller that kept counting after its return would show up
    // as a second despawn.
    RunSeconds(2.0f);
    EXPECT_EQ(Passive(), 1u) << "back in its pool once";
    EXPECT_EQ(Spawn(), effect) << "the pool hands the same effect out again";
}

TEST_F(ParticleControllerTest, ChangeColorByIndex) {
    ParticleController* effect = Spawn();
    const Color red = Color::red();
    struct Row {
        int index;
        std::vector<bool> changed;
    };
    // Index -1 colours all three, 0 and 2 colour one each, and 3 is the first index past the end.
    // Neither 3 nor 5 may change anything.
    const Row rows[] = {{-1, {true, true, true}}, {0, {true, false, false}}, {2, {false, false, true}},
                        {3, {false, false, false}}, {5, {false, false, false}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        // Every system goes back to white first, so red left by an earlier row can't pass for a
        // change made by this one.
        for (const auto& ps : effect->ParticleSystems()) ps->startColor = Color::white();
        effect->ChangeColor(red, row.index);
        ASSERT_EQ(effect->ParticleSystems().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(effect->ParticleSystems()[i]->startColor == red, row.changed[i]) << i;
        }
    }
}

}  // namespace
