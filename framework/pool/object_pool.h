#pragma once

#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/settings.h"
#include "framework/pool/pools.h"

namespace Brindle::PoolManager {

class PoolManager;

// One pool of the manager's list: inactive copies of a template, ready to be handed out. It is no
// upper bound: an empty pool makes one more copy each time it is asked.
class ObjectPool {
public:
    // Settings. The template is an inactive prototype; its copies are made with engine::Instantiate.
    engine::Ref<engine::GameObject> objectTemplate;
    int maximumInstances = 0;  // copies made at start
    Pools::Types poolType = Pools::Types::None;

    static void Describe(engine::Settings<ObjectPool>& s) {
        s.Field("objectTemplate", &ObjectPool::objectTemplate);
        s.Field("maximumInstances", &ObjectPool::maximumInstances);
        s.Field("poolType", &ObjectPool::poolType);
    }

    int MaximumInstances() const { return maximumInstances; }
    Pools::Types PoolType() const { return poolType; }
    void SetPoolType(Pools::Types type) { poolType = type; }

    // Makes the container and the copies made at start.
    void InitializePool(PoolManager& poolManager);
    // Takes a live passive copy out of the set, growing the pool by one when none is left. Null only
    // when no copy can be made (the template is gone).
    engine::GameObject* GetNextObject();
    // Puts a copy back: under the container, once in the passive set, inactive.
    void ReturnObject(engine::GameObject* obj);

    // The object the passive copies sit under.
    engine::GameObject* Container() const { return pool.get(); }
    // Passive copies, destroyed ones included until they are next met.
    size_t PassiveCount() const { return passiveObjectsDictionary.size(); }
    bool IsPassive(const engine::GameObject* obj) const;

private:
    engine::GameObject* MakeCopy(const engine::Vector3* position);
    void AddPassive(engine::GameObject* obj);

    // Passive copies by instance id, in id order; the newest copy is handed out first.
    std::vector<std::pair<int, engine::Ref<engine::GameObject>>> passiveObjectsDictionary;
    engine::Ref<engine::GameObject> pool;
};

}  // namespace Brindle::PoolManager
