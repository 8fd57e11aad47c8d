#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "framework/pool/object_pool.h"
#include "framework/pool/pools.h"

namespace Brindle::PoolManager {

// Hands out pooled copies by kind. Pools are filled when the manager wakes; a pooled object goes back
// through its own ResetAndDespawn, which ends in Despawn with the object's kind.
class PoolManager : public engine::Component {
public:
    // Settings.
    bool dontDestroyOnLoad = false;
    std::vector<ObjectPool> pools;

    static void Describe(engine::Settings<PoolManager>& s) {
        s.Field("dontDestroyOnLoad", &PoolManager::dontDestroyOnLoad);
        s.Field("pools", &PoolManager::pools);
    }

    // The active manager, null before one wakes and after it is destroyed.
    static PoolManager* Instance() { return _instance.get(); }

    // One copy of the kind, active: under `parent` (keeping its world pose) when given, then at
    // `position` and `rotation` when given. Without them it stands where it was last put back. Null
    // for a kind without a pool.
    engine::GameObject* Spawn(Pools::Types poolType, std::optional<engine::Vector3> position = std::nullopt,
                              std::optional<engine::Quaternion> rotation = std::nullopt,
                              engine::Transform* parent = nullptr);
    engine::GameObject* Spawn(Pools::Types poolType, engine::Transform* parent);
    // At a random point of the box between the two corners (x, y, z drawn in that order), no parent.
    engine::GameObject* Spawn(Pools::Types poolType, engine::Vector3 minVector, engine::Vector3 maxVector,
                              engine::Quaternion rotation);
    // Takes a copy back into the pool of its kind. An object of a kind without a pool is destroyed
    // with an error, so nothing is left standing in the scene.
    void Despawn(Pools::Types poolType, engine::GameObject* obj);

    ObjectPool* GetObjectPool(Pools::Types poolType);

    void Awake() override;

private:
    static engine::Ref<PoolManager> _instance;
    // Index into `pools` of the pool that serves each kind.
    std::unordered_map<Pools::Types, size_t> _poolTypeObjectPoolDictionary;
};

}  // namespace Brindle::PoolManager
