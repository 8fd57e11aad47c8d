/*
 * Keeps the inactive copies of one template in a vector sorted by instance id, so a copy is looked
 * up by binary search and handed out from the back. InitializePool comes first, because it makes
 * the container the copies are parented to. Then GetNextObject takes a copy out, still inactive,
 * for the caller to place and activate, and ReturnObject puts it back. The set holds references
 * that turn null when a copy is destroyed, which is noticed when the entry is taken out.
 */
#include "framework/pool/object_pool.h"

#include <algorithm>

#include "engine/core/log.h"
#include "framework/pool/pool_manager.h"

namespace Brindle::PoolManager {

namespace {
bool IdLess(const std::pair<int, engine::Ref<engine::GameObject>>& entry, int id) { return entry.first < id; }
}  // namespace

void ObjectPool::InitializePool(PoolManager& poolManager) {
    passiveObjectsDictionary.clear();

    // Containers outlive scene loads whatever the manager does, so pooled copies are never lost.
    engine::GameObject* container = engine::GameObject::Create("[" + Pools::GetTypeStr(poolType) + "]");
    container->transform()->SetPosition(poolManager.transform()->position());
    engine::DontDestroyOnLoad(container);
    pool = container;

    // A pool set to make 0 copies passes here without a template; the lack is then reported by the
    // first GetNextObject that needs a copy.
    if (maximumInstances > 0 && !objectTemplate) {
        engine::Log::Error("PoolManager: {0} - the pool has no template; no copies are made.",
                           Pools::GetTypeStr(poolType));
        return;
    }
    const engine::Vector3 at = container->transform()->position();
    for (int i = 0; i < maximumInstances; ++i) {
        if (engine::GameObject* copy = MakeCopy(&at)) AddPassive(copy);
    }
}

engine::GameObject* ObjectPool::GetNextObject() {
    for (;;) {
        if (passiveObjectsDictionary.empty()) {
            engine::Log::Info("PoolManager: {0} - passiveObjectsDictionary is empty. Instantiating new one.",
                              Pools::GetTypeStr(poolType));
            engine::GameObject* copy = MakeCopy(nullptr);
            if (!copy) {
                engine::Log::Error("PoolManager: {0} - the pool has no template; nothing can be spawned.",
                                   Pools::GetTypeStr(poolType));
                return nullptr;
            }
            AddPassive(copy);
        }
        // Moved out before pop_back destroys the entry. With ids 10, 12 and 15 waiting, 15 goes
        // out first, then 12.
        engine::Ref<engine::GameObject> next = std::move(passiveObjectsDictionary.back().second);
        passiveObjectsDictionary.pop_back();
        // A copy destroyed while it sat in the pool is dropped; the next one serves.
        if (engine::GameObject* go = next.get()) return go;
    }
}

void ObjectPool::ReturnObject(engine::GameObject* obj) {
    if (!obj || obj->IsDestroyed()) return;
    obj->transform()->SetParent(pool ? pool->transform() : nullptr, true);
    AddPassive(obj);
    obj->SetActive(false);
}

bool ObjectPool::IsPassive(const engine::GameObject* obj) const {
    if (!obj) return false;
    const int id = obj->GetInstanceID();
    auto it = std::lower_bound(passiveObjectsDictionary.begin(), passiveObjectsDictionary.end(), id, IdLess);
    // lower_bound gives the first id not below the one asked for, so the match has to be checked:
    // with 10 and 15 stored, 12 lands on 15.
    return it != passiveObjectsDictionary.end() && it->first == id;
}

engine::GameObject* ObjectPool::MakeCopy(const engine::Vector3* position) {
    const engine::GameObject* source = objectTemplate.get();
    if (!source) return nullptr;
    // A copy made at start stands at the container but keeps the template's rotation; a later one
    // keeps the template's whole pose.
    engine::GameObject* copy = position
                                   ? engine::Instantiate(source, *position, source->transform()->rotation())
                                   : engine::Instantiate(source);
    if (!copy) return nullptr;
    copy->SetActive(false);
    copy->transform()->SetParent(pool ? pool->transform() : nullptr, true);
    return copy;
}

void ObjectPool::AddPassive(engine::GameObject* obj) {
    const int id = obj->GetInstanceID();
    auto it = std::lower_bound(passiveObjectsDictionary.begin(), passiveObjectsDictionary.end(), id, IdLess);
    if (it != passiveObjectsDictionary.end() && it->first == id) return;  // despawned twice: once in the set
    // Inserting at the found place keeps the id order that both binary searches rely on.
    passiveObjectsDictionary.emplace(it, id, engine::Ref<engine::GameObject>(obj));
}

}  // namespace Brindle::PoolManager
