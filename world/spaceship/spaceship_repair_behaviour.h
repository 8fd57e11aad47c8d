#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "framework/pool/pools.h"

namespace engine {
class ParticleSystem;
}

// What one paid repair stage does to the spaceship's model. `immediately` is true when a restart
// restores the stage: the end state without effects.
class SpaceshipRepairBehaviour : public engine::Component {
public:
    virtual void Execute(bool immediately) = 0;
};

// Swaps the broken model for the repaired one.
class ChangeSpaceshipRepairBehaviour : public SpaceshipRepairBehaviour {
public:
    engine::Ref<engine::ParticleSystem> changeParticles;
    engine::Ref<engine::GameObject> brokenSpaceship;
    engine::Ref<engine::GameObject> repairedSpaceship;

    static void Describe(engine::Settings<ChangeSpaceshipRepairBehaviour>& s);

    void Execute(bool immediately) override;
    void Awake() override;
};

// Shows new parts, popping them in from nothing with a puff from the pool, and hides the old ones.
class OpenSpaceshipPartsRepairBehaviour : public SpaceshipRepairBehaviour {
public:
    static constexpr float kOpenDuration = 1.0f;

    Brindle::PoolManager::Pools::Types particleOpenParticlePoolType = Brindle::PoolManager::Pools::Types::None;
    std::vector<engine::Ref<engine::GameObject>> partsToOpen;
    std::vector<engine::Ref<engine::GameObject>> partsToClose;

    static void Describe(engine::Settings<OpenSpaceshipPartsRepairBehaviour>& s);

    void Execute(bool immediately) override;
};
