/*
 * Plays an effect when its object is enabled and hands the object back to its pool after a set
 * time. Awake collects the particle systems once, and playback and colour changes use that list.
 * The timer restarts on each enable, so a reused copy gets its full duration.
 */
#include "actors/combat/particle_controller.h"

#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/pool/pool_manager.h"

ENGINE_REGISTER_COMPONENT(ParticleController);

void ParticleController::Awake() {
    _particleSystems.clear();
    for (engine::ParticleSystem* ps : GetComponentsInChildren<engine::ParticleSystem>(true)) _particleSystems.emplace_back(ps);
}

void ParticleController::OnEnable() {
    _timer = 0.0f;
    if (playOnEnable && !_particleSystems.empty()) {
        // Only the first system found is played directly; the argument true asks it to play its
        // child systems too.
        if (engine::ParticleSystem* main = _particleSystems.front().get()) main->Play(true);
    }
}

void ParticleController::Update() {
    _timer += engine::Time::deltaTime();
    if (_timer < destroyDuration) return;
    _timer = 0.0f;
    if (auto* pools = Brindle::PoolManager::PoolManager::Instance()) {
        pools->Despawn(poolType, gameObject());
    } else {
        // Without a pool manager the object is just switched off, ready to be enabled again.
        gameObject()->SetActive(false);
    }
}

void ParticleController::ChangeColor(engine::Color newColor, int index) {
    if (index < 0) {
        for (const auto& ps : _particleSystems) {
            if (ps) ps->startColor = newColor;
        }
        return;
    }
    if (index < static_cast<int>(_particleSystems.size())) {
        if (engine::ParticleSystem* ps = _particleSystems[static_cast<size_t>(index)].get()) ps->startColor = newColor;
    }
}
