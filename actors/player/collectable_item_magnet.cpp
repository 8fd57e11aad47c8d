/*
 * Pulls the collectables in view towards this object and collects them when they arrive. Items
 * that take up bag space are counted while in flight, so that no more set off than the bag has
 * room for; other items, and any item when the bag is unlimited, fly uncounted. A counted item
 * leaves the count when it is collected or refused, and a timeout clears whatever is left.
 */
#include "actors/player/collectable_item_magnet.h"

#include <algorithm>

#include "actors/combat/field_of_view.h"
#include "economy/bags/resource_bag.h"
#include "economy/collectables/collectable.h"
#include "economy/collectables/collectable_movement.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(CollectableItemMagnet);

void CollectableItemMagnet::Describe(engine::Settings<CollectableItemMagnet>& s) {
    s.Field("fieldOfView", &CollectableItemMagnet::fieldOfView);
    s.Field("resourceBag", &CollectableItemMagnet::resourceBag);
    s.Field("isActive", &CollectableItemMagnet::isActive);
}

void CollectableItemMagnet::Update() {
    // Runs ahead of the `isActive` check, so items in flight still time out after the magnet is
    // switched off.
    if (_collectablesAboutToCollectCount > 0) {
        _timer += engine::Time::deltaTime();
        if (_timer >= kInFlightTimeout) {
            // Whatever never reported back is forgotten for good, so it can never count down later.
            ClearTracking();
            _collectablesAboutToCollectCount = 0;
            _timer = 0.0f;
        }
    }
    if (!isActive || !fieldOfView) return;
    // A copy: pulling and collecting may change what the sensor holds.
    const std::vector<engine::Ref<engine::GameObject>> seen = fieldOfView->ObjectsInFov();
    for (const auto& object : seen) {
        if (!object) continue;
        auto* collectable = object->GetComponent<Collectable>();
        if (!collectable || collectable->IsCollected() || !collectable->IsActive()) continue;
        // Items that need no bag space are pulled even when no bag is set.
        if (!collectable->IsTakesUpResourceBagSpace()) {
            Pull(collectable);
            continue;
        }
        if (!resourceBag) continue;
        if (resourceBag->HasUnlimitedCapacity()) {
            Pull(collectable);
            continue;
        }
        if (resourceBag->IsFull()) continue;
        // With room for 3 and 2 in flight a third may go; after that 3 >= 3 holds back the rest.
        if (_collectablesAboutToCollectCount >= resourceBag->RemainingAmount()) continue;
        ++_collectablesAboutToCollectCount;
        // Tracked before the pull, so the handlers are in place however soon the item arrives.
        Track(collectable);
        Pull(collectable);
    }
}

void CollectableItemMagnet::Pull(Collectable* collectable) {
    CollectableMovementBehavior* movement = collectable->MovementBehavior();
    if (!movement) return;
    // Update skips inactive collectables, so an item already in flight is not pulled again on the
    // next frame.
    collectable->SetActive(false);
    // The flight can outlast either object; the weak references let the callback find out and do
    // nothing.
    engine::Ref<Collectable> pulled(collectable);
    engine::Ref<CollectableItemMagnet> self(this);
    movement->Execute(gameObject(), [self, pulled] {
        if (self) self->OnArrived(pulled);
    });
}

void CollectableItemMagnet::OnArrived(engine::Ref<Collectable> collectable) {
    if (!collectable) return;
    // A bag that filled up meanwhile refuses it: it lies where it landed and stops counting.
    if (!collectable->Collect(gameObject()) && Untrack(collectable.get()))
        _collectablesAboutToCollectCount = std::max(0, _collectablesAboutToCollectCount - 1);
}

void CollectableItemMagnet::Track(Collectable* collectable) {
    // Adding an item twice would attach its handlers twice.
    if (std::any_of(_tracked.begin(), _tracked.end(), [collectable](const auto& t) { return t.get() == collectable; }))
        return;
    _tracked.emplace_back(collectable);
    collectable->Collected.Add(this, &CollectableItemMagnet::OnCollected);
    collectable->Despawned.Add(this, &CollectableItemMagnet::OnDespawned);
}

// True only for an item still tracked, which is why callers lower the count on that result: one
// item can never lower it twice.
bool CollectableItemMagnet::Untrack(Collectable* collectable) {
    auto it = std::find_if(_tracked.begin(), _tracked.end(), [collectable](const auto& t) { return t.get() == collectable; });
    if (it == _tracked.end()) return false;
    collectable->Collected.Remove(this, &CollectableItemMagnet::OnCollected);
    collectable->Despawned.Remove(this, &CollectableItemMagnet::OnDespawned);
    _tracked.erase(it);
    return true;
}

void CollectableItemMagnet::ClearTracking() {
    for (const auto& t : _tracked) {
        // Items destroyed in the meantime have no handlers left to remove.
        if (!t) continue;
        t->Collected.Remove(this, &CollectableItemMagnet::OnCollected);
        t->Despawned.Remove(this, &CollectableItemMagnet::OnDespawned);
    }
    _tracked.clear();
}

void CollectableItemMagnet::OnCollected(Collectable* collectable) {
    if (Untrack(collectable)) _collectablesAboutToCollectCount = std::max(0, _collectablesAboutToCollectCount - 1);
}

void CollectableItemMagnet::OnDespawned(Collectable* collectable) {
    // Gone without being collected: it keeps counting until the timeout, but can never count down.
    Untrack(collectable);
}

// Leaves no tracked item with a handler that points at a destroyed magnet.
void CollectableItemMagnet::OnDestroy() { ClearTracking(); }
