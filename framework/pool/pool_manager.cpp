/*
 * Routes spawn and despawn calls to the pool of the kind asked for. Awake claims the single
 * instance, fills the pools in list order and maps each kind to a list index; before that, lookups
 * find nothing. The shorter Spawn overloads end in the one with optional position and rotation,
 * and Despawn finds the pool again by the kind it is given.
 */
#include "framework/pool/pool_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/type_info.h"

namespace Brindle::PoolManager {

engine::Ref<PoolManager> PoolManager::_instance;

void PoolManager::Awake() {
    // A later manager leaves before filling its pools, so the first one's instance and copies are
    // untouched.
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    if (dontDestroyOnLoad) engine::DontDestroyOnLoad(gameObject());

    _poolTypeObjectPoolDictionary.clear();
    for (size_t i = 0; i < pools.size(); ++i) {
        ObjectPool& p = pools[i];
        p.InitializePool(*this);
        // The first pool of a kind serves it; a second one is filled but never used.
        if (!_poolTypeObjectPoolDictionary.emplace(p.PoolType(), i).second)
            engine::Log::Error("Pool Type {0} Already Exists!", Pools::GetTypeStr(p.PoolType()));
    }
}

ObjectPool* PoolManager::GetObjectPool(Pools::Types poolType) {
    auto it = _poolTypeObjectPoolDictionary.find(poolType);
    if (it == _poolTypeObjectPoolDictionary.end() || it->second >= pools.size()) return nullptr;
    return &pools[it->second];
}

engine::GameObject* PoolManager::Spawn(Pools::Types poolType, std::optional<engine::Vector3> position,
                                       std::optional<engine::Quaternion> rotation, engine::Transform* parent) {
    ObjectPool* p = GetObjectPool(poolType);
    if (!p) return nullptr;
    engine::GameObject* go = p->GetNextObject();
    if (!go) return nullptr;
    engine::Transform* t = go->transform();
    // The parent comes first because it keeps the world pose; the position set next is a world
    // one, so (4, 5, 6) holds wherever the parent stands.
    if (parent) t->SetParent(parent, true);
    if (position) t->SetPosition(*position);
    if (rotation) t->SetRotation(*rotation);
    // Activated last, so code that runs on activation finds the final parent and pose.
    go->SetActive(true);
    return go;
}

engine::GameObject* PoolManager::Spawn(Pools::Types poolType, engine::Transform* parent) {
    return Spawn(poolType, std::nullopt, std::nullopt, parent);
}

engine::GameObject* PoolManager::Spawn(Pools::Types poolType, engine::Vector3 minVector, engine::Vector3 maxVector,
                                       engine::Quaternion rotation) {
    // Separate statements fix the order of the draws; as arguments of one function call it would
    // be unspecified.
    engine::Vector3 at;
    at.x = engine::Random::Range(minVector.x, maxVector.x);
    at.y = engine::Random::Range(minVector.y, maxVector.y);
    at.z = engine::Random::Range(minVector.z, maxVector.z);
    return Spawn(poolType, at, rotation, nullptr);
}

void PoolManager::Despawn(Pools::Types poolType, engine::GameObject* obj) {
    if (!obj || obj->IsDestroyed()) return;
    ObjectPool* p = GetObjectPool(poolType);
    if (!p) {
        engine::Log::Error("PoolManager: {0} has no pool; '{1}' is destroyed instead of despawned.",
                           Pools::GetTypeStr(poolType), obj->name());
        engine::Destroy(obj);
        return;
    }
    p->ReturnObject(obj);
}

}  // namespace Brindle::PoolManager

using Brindle::PoolManager::PoolManager;
ENGINE_REGISTER_COMPONENT(PoolManager);
