/*
 * Moves pickups off a stack to whoever stands in its area, and fills stacks with pooled money.
 * Area events only record the collector and whether it is inside; Update does the work, taking a
 * batch off the top at each interval and sending each pickup on its way, with the collection
 * itself left to the end of the movement. Two timers drive this: one measures the gap since the
 * last hand-over, the other the time served, which sets the batch size.
 */
#include "economy/stacks/stack_collection_controller.h"

#include "economy/collectables/collectable.h"
#include "economy/collectables/collectable_movement.h"
#include "economy/collectables/collector.h"
#include "economy/stacks/collectable_stack.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/pool/pool_manager.h"

ENGINE_REGISTER_COMPONENT(StackCollectionController);
ENGINE_REGISTER_COMPONENT(MoneyStackCreator);
ENGINE_REGISTER_COMPONENT(StackItem);

// Limits are inclusive and checked in rising order, so 2.0 gives 7 and anything just above it
// gives 12.
int StackCollectionController::GetNByTime(float t) {
    if (t <= 0.5f) return 1;
    if (t <= 1.0f) return 2;
    if (t <= 2.0f) return 7;
    if (t <= 4.0f) return 12;
    if (t <= 6.0f) return 18;
    if (t <= 8.0f) return 30;
    return 40;
}

void StackCollectionController::OnEnable() {
    if (auto* area = interactionArea.get()) {
        area->AddListeners(this, &StackCollectionController::OnUserEntered, &StackCollectionController::OnUserExited);
    }
}

void StackCollectionController::OnDisable() {
    if (auto* area = interactionArea.get()) {
        area->RemoveListeners(this, &StackCollectionController::OnUserEntered, &StackCollectionController::OnUserExited);
    }
}

void StackCollectionController::OnUserEntered(engine::GameObject* user) {
    // A user without a Collector leaves this null, and Update then idles even though the area flag
    // is set.
    _collector = user ? user->GetComponent<Collector>() : nullptr;
    _isInCollectorArea = true;
}

void StackCollectionController::OnUserExited(engine::GameObject*) { _isInCollectorArea = false; }

void StackCollectionController::Update() {
    CollectableStack* stack = collectableStack.get();
    Collector* collector = _collector.get();
    // An emptied stack resets the ramp as well, so a refill under a waiting collector starts again
    // at one pickup per hand-over.
    if (!_isInCollectorArea || !collector || !stack || stack->ItemCount() == 0) {
        _collectionTimer = 0.0f;
        _collectionTimer2 = 0.0f;
        return;
    }
    const float dt = engine::Time::deltaTime();
    _collectionTimer += dt;
    _collectionTimer2 += dt;
    if (_collectionTimer < collectionFrequency) return;
    // Set to zero, not lowered by the interval, so a long frame yields one hand-over and no
    // catch-up.
    _collectionTimer = 0.0f;
    engine::Ref<engine::GameObject> who(collector->gameObject());
    for (Collectable* c : stack->GetLastNItems(GetNByTime(_collectionTimer2), true)) {
        CollectableMovementBehavior* movement = c ? c->MovementBehavior() : nullptr;
        if (!movement) continue;
        engine::Ref<Collectable> pickup(c);
        // A pooled object can be returned and spawned again before the movement ends. The
        // generation noted here must still match on arrival, or the callback would collect a later
        // use of the same object.
        const uint64_t generation = c->SpawnGeneration();
        movement->Execute(who.get(), [who, pickup, generation] {
            Collectable* p = pickup.get();
            if (p && who && p->SpawnGeneration() == generation) p->Collect(who.get());
        });
    }
}

void MoneyStackCreator::CreateMoneysToStack(CollectableStack* moneyStack, int value) {
    auto* pools = Brindle::PoolManager::PoolManager::Instance();
    if (!moneyStack || !pools) return;
    for (int i = 0; i < value; ++i) {
        engine::GameObject* go = pools->Spawn(Brindle::PoolManager::Pools::Types::Money);
        // Stops at the first failed spawn, so the stack may receive fewer than `value` pickups.
        if (!go) return;
        auto* c = go->GetComponent<Collectable>();
        const engine::Vector3 slot = moneyStack->GetNextItemPosition();
        // The slot is local to the stack, so the parent is set before the local position.
        go->transform()->SetParent(moneyStack->transform(), true);
        go->transform()->SetLocalPosition(slot);
        go->transform()->SetLocalRotation(engine::Quaternion::identity());
        if (c) moneyStack->AddItem(c);
    }
}
