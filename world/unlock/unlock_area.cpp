/*
 * Pays a pad's costs out of the shared resource store while a collector is on it, then opens the
 * pad's objects. The interaction area's events set the collector, Update pays in ticks, and a
 * completed cost re-lays the markers and may start the delayed unlock. Loading a record can reach
 * the same UnlockActions, but at once and without animation. Costs and markers are paired by
 * index, so both lists must keep the same order. The unlocked flag is set before the delay and
 * stops both payment and layout.
 */
#include "world/unlock/unlock_area.h"

#include <algorithm>
#include <string>

#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "economy/transfer/resource_visuals.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/events/shared_interfaces.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "services/analytics/game_event_manager.h"
#include "world/flow/game_manager.h"
#include "world/records/game_save_data_controller.h"
#include "world/unlock/resize_unlock_area.h"

ENGINE_REGISTER_COMPONENT(UnlockArea);
ENGINE_REGISTER_RECORD(AreaRequirement, "AreaRequirement");

// Each upper bound is inclusive: 0.5 seconds still gives 1, while anything just above it gives 2.
int UnlockArea::RampAmount(float t) {
    if (t <= 0.5f) return 1;
    if (t <= 1.0f) return 2;
    if (t <= 2.0f) return 3;
    if (t <= 3.0f) return 5;
    return 8;
}

void UnlockArea::Awake() {
    _resize = GetComponent<ResizeUnlockArea>();
    _savable = GetComponent<SavableObject>();
    // This only reports the mismatch; costs past the last marker are still paid, because the
    // marker accesses check the index.
    if (resourcePoints.size() < areaRequirements.size())
        engine::Log::Error("Unlock pad {} has {} costs but only {} markers", gameObject()->name(),
                           areaRequirements.size(), resourcePoints.size());
}

void UnlockArea::OnEnable() {
    if (auto* a = interactionArea.get()) {
        a->AddListeners(this, &UnlockArea::OnInteractionAreaUserEnteredArea, &UnlockArea::OnInteractionAreaUserExitedArea);
    }
    if (auto* s = _savable.get()) s->Loading.Add(this, &UnlockArea::OnLoading);
    ReorderAreas();
}

void UnlockArea::OnDisable() {
    if (auto* a = interactionArea.get()) {
        a->RemoveListeners(this, &UnlockArea::OnInteractionAreaUserEnteredArea, &UnlockArea::OnInteractionAreaUserExitedArea);
    }
    if (auto* s = _savable.get()) s->Loading.Remove(this, &UnlockArea::OnLoading);
}

void UnlockArea::Start() {
    auto* store = ResourceController::Instance();
    for (size_t i = 0; i < areaRequirements.size() && i < resourcePoints.size(); ++i) {
        auto* point = resourcePoints[i].get();
        const ResourceInfo* info = store ? store->GetResourceInfo(areaRequirements[i].resourceType) : nullptr;
        if (point && info) point->SetResourceSprite(info->resourceSprite);
    }
    if (_savable) StartRoutine(SavableObjectsControllersHolder::LoadWhenReady(_savable));
}

void UnlockArea::OnInteractionAreaUserEnteredArea(engine::GameObject* user) {
    // A user without a Collector leaves the current one in place, while a second collector
    // replaces the first.
    if (auto* c = user ? user->GetComponent<Collector>() : nullptr) _collector = c;
}

void UnlockArea::OnInteractionAreaUserExitedArea(engine::GameObject* user) {
    // Whoever leaves, the pad stops taking: the ramp starts over on the next visit.
    if (user && user->GetComponent<Collector>()) _collector = nullptr;
}

void UnlockArea::Update() {
    Collector* collector = _collector.get();
    auto* store = ResourceController::Instance();
    if (!collector || _isUnlocked || !store) {
        // Zeroing both timers here is what restarts the ramp, so it takes one Update without a
        // collector for a new visit to begin at 1 unit.
        _timer = 0.0f;
        _gatherTimer = 0.0f;
        return;
    }
    bool timersMoved = false;
    bool paid = false;
    for (size_t i = 0; i < areaRequirements.size(); ++i) {
        if (_isUnlocked && paid) break;
        AreaRequirement& req = areaRequirements[i];
        if (req.isCompleted) continue;
        const int held = store->GetResourceAmount(req.resourceType);
        // Skipping before the timers move means that standing with nothing to pay does not speed
        // up later payments.
        if (held <= 0) continue;
        // The timers advance once per frame however many costs are payable; otherwise two payable
        // costs would double the ramp's pace.
        if (!timersMoved) {
            const float dt = engine::Time::deltaTime();
            _timer += dt;
            _gatherTimer += dt;
            timersMoved = true;
        }
        // The gather timer is reset only after the loop, so each payable cost gets its payment in
        // the same tick.
        if (_gatherTimer < resourceGatherFrequency) continue;

        // The smallest of ramp, price and stock wins: after 1.5 seconds with a price of 2 and 50
        // held, min(3, 2, 50) takes 2. The outer max keeps a negative price from turning a payment
        // into a refund.
        const int n = std::max(0, std::min({RampAmount(_timer), req.price, held}));
        const bool first = !paid;
        paid = true;
        req.price -= n;
        // Type and remainder are copied so that nothing below reads the cost entry again once
        // listeners have run.
        const ResourceType type = req.resourceType;
        const int remaining = req.price;
        if (req.price <= 0) {
            req.isCompleted = true;
            // The layout must come before CheckUnlocked, because ReorderAreas returns early once
            // the pad is unlocked and the last paid marker would stay visible.
            ReorderAreas();
            CheckUnlocked();
        }
        ResourceGathered.Raise(n, remaining);
        store->DecreaseResourceAmount(type, n);
        if (i < resourcePoints.size())
            if (auto* point = resourcePoints[i].get()) point->SetRemainText(std::to_string(std::max(0, remaining)));
        ResourceBag* bag = collector->resourceBag.get();
        if (bag && store->IsStoredInResourceBag(type)) bag->ChangeCurrentAmount(type, -n);
        if (engine::GameObject* pickup = ResourceVisuals::Spawn(type, collector->CollectionPoint()->position())) {
            auto* point = i < resourcePoints.size() ? resourcePoints[i].get() : nullptr;
            // A pickup with no marker to fly to goes straight back, since CreateResource would
            // otherwise be what despawns it.
            if (point)
                point->CreateResource(pickup, first);
            else
                ResourceVisuals::Despawn(pickup);
        }
    }
    // One save covers all payments of the frame, including an unlocked flag that CheckUnlocked has
    // just written to the record.
    if (paid) {
        _gatherTimer = 0.0f;
        SaveDataChange();
    }
}

void UnlockArea::SaveDataChange() {
    SavableObject* savable = _savable.get();
    if (!savable) return;
    // Despite the key's name, the stored value is the whole cost list with the prices still to pay
    // and the completed flags.
    savable->GetObjectSaveData()->SetGenericValue(kResourceSpentKey, areaRequirements);
    if (auto* holder = SavableObjectsControllersHolder::Instance()) holder->ChangeSaveData(savable);
}

void UnlockArea::CheckUnlocked() {
    // An empty list would count as fully paid, but Update asks only after completing a cost.
    const bool allPaid = std::all_of(areaRequirements.begin(), areaRequirements.end(),
                                     [](const AreaRequirement& r) { return r.isCompleted; });
    if (!allPaid || _isUnlocked) return;
    _isUnlocked = true;
    // The flag enters the record before the delay runs, so a pad reloaded from it in that window
    // opens through OnLoading.
    if (auto* s = _savable.get()) s->GetObjectSaveData()->SetGenericValue(kIsUnlockedKey, true);
    // A delayed call rather than a routine: a pad hidden meanwhile (the tutorials hide pads) still opens.
    _unlockDelay = engine::Tween::DelayedCall(delayBeforeUnlock, this, &UnlockArea::RunDelayedUnlock);
}

void UnlockArea::RunDelayedUnlock() {
    float playTime = 0.0f;
    if (auto* records = GameSaveDataController::Instance()) playTime += records->GetPlaytimeInSeconds();
    if (auto* manager = GameManager::Instance()) playTime += manager->TimeToSave();
    // Only the delayed path reports the unlock; OnLoading calls UnlockActions directly, so loading
    // does not report it again.
    GameEventManager::Instance()->UnlockableUnlocked(areaId, playTime);
    UnlockActions(true);
}

void UnlockArea::UnlockActions(bool withAnim) {
    Unlocked.Raise();
    for (const auto& ref : unlockableObjects) {
        engine::GameObject* object = ref.get();
        if (!object) continue;
        // The object is activated before its Unlock call, and only the first IUnlockable found on
        // it is told.
        object->SetActive(true);
        for (IUnlockable* unlockable : object->GetComponents<IUnlockable>()) {
            unlockable->Unlock(withAnim);
            break;
        }
    }
    if (auto* a = interactionArea.get()) a->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
}

void UnlockArea::ReorderAreas() {
    if (_isUnlocked) return;
    const int left = static_cast<int>(std::count_if(areaRequirements.begin(), areaRequirements.end(),
                                                    [](const AreaRequirement& r) { return !r.isCompleted; }));
    // Centres the row on zero: with an offset of 1.5, three costs sit at -1.5, 0 and 1.5, and two
    // at -0.75 and 0.75.
    float slot = -offsetBetweenArea * static_cast<float>(left - 1) / 2.0f;
    for (size_t i = 0; i < resourcePoints.size(); ++i) {
        auto* point = resourcePoints[i].get();
        if (!point) continue;
        // Markers beyond the end of the cost list take the hiding branch too, which matters when a
        // stored list is shorter than the configured one.
        if (i < areaRequirements.size() && !areaRequirements[i].isCompleted) {
            point->SetRemainText(std::to_string(areaRequirements[i].price));
            point->SetVisibility(true);
            point->MoveResourcePoint(slot);
            slot += offsetBetweenArea;
        } else {
            point->SetVisibility(false);
        }
    }
    if (auto* r = _resize.get()) r->Resize(left);
}

void UnlockArea::OnLoading(std::shared_ptr<ObjectSaveData> data) {
    if (!data) return;
    // A record without this key leaves the current flag untouched.
    if (auto unlocked = data->GetValueByKey<bool>(kIsUnlockedKey)) _isUnlocked = *unlocked;
    if (data->IsKeyExists(kResourceSpentKey)) {
        if (auto stored = data->GetValueByKey<std::vector<AreaRequirement>>(kResourceSpentKey))
            areaRequirements = *stored;
        else
            engine::Log::Error("Unlock pad {}: the stored \"{}\" is not a list of costs; the configured costs stay",
                               gameObject()->name(), kResourceSpentKey);
    }
    // Layout first (an unlocked pad skips it), then an unlocked pad opens at once.
    ReorderAreas();
    if (_isUnlocked) UnlockActions(false);
}
