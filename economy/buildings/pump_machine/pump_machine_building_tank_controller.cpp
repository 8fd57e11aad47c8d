/*
 * Fills a tank one unit at a time from the shared resource store while a collector stands in the
 * interaction area. Entering and leaving the area set or clear the collector; Update runs the
 * interval timer and calls Gather when a unit is due. Gather books the unit in the store, the bag
 * and the tank, tells listeners, saves, and only then launches a visual that carries no value of
 * its own. Units leave through RemoveOxygenFromTank, and a saved amount comes back through
 * OnLoading, which listens only while the component is enabled.
 */
#include "economy/buildings/pump_machine/pump_machine_building_tank_controller.h"

#include <algorithm>

#include "economy/bags/resource_bag.h"
#include "economy/collectables/artifact_platform.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween.h"
#include "framework/events/shared_interfaces.h"
#include "framework/pool/pool_manager.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "interface/indicators/resource_indicator.h"
#include "services/haptics/game_vibration_manager.h"

ENGINE_REGISTER_COMPONENT(PumpMachineBuildingTankController);

using Kind = Brindle::PoolManager::Pools::Types;

void PumpMachineBuildingTankController::Describe(engine::Settings<PumpMachineBuildingTankController>& s) {
    s.Field("interactionArea", &PumpMachineBuildingTankController::interactionArea);
    s.Field("resourceType", &PumpMachineBuildingTankController::resourceType);
    s.Field("capacity", &PumpMachineBuildingTankController::capacity);
    s.Field("gatherFrequency", &PumpMachineBuildingTankController::gatherFrequency);
    s.Field("gatherPoint", &PumpMachineBuildingTankController::gatherPoint);
    s.Field("resourceIndicator", &PumpMachineBuildingTankController::resourceIndicator);
}

void PumpMachineBuildingTankController::Awake() { _savableObject = GetComponent<SavableObject>(); }

// Both subscriptions have their match in OnDisable, so toggling the component neither doubles the
// callbacks nor leaves one behind.
void PumpMachineBuildingTankController::OnEnable() {
    if (auto* area = interactionArea.get()) {
        area->AddListeners(this, &PumpMachineBuildingTankController::OnUserEntered, &PumpMachineBuildingTankController::OnUserExited);
    }
    if (auto* s = _savableObject.get()) s->Loading.Add(this, &PumpMachineBuildingTankController::OnLoading);
}

void PumpMachineBuildingTankController::OnDisable() {
    if (auto* area = interactionArea.get()) {
        area->RemoveListeners(this, &PumpMachineBuildingTankController::OnUserEntered, &PumpMachineBuildingTankController::OnUserExited);
    }
    if (auto* s = _savableObject.get()) s->Loading.Remove(this, &PumpMachineBuildingTankController::OnLoading);
}

void PumpMachineBuildingTankController::Start() {
    UpdateIndicator();
    if (auto* ind = resourceIndicator.get()) ind->ShowResourceIndicator(true);
}

void PumpMachineBuildingTankController::SetInteractionAreaActive(bool value) {
    if (auto* area = interactionArea.get()) area->gameObject()->SetActive(value);
}

void PumpMachineBuildingTankController::OnUserEntered(engine::GameObject* user) {
    // A user without a Collector leaves the current one in place, so other objects entering the
    // area don't interrupt gathering.
    if (auto* c = user ? user->GetComponent<Collector>() : nullptr) _collector = c;
}

void PumpMachineBuildingTankController::OnUserExited(engine::GameObject* user) {
    if (user && user->GetComponent<Collector>()) _collector = nullptr;
}

void PumpMachineBuildingTankController::OnLoading(std::shared_ptr<ObjectSaveData> data) {
    if (!data) return;
    // The saved amount is forced into 0..capacity, so a tank whose capacity was lowered loads as
    // full at most: 80 saved with a capacity of 50 gives 50. Without a stored value the current
    // amount stays.
    if (auto amount = data->GetValueByKey<int>(kSaveKey)) _currentOxygenAmount = std::clamp(*amount, 0, capacity);
    UpdateIndicator();
}

void PumpMachineBuildingTankController::Update() {
    ResourceController* store = ResourceController::Instance();
    // A blocked tank also clears the timer, so time spent waiting doesn't count toward the next
    // unit. These checks guarantee Gather a store and a collector, which it uses without testing
    // them again.
    if (!_collector || _currentOxygenAmount >= capacity || !store || store->GetResourceAmount(resourceType) <= 0) {
        _gatherTimer = 0.0f;
        return;
    }
    _gatherTimer += engine::Time::deltaTime();
    if (_gatherTimer < gatherFrequency) return;
    // The overshoot is dropped and one frame yields at most one unit, so with frames longer than
    // the interval the frame rate sets the pace.
    _gatherTimer = 0.0f;
    Gather();
}

void PumpMachineBuildingTankController::Gather() {
    ResourceController* store = ResourceController::Instance();
    Collector* collector = _collector.get();
    store->DecreaseResourceAmount(resourceType, 1);
    if (ResourceBag* bag = collector->resourceBag.get()) bag->ChangeCurrentAmount(resourceType, -1);
    ++_currentOxygenAmount;
    UpdateIndicator();
    OxygenAmountChanged.Raise(_currentOxygenAmount, capacity);
    OxygenGiven.Raise();
    Save();
    GameVibrationManager::Instance()->Vibrate(VibrationType::LightImpact);

    const ResourceInfo* info = store->GetResourceInfo(resourceType);
    auto* pools = Brindle::PoolManager::PoolManager::Instance();
    // From here on only the visual is at stake: the unit is already counted and saved, so an early
    // return loses nothing but the animation.
    if (!info || info->resourcePoolType == Kind::None || !pools) return;
    const engine::Transform* from = collector->collectionPoint ? collector->collectionPoint.get() : collector->transform();
    engine::GameObject* visual = pools->Spawn(info->resourcePoolType, from->position(), engine::Quaternion::identity());
    if (!visual) return;
    const engine::Vector3 to = gatherPoint ? gatherPoint->position() : transform()->position();
    // The callback holds a Ref instead of the raw pointer, because the visual may be destroyed
    // during the flight.
    engine::Ref<engine::GameObject> ref(visual);
    engine::Tween::Move(visual->transform(), to, kFlightDuration)
        .SetEase(engine::Ease::Linear)
        .OnComplete(
            [ref] {
                engine::GameObject* go = ref.get();
                if (!go) return;
                if (go->GetComponent<TutorialCollectable>()) {
                    engine::Destroy(go);
                    return;
                }
                // Only the first IDespawnable is asked to put the object away; asking a second one
                // would despawn it twice. An object with none is destroyed.
                for (auto* d : go->GetComponents<IDespawnable>()) {
                    d->ResetAndDespawn();
                    return;
                }
                engine::Destroy(go);
            },
            visual);
}

void PumpMachineBuildingTankController::RemoveOxygenFromTank() {
    // An empty tank stays at zero, raises no event and writes no save.
    if (_currentOxygenAmount <= 0) return;
    --_currentOxygenAmount;
    UpdateIndicator();
    OxygenAmountChanged.Raise(_currentOxygenAmount, capacity);
    Save();
}

void PumpMachineBuildingTankController::UpdateIndicator() {
    if (auto* ind = resourceIndicator.get()) ind->UpdateIndicator(_currentOxygenAmount, capacity);
}

void PumpMachineBuildingTankController::Save() {
    SavableObject* s = _savableObject.get();
    if (!s) return;
    s->GetObjectSaveData()->SetGenericValue(kSaveKey, _currentOxygenAmount);
    if (auto* holder = SavableObjectsControllersHolder::Instance()) holder->ChangeSaveData(s);
}
