#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "economy/collectables/collectable_idle_animation.h"
#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "framework/events/shared_interfaces.h"
#include "framework/pool/pools.h"

namespace engine {
class Collider;
}
class Collector;
class CollectionAction;
class CollectableMovementBehavior;
class ObjectSaveData;
class SavableObject;

// One unit of a resource lying in the world.
class Collectable : public engine::Component, public IDespawnable {
public:
    static constexpr const char* kIsCollectedKey = "isCollected";

    ResourceType resourceType = ResourceType::Money;
    // The pool it returns to; None marks a pickup placed in a scene, which is destroyed instead.
    Brindle::PoolManager::Pools::Types poolType = Brindle::PoolManager::Pools::Types::None;
    engine::Ref<CollectableIdleAnimation> idleAnimation;
    bool takesUpResourceBagSpace = true;
    bool canAffectedByUnlimitedBagCapacityPowerUp = true;
    bool activateOnStart = true;

    static void Describe(engine::Settings<Collectable>& s) {
        s.Field("resourceType", &Collectable::resourceType);
        s.Field("poolType", &Collectable::poolType);
        s.Field("idleAnimation", &Collectable::idleAnimation);
        s.Field("takesUpResourceBagSpace", &Collectable::takesUpResourceBagSpace);
        s.Field("canAffectedByUnlimitedBagCapacityPowerUp", &Collectable::canAffectedByUnlimitedBagCapacityPowerUp);
        s.Field("activateOnStart", &Collectable::activateOnStart);
    }

    engine::Event<Collectable*> Collected;
    engine::Event<Collectable*> Despawned;

    ResourceType GetResourceType() const { return resourceType; }
    bool IsActive() const { return _isActive; }
    bool IsCollected() const { return _isCollected; }
    bool IsTakesUpResourceBagSpace() const { return takesUpResourceBagSpace; }
    bool CanAffectedByUnlimitedBagCapacityPowerUp() const { return canAffectedByUnlimitedBagCapacityPowerUp; }
    // Changes each time the pickup goes back to its pool, so a holder can tell a reused copy apart.
    uint64_t SpawnGeneration() const { return _spawnGeneration; }
    CollectableMovementBehavior* MovementBehavior() const;

    void SetActive(bool value);
    // Whether the collector's bag has room for this pickup.
    bool CanBeCollectedBy(const Collector* collector) const;
    // Runs the collection actions and returns the pickup to its pool. A collector whose bag has no
    // room refuses it: the pickup stays in the world, active, and false is returned.
    bool Collect(engine::GameObject* collector);
    void ResetAndDespawn() override;
    // True when any action added something.
    bool ExecuteCollectionActions(Collector* collector);

    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void OnLoading(std::shared_ptr<ObjectSaveData> data);

    engine::Ref<engine::Collider> _collider;
    bool _isActive = false;
    bool _isCollected = false;
    bool _startedOnce = false;
    uint64_t _spawnGeneration = 0;
    std::vector<engine::Ref<CollectionAction>> _collectionActions;
    std::vector<engine::Ref<engine::Component>> _resetableComponents;
    engine::Ref<SavableObject> _savableObject;
};
