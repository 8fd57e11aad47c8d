/*
 * Holds two independent planet components: one eases a ground material's radius toward the main
 * dome's radius each frame, the other scatters oxygen pickups once, as it wakes. The ground keeps
 * its progress in _currentRadius and passes it to the material through Write, while the spawner
 * keeps no record of its copies.
 */
#include "world/ground/planet_ground.h"

#include <algorithm>

#include "economy/collectables/collectable.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/render/renderer.h"
#include "framework/utility/utility.h"
#include "world/dome/dome.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"

ENGINE_REGISTER_COMPONENT(PlanetGround);
ENGINE_REGISTER_COMPONENT(OxygenResourceSpawner);

void PlanetGround::Awake() {
    if (auto* r = GetComponent<engine::Renderer>()) _material = r->material();
}

void PlanetGround::Write() {
    if (_material) _material->SetFloat(kRadius, _currentRadius);
}

void PlanetGround::Initialize(float radius) {
    _currentRadius = radius;
    _targetRadius = radius;
    Write();
}

void PlanetGround::Update() {
    auto* levels = LevelManager::Instance();
    Planet* planet = levels ? levels->CurrentPlanet() : nullptr;
    Dome* dome = planet ? planet->MasterDome() : nullptr;
    if (!dome) return;
    _targetRadius = dome->DomeRadius();
    // A dome smaller than the disc leaves it as it is, which is what keeps the ground from
    // shrinking.
    if (_currentRadius > _targetRadius) return;
    // Each frame closes a fraction of the remaining gap: at speed 0.2 and 60 frames per second
    // that is 1/300, so the approach slows as it nears. The clamp keeps a very long frame from
    // overshooting.
    _currentRadius += (_targetRadius - _currentRadius) * std::clamp(engine::Time::deltaTime() * radiusIncreaseSpeed, 0.0f, 1.0f);
    Write();
}

void OxygenResourceSpawner::Awake() {
    if (!canSpawn) return;
    engine::GameObject* prefab = oxygenResourcePrefab.get();
    if (!prefab) {
        // A missing template is an error only when something was meant to spawn.
        if (spawnAmount > 0) engine::Log::Error("OxygenResourceSpawner {} has no oxygen template", gameObject()->name());
        return;
    }
    for (int i = 0; i < spawnAmount; ++i) {
        const engine::Vector3 at = Utility::GetRandomPositionFromPartialDonut(
            engine::Vector3::zero(), 0.0f, 360.0f, domeInitialRadius, maxRadius);
        engine::GameObject* copy =
            engine::Instantiate(prefab, at, engine::Quaternion::identity(), oxygenResourcesHolder.get());
        if (!copy) continue;
        // A copy of an inactive template starts inactive, so it is switched on here.
        copy->SetActive(true);
        if (auto* c = copy->GetComponent<Collectable>()) c->SetActive(true);
    }
}
