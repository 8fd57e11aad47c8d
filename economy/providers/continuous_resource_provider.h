/*
 * Declares a timed source of pickups. Update drives SpawnResources, the spawn behaviour makes the
 * pickups, and their own events shrink the list that AliveCount reports.
 */
#pragma once

#include <vector>

#include "economy/providers/resource_provider_behaviours.h"
#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "framework/events/shared_interfaces.h"

class Collectable;

// A source that keeps throwing out pickups on a rhythm while fewer than its ceiling lie around.
class ContinuousResourceProvider : public engine::Component, public IActivatable {
public:
    ::ResourceType resourceType = ::ResourceType::Oxygen;
    int resourceAmount = 2;
    engine::Ref<ResourceProviderSpawnBehaviour> spawnBehaviour;
    float resourceSpawnFrequency = 1.0f;
    // Only the timed batches respect this ceiling; a direct call to SpawnResources can go past it.
    int maxSpawnAmount = 3;

    static void Describe(engine::Settings<ContinuousResourceProvider>& s) {
        s.Field("resourceType", &ContinuousResourceProvider::resourceType);
        s.Field("resourceAmount", &ContinuousResourceProvider::resourceAmount);
        s.Field("spawnBehaviour", &ContinuousResourceProvider::spawnBehaviour);
        s.Field("resourceSpawnFrequency", &ContinuousResourceProvider::resourceSpawnFrequency);
        s.Field("maxSpawnAmount", &ContinuousResourceProvider::maxSpawnAmount);
    }

    // Raised once per pickup, when it is already counted in AliveCount.
    engine::Event<Collectable*> ResourceSpawned;

    int AliveCount() const { return static_cast<int>(_spawnedResources.size()); }
    // Switching off keeps the pickups and the time already counted, so the rhythm goes on from
    // where it stopped. Awake switches spawning on again, whatever was set before it.
    void SetObjectActive(bool value) override { _canSpawn = value; }
    void SpawnResources(int amount);
    void RemoveCollectableFromSpawnedResources(Collectable* collectable);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    std::vector<engine::Ref<Collectable>> _spawnedResources;
    float _spawnTimer = 0.0f;
    bool _canSpawn = true;
};
