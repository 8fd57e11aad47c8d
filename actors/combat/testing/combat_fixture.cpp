#include "actors/combat/testing/combat_fixture.h"

#include "actors/aiming/aim_controller.h"
#include "actors/combat/field_of_view.h"
#include "actors/weapons/weapon_controller.h"
#include "engine/physics/collider.h"
#include "engine/testing/physics_fixture.h"

namespace combat::testing {

engine::GameObject* MakeTarget(const std::string& name, engine::Vector3 position, TargetOptions options) {
    engine::testing::ShapeOptions shape;
    shape.layer = options.layer;
    shape.record = false;
    engine::GameObject* go = engine::testing::MakeSphere(name, position, options.radius, shape);
    if (options.damagable) go->AddComponent<DummyTarget>();
    if (options.aimRange >= 0.0f) {
        auto* aimable = go->AddComponent<Aimable>();
        aimable->range = options.aimRange;
        aimable->priority = options.priority;
    }
    return go;
}

Holder MakeHolder(float viewRadius) {
    Holder h;
    h.go = engine::GameObject::Create("Holder", nullptr, false);
    h.fov = h.go->AddComponent<FieldOfView>();
    h.fov->radius = viewRadius;
    h.fov->layersToConsider = kTargetMask;
    h.aim = h.go->AddComponent<AimController>();
    h.aim->aimFieldOfView = h.fov;
    h.controller = h.go->AddComponent<WeaponController>();
    h.weapons = engine::GameObject::Create("Weapons", h.go->transform())->transform();
    h.controller->weaponsHolder = h.weapons;
    return h;
}

DummyTarget* DummyOf(engine::GameObject* target) { return target ? target->GetComponent<DummyTarget>() : nullptr; }

Brindle::PoolManager::PoolManager* MakePools(
    const std::vector<std::pair<Brindle::PoolManager::Pools::Types, engine::GameObject*>>& pools, int copies) {
    engine::GameObject* go = engine::GameObject::Create("pools", nullptr, false);
    auto* manager = go->AddComponent<Brindle::PoolManager::PoolManager>();
    for (const auto& [kind, prototype] : pools) {
        Brindle::PoolManager::ObjectPool pool;
        pool.objectTemplate = prototype;
        pool.maximumInstances = copies;
        pool.poolType = kind;
        manager->pools.push_back(pool);
    }
    go->SetActive(true);
    return manager;
}

bool Near(engine::Vector3 a, engine::Vector3 b, float eps) { return (a - b).magnitude() < eps; }

}  // namespace combat::testing
