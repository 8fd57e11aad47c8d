/*
 * Moves money pickups from the shared pool into the village's pile, one at a time. Restoring and
 * adding both loop over AddOne and stop at its first failure; they differ in whether the pickups
 * stay active.
 */
#include "actors/houses/village_money_stack_controller.h"

#include "economy/collectables/collectable.h"
#include "economy/stacks/collectable_stack.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "framework/pool/pool_manager.h"

ENGINE_REGISTER_COMPONENT(VillageMoneyStackController);

bool VillageMoneyStackController::AddOne(bool collectable) {
    CollectableStack* stack = moneyStack.get();
    auto* pools = Brindle::PoolManager::PoolManager::Instance();
    if (!stack || !pools) return false;
    engine::GameObject* go = pools->Spawn(Brindle::PoolManager::Pools::Types::Money);
    if (!go) return false;
    auto* pickup = go->GetComponent<Collectable>();
    if (!pickup) {
        engine::Log::Error("The Money pool gave '{}', which is no pickup", go->name());
        // Without a Collectable it cannot be despawned the usual way, so it is destroyed instead
        // of being left in the scene.
        engine::Destroy(go);
        return false;
    }
    if (!collectable) pickup->SetActive(false);
    const engine::Vector3 slot = stack->GetNextItemPosition();
    go->transform()->SetParent(stack->transform(), true);
    go->transform()->SetLocalRotation(engine::Quaternion::identity());
    // The slot is used as a position local to the pile, so the pile must already be the parent.
    go->transform()->SetLocalPosition(slot);
    if (stack->AddItem(pickup)) return true;
    pickup->ResetAndDespawn();
    return false;
}

void VillageMoneyStackController::CreateSavedStack(int amount) {
    // For a record of 5 and room for 2, the third pickup is refused and returned, and the last two
    // are never spawned.
    for (int i = 0; i < amount; ++i)
        if (!AddOne(true)) return;
}

void VillageMoneyStackController::AddMoneyToStack(int amount) {
    CollectableStack* stack = moneyStack.get();
    // A full pile is turned away before a pickup is taken from the pool.
    if (!stack || !stack->HasCapacity()) return;
    for (int i = 0; i < amount; ++i)
        if (!AddOne(false)) return;
}

void VillageMoneyStackController::ActivateMoneyStackBackground(bool value) {
    if (auto* base = bg.get()) base->SetActive(value);
}

int VillageMoneyStackController::GetMoneyAmountInStack() const {
    const CollectableStack* stack = moneyStack.get();
    return stack ? stack->ItemCount() : 0;
}

bool VillageMoneyStackController::IsMoneyBgActive() const {
    const engine::GameObject* base = bg.get();
    return base && base->activeInHierarchy();
}
