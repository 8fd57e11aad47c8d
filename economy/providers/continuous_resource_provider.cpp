/*
 * Throws out a batch of pickups whenever its timer fills, and keeps a list of those still lying
 * around to hold itself under a ceiling. Each pickup is listened to from its spawn until it is
 * collected or despawned, which takes it off the list and frees its slot.
 */
#include "economy/providers/continuous_resource_provider.h"

#include <algorithm>

#include "economy/collectables/collectable.h"
#include "economy/collectables/collectables_controller.h"
#include "economy/providers/resource_provider_behaviours.h"
#include "economy/resources/resource_controller.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(ContinuousResourceProvider);

void ContinuousResourceProvider::Awake() { _canSpawn = true; }

// Pickups can outlive their source, so its listeners are taken off them here; otherwise a later
// collection would call into a destroyed component.
void ContinuousResourceProvider::OnDestroy() {
    for (const auto& c : _spawnedResources)
        if (Collectable* p = c.get()) {
            p->Collected.Remove(this, &ContinuousResourceProvider::RemoveCollectableFromSpawnedResources);
            p->Despawned.Remove(this, &ContinuousResourceProvider::RemoveCollectableFromSpawnedResources);
        }
    _spawnedResources.clear();
}

void ContinuousResourceProvider::Update() {
    std::erase_if(_spawnedResources, [](const engine::Ref<Collectable>& c) { return !c; });
    // Returning before the timer advances freezes it while switched off or full. It was set to 0
    // by the last batch, so a slot freed at the ceiling waits a whole period.
    if (!_canSpawn || AliveCount() >= maxSpawnAmount) return;
    _spawnTimer += engine::Time::deltaTime();
    if (_spawnTimer < resourceSpawnFrequency) return;
    _spawnTimer = 0.0f;
    // The batch is cut to the free slots: with a ceiling of 3, 2 alive and an amount of 2, one is
    // thrown out.
    SpawnResources(std::min(maxSpawnAmount - AliveCount(), resourceAmount));
}

void ContinuousResourceProvider::SpawnResources(int amount) {
    ResourceController* store = ResourceController::Instance();
    ResourceProviderSpawnBehaviour* spawner = spawnBehaviour.get();
    if (amount <= 0 || !store || !spawner) return;
    const ResourceInfo* info = store->GetResourceInfo(resourceType);
    if (!info) return;
    for (Collectable* c : spawner->Execute(amount, info->resourcePoolType)) {
        if (auto* registry = CollectablesController::Instance()) registry->AddCollectable(c);
        // Checked after registration, so a pickup that is gone by then gets neither an entry nor
        // listeners.
        if (!engine::Ref<Collectable>(c)) continue;
        _spawnedResources.emplace_back(c);
        ResourceSpawned.Raise(c);
        c->Collected.Add(this, &ContinuousResourceProvider::RemoveCollectableFromSpawnedResources);
        c->Despawned.Add(this, &ContinuousResourceProvider::RemoveCollectableFromSpawnedResources);
    }
}

void ContinuousResourceProvider::RemoveCollectableFromSpawnedResources(Collectable* collectable) {
    if (!collectable) return;
    // Both listeners go, whichever event fired, because a pooled pickup can be thrown out again
    // and would otherwise carry old ones into its next life.
    collectable->Collected.Remove(this, &ContinuousResourceProvider::RemoveCollectableFromSpawnedResources);
    collectable->Despawned.Remove(this, &ContinuousResourceProvider::RemoveCollectableFromSpawnedResources);
    std::erase_if(_spawnedResources,
                  [collectable](const engine::Ref<Collectable>& c) { return !c || c.get() == collectable; });
}
