/*
 * Carries a pickup from activation through collection to its return to the pool or its
 * destruction. Collect asks the collector's bag for room, marks the pickup as taken, runs the
 * collection actions, tells listeners, writes the saved flag and then despawns. A save record that
 * loads with the flag set goes straight to the same despawn step. The order inside Collect
 * matters, because listeners can call back into the pickup and the despawn clears or destroys its
 * state.
 */
#include "economy/collectables/collectable.h"

#include "economy/collectables/collectable_movement.h"
#include "economy/collectables/collection_action.h"
#include "economy/collectables/collector.h"
#include "engine/core/type_info.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/pool/pool_manager.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"

ENGINE_REGISTER_COMPONENT(Collectable);

void Collectable::Awake() {
    _collider = GetComponent<engine::Collider>();
    _collectionActions.clear();
    for (auto* a : GetComponents<CollectionAction>()) _collectionActions.emplace_back(a);
    _resetableComponents.clear();
    for (auto* r : GetComponents<IResetable>())
        if (auto* c = dynamic_cast<engine::Component*>(r)) _resetableComponents.emplace_back(c);
    _savableObject = GetComponent<SavableObject>();
    if (auto* s = _savableObject.get()) s->Loading.Add(this, &Collectable::OnLoading);
}

void Collectable::Start() {
    // A reused pool copy gets past this line only in its first life. Later it stays inactive until
    // whoever spawned it calls SetActive(true).
    if (_startedOnce) return;
    _startedOnce = true;
    if (activateOnStart) SetActive(true);
    if (auto* anim = idleAnimation.get(); anim && _isActive) anim->StartAnimation();
}

void Collectable::OnDisable() { SetActive(false); }

CollectableMovementBehavior* Collectable::MovementBehavior() const { return GetComponent<CollectableMovementBehavior>(); }

void Collectable::SetActive(bool value) {
    _isActive = value;
    if (auto* c = _collider.get()) c->SetEnabled(value);
    if (auto* anim = idleAnimation.get()) {
        if (value)
            anim->StartAnimation();
        else
            anim->StopAnimation();
    }
}

void Collectable::OnLoading(std::shared_ptr<ObjectSaveData> data) {
    if (!data) return;
    if (auto v = data->GetValueByKey<bool>(kIsCollectedKey)) {
        _isCollected = *v;
        if (_isCollected) ResetAndDespawn();
    }
}

bool Collectable::CanBeCollectedBy(const Collector* collector) const {
    // A null collector, or a pickup that needs no bag space, is accepted without looking at a bag.
    if (!collector || !takesUpResourceBagSpace) return true;
    const ResourceBag* bag = collector->resourceBag.get();
    if (!bag) return true;
    // A bag of capacity 1 that already holds 1 item still accepts this pickup in unlimited mode.
    // With the power-up flag off, the same pickup falls through to the IsFull check.
    if (bag->HasUnlimitedCapacity() && canAffectedByUnlimitedBagCapacityPowerUp) return true;
    return !bag->IsFull();
}

bool Collectable::Collect(engine::GameObject* collectorObject) {
    if (_isCollected || IsDestroyed()) return false;
    Collector* collector = collectorObject ? collectorObject->GetComponent<Collector>() : nullptr;
    if (!CanBeCollectedBy(collector)) {
        // No room: the pickup is left lying where its flight ended, ready to be taken again.
        if (auto* m = MovementBehavior()) m->ResetObject();
        SetActive(true);
        return false;
    }
    // Set before any action or listener runs, so a handler that calls Collect again gets false
    // instead of a second reward.
    _isCollected = true;
    if (auto* anim = idleAnimation.get()) anim->StopAnimation();
    const bool added = ExecuteCollectionActions(collector);
    Collected.Raise(this);
    if (added) Brindle::EventManager::Get<ResourceCollected>().Execute(resourceType);
    // Must come before ResetAndDespawn, which resets _isCollected on a pooled pickup and destroys
    // an unpooled one.
    if (auto* s = _savableObject.get()) {
        s->GetObjectSaveData()->SetGenericValue(kIsCollectedKey, true);
        if (auto* holder = SavableObjectsControllersHolder::Instance()) holder->ChangeSaveData(s);
    }
    ResetAndDespawn();
    return true;
}

bool Collectable::ExecuteCollectionActions(Collector* collector) {
    bool added = false;
    const auto actions = _collectionActions;
    // Execute stands to the left of ||, so each action still runs after an earlier one has added
    // something.
    for (const auto& a : actions)
        if (CollectionAction* action = a.get()) added = action->Execute(collector) || added;
    return added;
}

void Collectable::ResetAndDespawn() {
    if (IsDestroyed()) return;
    if (poolType == Brindle::PoolManager::Pools::Types::None) {
        engine::Tween::KillTweensOf(transform(), false);
        engine::Destroy(gameObject());
        return;
    }
    const auto parts = _resetableComponents;
    for (const auto& p : parts)
        if (auto* r = dynamic_cast<IResetable*>(p.get())) r->ResetObject();
    // Cleared for the copy's next life, so IsCollected() reads false again once a pooled pickup
    // has been collected.
    _isCollected = false;
    SetActive(false);
    engine::Tween::KillTweensOf(transform(), false);
    // Raised before Despawned, so a listener comparing generations already sees that this life is
    // over.
    ++_spawnGeneration;
    Despawned.Raise(this);
    if (auto* pools = Brindle::PoolManager::PoolManager::Instance())
        pools->Despawn(poolType, gameObject());
    else
        engine::Destroy(gameObject());
}
