#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/render/particle_system.h"
#include "framework/pool/pools.h"

// A pooled one-shot effect: plays when spawned and goes back to its pool after `destroyDuration`.
class ParticleController : public engine::Component {
public:
    float destroyDuration = 1.0f;
    bool playOnEnable = true;
    Brindle::PoolManager::Pools::Types poolType = Brindle::PoolManager::Pools::Types::None;

    static void Describe(engine::Settings<ParticleController>& s) {
        s.Field("destroyDuration", &ParticleController::destroyDuration);
        s.Field("playOnEnable", &ParticleController::playOnEnable);
        s.Field("poolType", &ParticleController::poolType);
    }

    // Index below 0: every system; an index inside the list: that system; otherwise nothing.
    void ChangeColor(engine::Color newColor, int index);
    const std::vector<engine::Ref<engine::ParticleSystem>>& ParticleSystems() const { return _particleSystems; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float _timer = 0.0f;
    std::vector<engine::Ref<engine::ParticleSystem>> _particleSystems;
};
