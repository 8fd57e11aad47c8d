/*
 * Keeps a spaceship's repair in step with its payments and with its save record. The gather
 * controller reports each paid stage; the ship then runs the repair of the same index, books the
 * stage in the record at once and, after a delay, asks for the next stage or turns on the launch.
 * On loading, the record is played back: finished repairs are applied immediately and gathering
 * goes on where it stopped. Between those moments Save copies the controller's live progress into
 * the record, on a timer, on a leave and on a focus loss.
 */
#include "world/spaceship/spaceship.h"

#include <algorithm>

#include "economy/transfer/resource_gather_controller.h"
#include "engine/core/field_json.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "services/analytics/game_event_manager.h"
#include "world/planet/planet.h"
#include "world/spaceship/spaceship_launch_controller.h"
#include "world/spaceship/spaceship_repair_behaviour.h"

ENGINE_REGISTER_COMPONENT(Spaceship);
ENGINE_REGISTER_RECORD(SpaceshipSaveData, "SpaceshipSaveData");

void SpaceshipSaveData::Describe(engine::Settings<SpaceshipSaveData>& s) {
    s.Field("LastNeededResourceTypesAndAmounts", &SpaceshipSaveData::LastNeededResourceTypesAndAmounts);
    s.Field("CurrentIndexOfNeededResources", &SpaceshipSaveData::CurrentIndexOfNeededResources);
    s.Field("AreAllNeededResourcesGathered", &SpaceshipSaveData::AreAllNeededResourcesGathered);
}

void Spaceship::Describe(engine::Settings<Spaceship>& s) {
    s.Field("repairBehaviours", &Spaceship::repairBehaviours);
    s.Field("repairProcessDelay", &Spaceship::repairProcessDelay);
}

void Spaceship::Awake() {
    // The leading :: is needed because the ship has a member function of the same name, which
    // would hide the type here.
    _resourceGatherController = GetComponent<::ResourceGatherController>();
    _launchController = GetComponent<SpaceshipLaunchController>();
    _savableObject = GetComponent<SavableObject>();
    // An empty record from the start, because Update and the payment handler use _saveData without
    // a null check and may run before anything is loaded.
    _saveData = std::make_shared<SpaceshipSaveData>();
}

// Subscribed here and removed in OnDisable with the same pairs, so switching the ship off and on
// doesn't leave a handler added twice.
void Spaceship::OnEnable() {
    if (auto* g = _resourceGatherController.get()) {
        g->AllCurrentNeededResourcesGathered.Add(this, &Spaceship::OnAllCurrentNeededResourcesGathered);
        g->CollectorExitedInteractionArea.Add(this, &Spaceship::OnCollectorExitedInteractionArea);
    }
    if (auto* s = _savableObject.get()) s->Loading.Add(this, &Spaceship::OnLoading);
}

void Spaceship::OnDisable() {
    if (auto* g = _resourceGatherController.get()) {
        g->AllCurrentNeededResourcesGathered.Remove(this, &Spaceship::OnAllCurrentNeededResourcesGathered);
        g->CollectorExitedInteractionArea.Remove(this, &Spaceship::OnCollectorExitedInteractionArea);
    }
    if (auto* s = _savableObject.get()) s->Loading.Remove(this, &Spaceship::OnLoading);
}

// Runs after OnEnable, so OnLoading is already subscribed when the routine delivers the data.
void Spaceship::Start() {
    if (!_savableObject) return;
    StartRoutine(SavableObjectsControllersHolder::LoadWhenReady(_savableObject));
}

void Spaceship::SetGathering(bool value) {
    if (auto* g = _resourceGatherController.get()) g->SetCanGatherResources(value);
}

// An index out of range or an empty slot is passed over, so a stage can be paid even if it has no
// repair to show.
void Spaceship::RunRepair(int index, bool immediately) {
    if (index < 0 || index >= static_cast<int>(repairBehaviours.size())) return;
    if (SpaceshipRepairBehaviour* behaviour = repairBehaviours[static_cast<size_t>(index)].get())
        behaviour->Execute(immediately);
}

void Spaceship::OnLoading(std::shared_ptr<ObjectSaveData> data) {
    std::shared_ptr<SpaceshipSaveData> loaded;
    if (data && data->IsKeyExists(kSaveKey)) {
        auto value = data->GetValueByKey<std::shared_ptr<SpaceshipSaveData>>(kSaveKey);
        if (value && *value)
            loaded = *value;
        else
            engine::Log::Warning("Spaceship {}: its saved record is of another kind; it starts broken",
                                 gameObject()->name());
    }
    // A copy, so that later changes to the ship's record don't reach into the loaded data. With
    // nothing usable loaded the ship starts at stage 0.
    _saveData = loaded ? std::make_shared<SpaceshipSaveData>(*loaded) : std::make_shared<SpaceshipSaveData>();

    const int count = static_cast<int>(repairBehaviours.size());
    // A fully paid ship goes straight to its end state, without the repair delay and without
    // raising AllResourcesGathered.
    if (_saveData->AreAllNeededResourcesGathered) {
        SetGathering(false);
        for (int i = 0; i < count; ++i) RunRepair(i, true);
        if (auto* launch = _launchController.get()) launch->ActivateLaunchController();
        return;
    }
    // With no behaviours the upper bound below would be -1, under the lower bound, which
    // std::clamp doesn't allow.
    if (count == 0) return;
    // A saved index beyond the list falls back to the last stage: with 3 behaviours, 5 becomes 2.
    // Repairs 0 and 1 are then applied at once and the controller goes on at stage 2 with the
    // saved amounts.
    const int k = std::clamp(_saveData->CurrentIndexOfNeededResources, 0, count - 1);
    _saveData->CurrentIndexOfNeededResources = k;
    for (int i = 0; i < k; ++i) RunRepair(i, true);
    if (auto* g = _resourceGatherController.get()) g->ReOrganize(k, _saveData->LastNeededResourceTypesAndAmounts);
}

void Spaceship::Update() {
    // Each payment is already booked by the store: the ship's own record keeps up every 2 s.
    auto* g = _resourceGatherController.get();
    // The timer runs only while a collector is there and something is left to pay. Otherwise it
    // restarts from 0, so a new visit gets a full interval before its first timed save.
    if (!g || !g->GetCollector() || _saveData->AreAllNeededResourcesGathered) {
        _saveTimer = 0.0f;
        return;
    }
    _saveTimer += engine::Time::deltaTime();
    if (_saveTimer < kSaveInterval) return;
    _saveTimer = 0.0f;
    Save();
}

void Spaceship::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) Save();
}

// The leave is saved right away, with the timer reset so that no timed save follows closely.
void Spaceship::OnCollectorExitedInteractionArea(Collector*) {
    _saveTimer = 0.0f;
    Save();
}

void Spaceship::OnAllCurrentNeededResourcesGathered(int index) {
    if (auto* events = GameEventManager::Instance()) events->SpaceshipQuestCompleted(Planet::LevelIdFor(this), index);
    // Gathering stays off until OnRepairDelayEnded, so the next stage can't be paid while this
    // repair is running.
    SetGathering(false);
    RunRepair(index, false);

    // The payment is booked now, not after the repair delay: a restart in between finds the next stage
    // whole (or the ship repaired).
    auto* g = _resourceGatherController.get();
    const int stages = g ? g->ResourceNeedCount() : 0;
    // With 3 stages, index 2 gives 3 >= 3 and the ship is done, while index 1 moves the record to
    // stage 2. Without a controller the count is 0, which also ends here, so g is not null in the
    // other branch.
    if (index + 1 >= stages) {
        _saveData->AreAllNeededResourcesGathered = true;
        _saveData->CurrentIndexOfNeededResources = stages;
        _saveData->LastNeededResourceTypesAndAmounts.clear();
    } else {
        _saveData->CurrentIndexOfNeededResources = index + 1;
        _saveData->LastNeededResourceTypesAndAmounts.clear();
        // Amounts are added up because a type may be listed more than once: two entries of 5 are
        // stored as 10.
        for (const auto& e : g->resourcesNeeded[static_cast<size_t>(index + 1)].resourceTypeResourceAmountEntries)
            _saveData->LastNeededResourceTypesAndAmounts[e.resourceType] += e.amount;
    }
    // Written directly and not through Save, which would overwrite these values with the
    // controller's own current state.
    WriteRecord();

    ++_repairsPending;
    // The call may outlive the ship; through the Ref it then finds nothing and does no work.
    engine::Ref<Spaceship> self(this);
    // A delayed call, not a routine: the delay ends even if the ship's object is switched off meanwhile.
    engine::Tween::DelayedCall(
        repairProcessDelay,
        [self, index] {
            if (auto* ship = self.get()) ship->OnRepairDelayEnded(index);
        },
        this)
        .SetIgnoreTimeScale(true);
}

// The second half of a paid stage: reopens gathering if a stage follows, or else announces the end
// and turns on the launch. The index is the one that was paid, as passed on by the delayed call.
void Spaceship::OnRepairDelayEnded(int index) {
    if (_repairsPending > 0) --_repairsPending;
    auto* g = _resourceGatherController.get();
    const int stages = g ? g->ResourceNeedCount() : 0;
    if (index + 1 < stages) {
        SetGathering(true);
    } else {
        AllResourcesGathered.Raise();
        if (auto* launch = _launchController.get()) launch->ActivateLaunchController();
    }
    // From here the record follows the controller again, after the values booked by hand at the
    // payment.
    Save();
}

void Spaceship::Save() {
    auto* g = _resourceGatherController.get();
    // Without a savable, a controller or its IsResourceGathered the record is left as it stands,
    // so a focus loss at such a moment overwrites nothing.
    if (!_savableObject || !g || !g->IsResourceGathered()) return;
    // The record follows the controller's live progress.
    _saveData->CurrentIndexOfNeededResources = g->CurrentIndex();
    _saveData->AreAllNeededResourcesGathered = g->AreAllResourceNeedsGathered();
    // Cleared first, so that a type the controller no longer lists doesn't stay in the record. For
    // a finished ship the map remains empty.
    _saveData->LastNeededResourceTypesAndAmounts.clear();
    if (!_saveData->AreAllNeededResourcesGathered)
        for (const auto& [type, amount] : g->CurrentNeededResourcesAndAmounts())
            _saveData->LastNeededResourceTypesAndAmounts[type] = amount;
    WriteRecord();
}

void Spaceship::WriteRecord() {
    SavableObject* s = _savableObject.get();
    if (!s) return;
    // The object's data is updated before the holder is told of the change. Without a holder the
    // new values still stand in that data.
    s->GetObjectSaveData()->SetGenericValue(kSaveKey, *_saveData);
    if (auto* holder = SavableObjectsControllersHolder::Instance()) holder->ChangeSaveData(s);
}
