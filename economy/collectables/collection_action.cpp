/*
 * Pays a pickup out to the store, the bag or both, and returns false when the collector is
 * refused. The store is touched for the player alone, while a bag fills for whoever carries one if
 * the pickup takes space. Awake caches the Collectable whose flags steer that choice.
 */
#include "economy/collectables/collection_action.h"

#include "economy/collectables/collectable.h"
#include "economy/collectables/collector.h"
#include "economy/collectables/collector_identity.h"
#include "economy/resources/resource_controller.h"
#include "engine/core/type_info.h"
#include "services/haptics/game_vibration_manager.h"

ENGINE_REGISTER_COMPONENT(IncreaseResourceAmountCA);

void IncreaseResourceAmountCA::Awake() { _collectable = GetComponent<Collectable>(); }

bool IncreaseResourceAmountCA::Execute(Collector* collector) {
    const bool isPlayer = collector && CollectorIdentity::IsPlayer(collector->gameObject());
    auto* store = ResourceController::Instance();
    auto addToStore = [&] {
        if (isPlayer && store) store->IncreaseResourceAmount(resourceType, increaseAmount);
    };
    const Collectable* pickup = _collectable.get();
    const bool takesSpace = pickup ? pickup->IsTakesUpResourceBagSpace() : false;
    ResourceBag* bag = collector ? collector->resourceBag.get() : nullptr;
    // takesSpace can be true only with a non-null pickup, which the dereference below relies on.
    if (bag && takesSpace) {
        if (bag->HasUnlimitedCapacity() && pickup->CanAffectedByUnlimitedBagCapacityPowerUp()) {
            addToStore();
            // The bag grows by one per pickup whatever its value: with increaseAmount 5 the store
            // gains 5 and the bag 1.
            bag->ChangeCurrentAmount(resourceType, 1);
            return true;
        }
        // A full bag refuses before the store is touched, so both stay unchanged.
        if (bag->IsFull()) return false;
        addToStore();
        bag->ChangeCurrentAmount(resourceType, 1);
    } else {
        if (!isPlayer) return false;
        addToStore();
    }
    if (isPlayer) GameVibrationManager::Instance()->Vibrate(VibrationType::LightImpact);
    return true;
}
