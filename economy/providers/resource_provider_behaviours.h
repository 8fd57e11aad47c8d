#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "framework/pool/pools.h"

class Collectable;

// How a provider throws out the pickups it makes.
class ResourceProviderSpawnBehaviour : public engine::Component {
public:
    engine::Ref<engine::Transform> spawnPoint;

    // The new pickups, fewer than asked when the pool runs dry or is missing.
    virtual std::vector<Collectable*> Execute(int amount, Brindle::PoolManager::Pools::Types poolType) = 0;

protected:
    engine::Vector3 SpawnPosition() const;
    // One pickup from the pool, or null.
    static Collectable* SpawnCollectable(Brindle::PoolManager::Pools::Types poolType, engine::Vector3 position);
};

// What happens to each new pickup once it is out: given to the actor that made it, for instance.
class ResourceProviderCollectBehaviour : public engine::Component {
public:
    virtual void Execute(engine::GameObject* target, Collectable* collectable) = 0;
};

// Flings the pickups out of the spawn point with a small random impulse, mostly upwards.
class ExplodeResourceProviderSB : public ResourceProviderSpawnBehaviour {
public:
    engine::Vector2 minMaxExplodeForce{0.01f, 0.08f};
    // Time the pickups lie still before the magnet may take them.
    float activationDelay = 0.3f;

    static void Describe(engine::Settings<ExplodeResourceProviderSB>& s) {
        s.Field("spawnPoint", &ExplodeResourceProviderSB::spawnPoint);
        s.Field("minMaxExplodeForce", &ExplodeResourceProviderSB::minMaxExplodeForce);
        s.Field("activationDelay", &ExplodeResourceProviderSB::activationDelay);
    }

    std::vector<Collectable*> Execute(int amount, Brindle::PoolManager::Pools::Types poolType) override;

    // The push given to one pickup: an up-leaning direction with horizontal noise, whatever the spawn
    // point's place in the world.
    static engine::Vector3 ExplodeDirection(engine::Vector3 noise);
};

// Throws each pickup in a jump to a random point on a ring around the spawn point; it can be taken
// once it lands.
class ExplodeWithTweenResourceProviderSB : public ResourceProviderSpawnBehaviour {
public:
    static constexpr float kJumpDuration = 0.75f;

    float jumpPower = 1.2f;
    engine::Vector2 minMaxRadius{0.5f, 3.0f};

    static void Describe(engine::Settings<ExplodeWithTweenResourceProviderSB>& s) {
        s.Field("spawnPoint", &ExplodeWithTweenResourceProviderSB::spawnPoint);
        s.Field("jumpPower", &ExplodeWithTweenResourceProviderSB::jumpPower);
        s.Field("minMaxRadius", &ExplodeWithTweenResourceProviderSB::minMaxRadius);
    }

    std::vector<Collectable*> Execute(int amount, Brindle::PoolManager::Pools::Types poolType) override;
};

// Hands every new pickup to the actor that made it, after a short real-time delay.
class CollectImmediatelyResourceProviderCB : public ResourceProviderCollectBehaviour {
public:
    float delay = 0.5f;

    static void Describe(engine::Settings<CollectImmediatelyResourceProviderCB>& s) {
        s.Field("delay", &CollectImmediatelyResourceProviderCB::delay);
    }

    void Execute(engine::GameObject* target, Collectable* collectable) override;

private:
    // The pickup still the one it was when handed over (not collected, not a reused pool copy).
    static void HandOver(engine::Ref<engine::GameObject> target, engine::Ref<Collectable> collectable,
                         uint64_t generation);
};
