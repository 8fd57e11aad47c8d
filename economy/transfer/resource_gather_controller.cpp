/*
 * Takes payment for a list of stages from the collector standing in an area. The area events set
 * the collector, Update waits out a delay and then triggers a payment at each interval, and a
 * payment lowers the stage's remaining amounts, books the cost in the store, tells listeners and
 * starts the visual. CheckRequirements then either refreshes the indicator or moves on to the next
 * stage, which ReOrganize loads. The stage index and the remaining amounts are the state that all
 * these steps share, and owners restore progress through ReOrganize.
 */
#include "economy/transfer/resource_gather_controller.h"

#include <algorithm>

#include "economy/areas/interaction_area.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "economy/transfer/resource_gather_movement.h"
#include "economy/transfer/resource_visuals.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/events/shared_interfaces.h"

ENGINE_REGISTER_COMPONENT(ResourceGatherController);

void ResourceGatherController::Awake() {
    // Starts at stage 0 with full amounts, so saved progress has to be passed to ReOrganize after
    // Awake or it is overwritten here.
    ReOrganize(0, nullptr);
    ShowResourceIndicator(false);
}

void ResourceGatherController::OnEnable() {
    if (auto* a = gatheringArea.get()) {
        a->AddListeners(this, &ResourceGatherController::OnGatheringAreaEntered, &ResourceGatherController::OnGatheringAreaExited);
    }
    if (auto* a = multiResourceIndicatorArea.get()) {
        a->AddListeners(this, &ResourceGatherController::OnIndicatorAreaEntered, &ResourceGatherController::OnIndicatorAreaExited);
    }
}

void ResourceGatherController::OnDisable() {
    if (auto* a = gatheringArea.get()) {
        a->RemoveListeners(this, &ResourceGatherController::OnGatheringAreaEntered, &ResourceGatherController::OnGatheringAreaExited);
    }
    if (auto* a = multiResourceIndicatorArea.get()) {
        a->RemoveListeners(this, &ResourceGatherController::OnIndicatorAreaEntered, &ResourceGatherController::OnIndicatorAreaExited);
    }
}

void ResourceGatherController::OnGatheringAreaEntered(engine::GameObject* user) {
    auto* collector = user ? user->GetComponent<Collector>() : nullptr;
    if (!collector) return;
    // Raised before the collector is stored, so a listener that calls GetCollector during the
    // event still reads the earlier value.
    CollectorEnteredInteractionArea.Raise(collector);
    _collector = collector;
    // Where a separate indicator area is set, that area alone decides when the indicator shows on
    // entry and exit.
    if (!multiResourceIndicatorArea) ShowResourceIndicator(true);
}

void ResourceGatherController::OnGatheringAreaExited(engine::GameObject* user) {
    auto* collector = user ? user->GetComponent<Collector>() : nullptr;
    if (!collector) return;
    // Raised before the state is cleared, so listeners can still ask IsResourceGathered whether
    // anything was paid during this visit.
    CollectorExitedInteractionArea.Raise(collector);
    _collector = nullptr;
    _isResourceGathered = false;
    if (!multiResourceIndicatorArea) ShowResourceIndicator(false);
}

void ResourceGatherController::OnIndicatorAreaEntered(engine::GameObject*) { ShowResourceIndicator(true); }
void ResourceGatherController::OnIndicatorAreaExited(engine::GameObject*) { ShowResourceIndicator(false); }

bool ResourceGatherController::IsCollectorMoving() const {
    Collector* c = _collector.get();
    if (!c) return false;
    // A collector without a movement component counts as standing still.
    auto* movement = c->gameObject()->GetComponent<IMovementController>();
    return movement && movement->IsMoving();
}

void ResourceGatherController::ResetTimers() {
    _gatherDelayTimer = 0.0f;
    _gatherFrequencyTimer = 0.0f;
    _timeSpentInAreaTimer = 0.0f;
}

void ResourceGatherController::Update() {
    // Walking counts as leaving: one moving frame clears all three timers, so the delay and the
    // ramp start over once the collector stands still.
    if (!_collector || !canGatherResources || AreAllResourceNeedsGathered() || IsCollectorMoving()) {
        ResetTimers();
        return;
    }
    const float dt = engine::Time::deltaTime();
    // The delay does not count towards the ramp. With the defaults, the first payment comes after
    // about 0.25 + 0.1 = 0.35 s of standing still.
    if (_gatherDelayTimer < gatherDelay) {
        _gatherDelayTimer += dt;
        return;
    }
    _gatherFrequencyTimer += dt;
    _timeSpentInAreaTimer += dt;
    if (_gatherFrequencyTimer >= gatherFrequency) {
        _gatherFrequencyTimer = 0.0f;
        GatherResource();
    }
}

int ResourceGatherController::RampAmount() const {
    return increaseGatheredResourceAmountByTime ? GetNByTime(_timeSpentInAreaTimer) : 1;
}

// Pays for one type per tick, the first in entry order that is still needed and in stock. A type
// the store has run out of is passed over, so it does not hold up those after it.
void ResourceGatherController::GatherResource() {
    auto* store = ResourceController::Instance();
    if (!store) return;
    bool anyLeft = false;
    for (const auto& [type, remaining] : _currentNeededResourcesAndAmounts) {
        if (remaining >= 1) anyLeft = true;
        if (remaining <= 0) continue;
        const int held = store->GetResourceAmount(type);
        if (held <= 0) continue;
        // The smallest of the three wins: with a ramp of 7, 3 held and 5 remaining, 3 are paid.
        // Neither the store nor the remaining amount can fall below zero through this.
        const int n = std::max(0, std::min({RampAmount(), held, remaining}));
        _isResourceGathered = true;
        // `type` refers into the list of remaining amounts, which a listener may rebuild through
        // ReOrganize. The copy stays valid for the calls that follow.
        const ResourceType paid = type;
        GatherResourceMathematically(paid, n);
        ResourceGathered.Raise(paid, n);
        GatherResourceVisually(paid);
        CheckRequirements();
        // The loop must end here, because CheckRequirements may have loaded the next stage and
        // replaced the list being walked.
        return;
    }
    // A stage restored with nothing left to pay would otherwise block the building for good: the
    // first tick of a collector standing here completes it.
    if (!anyLeft && !_currentNeededResourcesAndAmounts.empty()) CheckRequirements();
}

// Relies on GatherResource having checked that the store exists. The remaining amount drops before
// Pay, so code that reacts to the store's change already reads the lowered figure. Without a bag,
// Pay receives null.
void ResourceGatherController::GatherResourceMathematically(ResourceType type, int amount) {
    for (auto& [t, remaining] : _currentNeededResourcesAndAmounts)
        if (t == type) remaining -= amount;
    Collector* c = _collector.get();
    ResourceController::Instance()->Pay(type, amount, c ? c->resourceBag.get() : nullptr);
}

void ResourceGatherController::GatherResourceVisually(ResourceType type) {
    Collector* c = _collector.get();
    // A listener may have ended the visit by now. The payment is already booked, so only the
    // flight is skipped.
    if (!c) return;
    ResourceVisuals::Fly(type, c->CollectionPoint()->position(), resourceCollectionPoint.get(),
                         resourceGatherMovement.get());
}

void ResourceGatherController::CheckRequirements() {
    const bool paid = std::all_of(_currentNeededResourcesAndAmounts.begin(), _currentNeededResourcesAndAmounts.end(),
                                  [](const auto& e) { return e.second < 1; });
    if (!paid) {
        UpdateIndicator();
        return;
    }
    // Listeners should not select another stage during this call: the index is read again for the
    // increment below. With two stages, paying stage 0 loads stage 1, and paying stage 1 moves the
    // index to 2, which AreAllResourceNeedsGathered reads as finished.
    AllCurrentNeededResourcesGathered.Raise(_currentIndex);
    ++_currentIndex;
    if (_currentIndex < ResourceNeedCount()) {
        ReOrganize(_currentIndex, nullptr);
    } else {
        AllNeededResourcesGathered.Raise();
        SetCanGatherResources(false);
    }
}

// An empty list returns early with the index as it was; at 0 stages, index 0 already counts as
// finished and Update stays idle.
void ResourceGatherController::ReOrganize(int lastIndex, const NeededAmounts* lastNeeded) {
    if (resourcesNeeded.empty()) return;
    const int last = ResourceNeedCount() - 1;
    // Clamping keeps the index on a real stage: with three stages, 5 becomes 2 and -1 becomes 0. A
    // finished index therefore comes back as the last stage, and its saved amounts decide whether
    // anything is still owed.
    _currentIndex = lastIndex < 0 ? 0 : std::min(lastIndex, last);
    // `lastNeeded` must not point at this same list, which is emptied before the saved amounts are
    // read.
    _currentNeededResourcesAndAmounts.clear();
    for (const auto& e : resourcesNeeded[_currentIndex].resourceTypeResourceAmountEntries)
        _currentNeededResourcesAndAmounts.emplace_back(e.resourceType, e.amount);
    if (lastNeeded) {
        // Saved amounts replace the full ones by type. For a stage of Iron 10 and Wood 5, a save
        // with Iron 4 and Money 9 gives Iron 4 and Wood 5.
        for (const auto& [type, amount] : *lastNeeded)
            for (auto& [t, remaining] : _currentNeededResourcesAndAmounts)
                if (t == type) remaining = amount;
    }
    UpdateIndicator();
}

void ResourceGatherController::ReOrganize(int lastIndex, const std::map<ResourceType, int>& lastNeeded) {
    NeededAmounts saved(lastNeeded.begin(), lastNeeded.end());
    ReOrganize(lastIndex, &saved);
}

// Switching off keeps the collector, so switching on again resumes without a new entry, though the
// delay runs afresh because Update cleared the timers meanwhile.
void ResourceGatherController::SetCanGatherResources(bool value) {
    canGatherResources = value;
    if (auto* ind = multiResourceIndicator.get()) ind->gameObject()->SetActive(value);
}

void ResourceGatherController::ShowResourceIndicator(bool show) {
    if (auto* ind = multiResourceIndicator.get()) ind->ShowResourceIndicator(show);
}

void ResourceGatherController::UpdateIndicator() {
    if (auto* ind = multiResourceIndicator.get()) {
        // The map orders the amounts by type instead of by entry, and types already paid are
        // passed along with their 0.
        std::map<ResourceType, int> amounts(_currentNeededResourcesAndAmounts.begin(),
                                            _currentNeededResourcesAndAmounts.end());
        ind->UpdateIndicator(amounts);
    }
}
