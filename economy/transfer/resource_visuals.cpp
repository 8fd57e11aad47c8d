/*
 * Turns a booked transfer into a moving pickup and maps standing time to units per tick. Fly takes
 * a visual from the pool, hands it to the movement and gets control back in the arrival callback,
 * which despawns it.
 */
#include "economy/transfer/resource_visuals.h"

#include "economy/resources/resource_controller.h"
#include "economy/transfer/resource_gather_movement.h"
#include "engine/core/component.h"
#include "framework/events/shared_interfaces.h"
#include "framework/pool/pool_manager.h"

namespace ResourceVisuals {

engine::GameObject* Spawn(ResourceType type, engine::Vector3 position) {
    auto* store = ResourceController::Instance();
    auto* pools = Brindle::PoolManager::PoolManager::Instance();
    if (!store || !pools) return nullptr;
    const ResourceInfo* info = store->GetResourceInfo(type);
    if (!info || info->resourcePoolType == Brindle::PoolManager::Pools::Types::None) return nullptr;
    return pools->Spawn(info->resourcePoolType, position, engine::Quaternion::identity());
}

void Despawn(engine::GameObject* visual) {
    if (!visual || visual->IsDestroyed()) return;
    if (auto* d = visual->GetComponent<IDespawnable>()) {
        d->ResetAndDespawn();
        return;
    }
    engine::Destroy(visual);
}

// onArrived is dropped when no visual can be spawned or no movement is given, so no bookkeeping
// may depend on it.
void Fly(ResourceType type, engine::Vector3 from, engine::Transform* to, ResourceGatherMovement* movement,
         std::function<void()> onArrived) {
    engine::GameObject* visual = Spawn(type, from);
    if (!visual) return;
    if (!movement) {
        Despawn(visual);
        return;
    }
    // The flight outlasts this call, so the callback holds a Ref, and Despawn checks for a visual
    // that is gone by then.
    engine::Ref<engine::GameObject> ref(visual);
    movement->Execute(visual, to, [ref, onArrived = std::move(onArrived)] {
        if (onArrived) onArrived();
        Despawn(ref.get());
    });
}

}  // namespace ResourceVisuals

int GetNByTime(float seconds) {
    if (seconds <= 0.5f) return 1;
    if (seconds <= 1.0f) return 2;
    if (seconds <= 2.0f) return 3;
    if (seconds <= 3.0f) return 5;
    return 10;
}
