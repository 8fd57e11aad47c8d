/*
 * Moves single resource types between a building, the shared store and a collector's bag. The
 * source and the sink both listen to an area, remember the collector in it and run two timers in
 * Update: one paces the ticks, the other feeds the ramp that sets their size. A tick books the
 * amounts first, then raises its event and sends a visual. The giver has no timers and books its
 * whole reward in one call. Source and sink get their amounts from Initialize.
 */
#include "economy/transfer/single_resource_transfers.h"

#include <algorithm>

#include "economy/areas/interaction_area.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "economy/transfer/resource_gather_movement.h"
#include "economy/transfer/resource_visuals.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"

ENGINE_REGISTER_COMPONENT(SingleResourceCollectionController);
ENGINE_REGISTER_COMPONENT(SingleResourceGatherController);
ENGINE_REGISTER_COMPONENT(ResourceGiver);
ENGINE_REGISTER_COMPONENT(SingleResourceGatherer);

namespace {
void ForIndicators(ResourceIndicator* ind, const std::function<void(ResourceIndicator&)>& fn) {
    if (ind) fn(*ind);
}

// Null for a user without a Collector, which makes the area handlers ignore it.
Collector* CollectorOf(engine::GameObject* user) { return user ? user->GetComponent<Collector>() : nullptr; }
}  // namespace

// ---- source ----

void SingleResourceCollectionController::OnEnable() {
    if (auto* a = collectionArea.get()) {
        a->AddListeners(this, &SingleResourceCollectionController::OnEntered, &SingleResourceCollectionController::OnExited);
    }
}

void SingleResourceCollectionController::OnDisable() {
    if (auto* a = collectionArea.get()) {
        a->RemoveListeners(this, &SingleResourceCollectionController::OnEntered, &SingleResourceCollectionController::OnExited);
    }
}

void SingleResourceCollectionController::OnEntered(engine::GameObject* user) {
    Collector* c = CollectorOf(user);
    if (!c) return;
    // Raised before the collector is stored, so a listener runs while this component still has the
    // earlier value.
    CollectorEnteredInteractionArea.Raise(c);
    _collector = c;
}

void SingleResourceCollectionController::OnExited(engine::GameObject* user) {
    Collector* c = CollectorOf(user);
    if (!c) return;
    CollectorExitedInteractionArea.Raise(c);
    // The timers are left as they are; Update clears them on its next run without a collector.
    _collector = nullptr;
}

void SingleResourceCollectionController::Initialize(ResourceType resourceType, int currentAmount) {
    _resourceType = resourceType;
    _currentAmount = currentAmount;
    if (auto* ind = resourceIndicator.get()) {
        auto* store = ResourceController::Instance();
        if (const ResourceInfo* info = store ? store->GetResourceInfo(resourceType) : nullptr)
            ind->SetResourceImageSprite(info->resourceSprite);
    }
    ShowIndicator(_currentAmount > 0);
}

void SingleResourceCollectionController::IncreaseCurrentAmount(int amount) {
    _currentAmount += amount;
    if (_currentAmount > 0) ShowIndicator(true);
}

void SingleResourceCollectionController::ShowIndicator(bool show) {
    const int stock = _currentAmount;
    ForIndicators(resourceIndicator.get(), [&](ResourceIndicator& ind) {
        if (show) ind.UpdateIndicator(stock, 0);
        ind.ShowResourceIndicator(show);
    });
}

void SingleResourceCollectionController::Update() {
    Collector* c = _collector.get();
    if (!c || !canCollectResources || _currentAmount <= 0) {
        _gatherFrequencyTimer = 0.0f;
        _timeSpentInAreaTimer = 0.0f;
        return;
    }
    // A full bag freezes both timers instead of clearing them, so a collector who had stood for
    // 2.5 s goes on at 5 per tick once there is room.
    if (ResourceBag* bag = c->resourceBag.get(); bag && bag->IsFull()) return;
    const float dt = engine::Time::deltaTime();
    _gatherFrequencyTimer += dt;
    _timeSpentInAreaTimer += dt;
    if (_gatherFrequencyTimer >= gatherFrequency) {
        // The surplus is dropped, not carried over: with 0.03 s frames a 0.1 s tick fires at 0.12
        // s and counts from 0 again. One frame therefore makes one tick at most.
        _gatherFrequencyTimer = 0.0f;
        Collect();
    }
}

void SingleResourceCollectionController::Collect() {
    Collector* c = _collector.get();
    ResourceBag* bag = c ? c->resourceBag.get() : nullptr;
    if (_currentAmount <= 0 || (bag && bag->IsFull())) return;
    auto* store = ResourceController::Instance();
    // Only bag-stored types take bag room and go into the bag, as every other transfer keeps them.
    const bool bagged = bag && store && store->IsStoredInResourceBag(_resourceType);
    // The ramp's figure is cut to the free bag room and then to the stock. After 2.5 s the ramp
    // says 5; with 3 places free and 10 in stock, 3 go and 7 stay. Types kept out of the bag skip
    // the first cut.
    int n = GetNByTime(_timeSpentInAreaTimer);
    if (bagged) n = std::min(n, bag->Capacity() - bag->CurrentAmount());
    n = std::max(0, std::min(n, _currentAmount));
    if (n <= 0) return;
    _currentAmount = std::max(0, _currentAmount - n);
    if (store) store->IncreaseResourceAmount(_resourceType, n);
    // The leading :: picks the global event type; the member of the same name would hide it here.
    Brindle::EventManager::Get<::ResourceCollected>().Execute(_resourceType);
    if (bagged) bag->ChangeCurrentAmount(_resourceType, n);
    const int stock = _currentAmount;
    ForIndicators(resourceIndicator.get(), [&](ResourceIndicator& ind) { ind.UpdateIndicator(stock, 0); });
    ResourceCollected.Raise(n, stock);
    if (c && collectionPoint)
        ResourceVisuals::Fly(_resourceType, collectionPoint->position(), c->CollectionPoint(),
                             resourceCollectionMovement.get());
    // Reads the field and not the copy, since a ResourceCollected listener may have refilled the
    // stock, and the indicator should then stay.
    if (_currentAmount <= 0) ShowIndicator(false);
}

// ---- sink ----

void SingleResourceGatherController::OnEnable() {
    if (auto* a = collectionArea.get()) {
        a->AddListeners(this, &SingleResourceGatherController::OnEntered, &SingleResourceGatherController::OnExited);
    }
}

void SingleResourceGatherController::OnDisable() {
    if (auto* a = collectionArea.get()) {
        a->RemoveListeners(this, &SingleResourceGatherController::OnEntered, &SingleResourceGatherController::OnExited);
    }
}

void SingleResourceGatherController::OnEntered(engine::GameObject* user) {
    Collector* c = CollectorOf(user);
    if (!c) return;
    CollectorEnteredInteractionArea.Raise(c);
    _collector = c;
}

void SingleResourceGatherController::OnExited(engine::GameObject* user) {
    Collector* c = CollectorOf(user);
    if (!c) return;
    CollectorExitedInteractionArea.Raise(c);
    _collector = nullptr;
}

void SingleResourceGatherController::Initialize(ResourceType type, int currentAmount, int amountNeeded) {
    resourceType = type;
    Initialize(currentAmount, amountNeeded);
}

// In falling mode currentAmount is what is still owed, in rising mode what has been paid. A count
// that is already complete raises no event here.
void SingleResourceGatherController::Initialize(int currentAmount, int amountNeeded) {
    _currentAmount = currentAmount;
    _amountNeeded = amountNeeded;
    UpdateIndicator();
    CloseIndicatorIfDone();
}

bool SingleResourceGatherController::IsDone() const {
    return increaseCurrentAmount ? _currentAmount >= _amountNeeded : _currentAmount <= 0;
}

void SingleResourceGatherController::Update() {
    Collector* c = _collector.get();
    if (!c || !canGatherResources) {
        _gatherFrequencyTimer = 0.0f;
        _timeSpentInAreaTimer = 0.0f;
        return;
    }
    // An empty bag pauses the sink with its timers kept; a collector without a bag passes this
    // check.
    if (ResourceBag* bag = c->resourceBag.get(); bag && bag->CurrentAmount() <= 0) return;
    if (IsDone()) return;
    const float dt = engine::Time::deltaTime();
    _gatherFrequencyTimer += dt;
    _timeSpentInAreaTimer += dt;
    if (_gatherFrequencyTimer >= gatherFrequency) {
        _gatherFrequencyTimer = 0.0f;
        Gather();
    }
}

void SingleResourceGatherController::Gather() {
    auto* store = ResourceController::Instance();
    if (!store) return;
    const int held = store->GetResourceAmount(resourceType);
    if (held <= 0) return;
    const int remaining = increaseCurrentAmount ? _amountNeeded - _currentAmount : _currentAmount;
    // The ramp's figure is limited by what the store holds and then by what is missing: 10 after
    // 3.5 s, with 8 held and 6 missing, pays 6. The inner max keeps the upper bound from falling
    // below 0, where std::clamp would be undefined.
    const int n = std::clamp(std::min(GetNByTime(_timeSpentInAreaTimer), held), 0, std::max(0, remaining));
    if (n <= 0) return;
    // The count changes before the payment, so whatever reacts to it reads the new value.
    _currentAmount += increaseCurrentAmount ? n : -n;
    Collector* c = _collector.get();
    store->Pay(resourceType, n, c ? c->resourceBag.get() : nullptr);
    UpdateIndicator();
    ResourceCollected.Raise(n, _currentAmount);
    if (c) ResourceVisuals::Fly(resourceType, c->CollectionPoint()->position(), collectionPoint.get(),
                                resourceGatherMovement.get());
    // Marks the tick that completes the count. Update then returns at IsDone, so this is not
    // raised again until Initialize reopens the count.
    if (IsDone()) NeededResourceCollected.Raise();
    CloseIndicatorIfDone();
}

void SingleResourceGatherController::UpdateIndicator() {
    const int count = _currentAmount;
    const int needed = _amountNeeded;
    ForIndicators(resourceIndicator.get(), [&](ResourceIndicator& ind) { ind.UpdateIndicator(count, needed); });
}

void SingleResourceGatherController::CloseIndicatorIfDone() {
    if (!closeIndicator || increaseCurrentAmount) return;
    if (_currentAmount <= 0 || _currentAmount >= _amountNeeded)
        ForIndicators(resourceIndicator.get(), [](ResourceIndicator& ind) { ind.ShowResourceIndicator(false); });
}

// ---- giver ----

void ResourceGiver::GiveResourceToCollector(Collector* collector, ResourceType resourceType, int resourceAmount) {
    auto* store = ResourceController::Instance();
    if (!store) return;
    // The store is credited even without a collector; visuals and bag are then skipped.
    store->IncreaseResourceAmount(resourceType, resourceAmount);
    if (collector) {
        // The number of visuals comes from the setting, not from the reward: with 10 set, rewards
        // of 3 and of 300 both send 10.
        for (int i = 0; i < visualResourceAmount; ++i)
            ResourceVisuals::Fly(resourceType, transform()->position(), collector->CollectionPoint(),
                                 resourceGatherMovement.get());
        ResourceBag* bag = collector->resourceBag.get();
        if (bag && store->IsStoredInResourceBag(resourceType)) bag->ChangeCurrentAmount(resourceType, resourceAmount);
    }
}
