/*
 * Throws pooled pickups out of a resource provider, either with a physics impulse or with a
 * tweened jump, and hands single pickups over to a collector. The spawners switch each pickup off
 * as it leaves the pool and on again once its delay or jump is over. Pool copies are reused, so
 * work that finishes later carries a weak reference plus the spawn generation read at the start,
 * and does nothing when the generation has moved on.
 */
#include "economy/providers/resource_provider_behaviours.h"

#include <cmath>

#include "economy/collectables/collectable.h"
#include "economy/collectables/collectable_movement.h"
#include "economy/collectables/collector.h"
#include "engine/core/random.h"
#include "engine/core/type_info.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "framework/pool/pool_manager.h"

ENGINE_REGISTER_COMPONENT(ExplodeResourceProviderSB);
ENGINE_REGISTER_COMPONENT(ExplodeWithTweenResourceProviderSB);
ENGINE_REGISTER_COMPONENT(CollectImmediatelyResourceProviderCB);

using Brindle::PoolManager::PoolManager;
using Kind = Brindle::PoolManager::Pools::Types;

engine::Vector3 ResourceProviderSpawnBehaviour::SpawnPosition() const {
    const engine::Transform* t = spawnPoint ? spawnPoint.get() : transform();
    return t->position();
}

// Null means nothing was spawned: no pool manager, pool type None, no object from the pool, or an
// object without a Collectable. That last object goes straight back to its pool, so it is not left
// behind in the world.
Collectable* ResourceProviderSpawnBehaviour::SpawnCollectable(Kind poolType, engine::Vector3 position) {
    PoolManager* pools = PoolManager::Instance();
    if (!pools || poolType == Kind::None) return nullptr;
    engine::GameObject* go = pools->Spawn(poolType, position);
    if (!go) return nullptr;
    auto* c = go->GetComponent<Collectable>();
    if (!c) pools->Despawn(poolType, go);
    return c;
}

engine::Vector3 ExplodeResourceProviderSB::ExplodeDirection(engine::Vector3 noise) {
    return engine::Vector3(noise.x, 1.0f, noise.z);
}

namespace {
// A pickup lying still again becomes takeable; a pickup despawned meanwhile (another generation) is
// left alone.
void ActivateIfSame(engine::Ref<Collectable> c, uint64_t generation) {
    Collectable* pickup = c.get();
    if (!pickup || pickup->SpawnGeneration() != generation || pickup->IsCollected()) return;
    pickup->SetActive(true);
}
}  // namespace

std::vector<Collectable*> ExplodeResourceProviderSB::Execute(int amount, Kind poolType) {
    std::vector<Collectable*> out;
    const engine::Vector3 at = SpawnPosition();
    for (int i = 0; i < amount; ++i) {
        Collectable* c = SpawnCollectable(poolType, at);
        // The first failed spawn ends the batch, so the result can be shorter than `amount`: if
        // the third of five fails, two are returned.
        if (!c) break;
        // A pool copy seen before does not start again, so it is not active by itself: it lies
        // inert until it is switched on here.
        c->SetActive(false);
        // A kinematic body ignores forces, so the flag must be cleared before the impulse.
        if (auto* body = c->GetComponent<engine::Rigidbody>()) {
            body->SetIsKinematic(false);
            const float force = engine::Random::Range(minMaxExplodeForce.x, minMaxExplodeForce.y);
            body->AddForce(ExplodeDirection(engine::Random::insideUnitSphere()) * force, engine::ForceMode::Impulse);
        }
        engine::Ref<Collectable> ref(c);
        const uint64_t gen = c->SpawnGeneration();
        if (activationDelay <= 0.0f)
            c->SetActive(true);
        else
            engine::Tween::DelayedCall(activationDelay, [ref, gen] { ActivateIfSame(ref, gen); }, c);
        out.push_back(c);
    }
    return out;
}

std::vector<Collectable*> ExplodeWithTweenResourceProviderSB::Execute(int amount, Kind poolType) {
    std::vector<Collectable*> out;
    const engine::Vector3 at = SpawnPosition();
    for (int i = 0; i < amount; ++i) {
        Collectable* c = SpawnCollectable(poolType, at);
        if (!c) break;
        c->SetActive(false);
        const float angle = engine::Random::Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
        const float radius = engine::Random::Range(minMaxRadius.x, minMaxRadius.y);
        // A spawn point at (3, 1, 4) with angle 90 degrees and radius 2 lands at (3, 0, 6): the
        // height is world zero, not the spawn point's.
        engine::Vector3 dest = at + engine::Vector3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius);
        dest.y = 0.0f;
        engine::Ref<Collectable> ref(c);
        const uint64_t gen = c->SpawnGeneration();
        // Despawning kills the jump with the pickup's tweens, so a pickup gone before landing stays off.
        engine::Tween::Jump(c->transform(), dest, jumpPower, 1, kJumpDuration)
            .SetEase(engine::Ease::Linear)
            .OnComplete([ref, gen] { ActivateIfSame(ref, gen); }, c);
        out.push_back(c);
    }
    return out;
}

void CollectImmediatelyResourceProviderCB::Execute(engine::GameObject* target, Collectable* collectable) {
    if (!target || !collectable) return;
    engine::Ref<engine::GameObject> who(target);
    engine::Ref<Collectable> what(collectable);
    const uint64_t gen = collectable->SpawnGeneration();
    if (delay <= 0.0f) {
        HandOver(who, what, gen);
        return;
    }
    // The delay runs on unscaled time, so slowing or pausing the game's time scale does not hold
    // it up.
    engine::Tween::DelayedCall(delay, [who, what, gen] { HandOver(who, what, gen); }, this).SetIgnoreTimeScale(true);
}

void CollectImmediatelyResourceProviderCB::HandOver(engine::Ref<engine::GameObject> target,
                                                    engine::Ref<Collectable> collectable, uint64_t generation) {
    engine::GameObject* who = target.get();
    Collectable* pickup = collectable.get();
    if (!who || !pickup) return;
    // Taken or recycled in the meantime: it is someone else's pickup now.
    if (pickup->SpawnGeneration() != generation || pickup->IsCollected()) return;
    Collector* collector = who->GetComponent<Collector>();
    CollectableMovementBehavior* movement = pickup->MovementBehavior();
    if (!collector || !movement) return;
    // A full bag takes nothing: the pickup stays on the ground for later.
    if (!pickup->CanBeCollectedBy(collector)) {
        // Pickups can arrive here still switched off by their spawner, so a refused one is made
        // takeable.
        pickup->SetActive(true);
        return;
    }
    pickup->SetActive(false);
    movement->Execute(who, [target, collectable, generation] {
        Collectable* c = collectable.get();
        engine::GameObject* w = target.get();
        // The flight takes time as well, so identity is checked once more on arrival.
        if (c && w && c->SpawnGeneration() == generation) c->Collect(w);
    });
}
