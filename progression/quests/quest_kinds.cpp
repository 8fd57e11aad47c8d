/*
 * Turns game events into progress for the different kinds of quest. Each kind subscribes in
 * OnEnable, filters what it hears in a small handler and passes a count to IncreaseQuestProgress,
 * which does the clamping and completion. Some listen on the global event bus, others to one
 * particular object, which they remember in _heard so that they unsubscribe from the same source
 * they joined. Every OnDisable here finishes with Quest::OnDisable, without which a pan in
 * progress would never hand back the camera. Two kinds also use the pan hooks to show something at
 * the target while the camera rests there.
 */
#include "progression/quests/quest_kinds.h"

#include "economy/providers/breakable_resource_provider.h"
#include "economy/resources/resource_type.h"
#include "economy/transfer/resource_gather_controller.h"
#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "world/dome/dome.h"

ENGINE_REGISTER_COMPONENT(ApplyUpgradeQuest);
ENGINE_REGISTER_COMPONENT(BreakResourceProvidersQuest);
ENGINE_REGISTER_COMPONENT(CollectResourceFromWarehouseBoxQuest);
ENGINE_REGISTER_COMPONENT(CollectResourceQuest);
ENGINE_REGISTER_COMPONENT(CompleteResourceGathererTaskQuest);
ENGINE_REGISTER_COMPONENT(ConvertResourceQuest);
ENGINE_REGISTER_COMPONENT(EnterDomeQuest);
ENGINE_REGISTER_COMPONENT(KillEnemiesQuest);
ENGINE_REGISTER_COMPONENT(LaunchSpaceshipQuest);
ENGINE_REGISTER_COMPONENT(ProduceCitizenQuest);
ENGINE_REGISTER_COMPONENT(SellResourceQuest);

using Brindle::EventManager::Get;

// ---- upgrade ----

void ApplyUpgradeQuest::Describe(engine::Settings<ApplyUpgradeQuest>& s) {
    s.Inherit<Quest>();
    s.Field("upgradeBuilding", &ApplyUpgradeQuest::upgradeBuilding);
    s.Field("level", &ApplyUpgradeQuest::level);
}

IQuestUpgradeBuilding* ApplyUpgradeQuest::Building() const {
    // Looked up afresh on each call; the result is null when no building is set or it carries no
    // such component.
    return upgradeBuilding ? upgradeBuilding->GetComponent<IQuestUpgradeBuilding>() : nullptr;
}

void ApplyUpgradeQuest::OnEnable() {
    _heard = Building();
    // Kept beside the interface pointer because that pointer alone cannot show whether the
    // building behind it still exists.
    _heardObject = upgradeBuilding;
    if (_heard) _heard->UpgradeApplied.Add(this, &ApplyUpgradeQuest::OnUpgradeApplied);
}

void ApplyUpgradeQuest::OnDisable() {
    // Removes the listener from the source joined in OnEnable, not from the current
    // upgradeBuilding, which may have changed. If the building is already gone there is nothing to
    // remove from.
    if (_heard && _heardObject) _heard->UpgradeApplied.Remove(this, &ApplyUpgradeQuest::OnUpgradeApplied);
    _heard = nullptr;
    // Comes last and may still call PanSequenceCompletedActions to close the panel. That hook
    // finds the building through Building(), so clearing _heard beforehand does not affect it.
    Quest::OnDisable();
}

void ApplyUpgradeQuest::OnUpgradeApplied(int newLevel, engine::Ref<Collector>) {
    // The match is exact: with level set to 3, reaching 3 adds one step, while reaching 2 or 4
    // adds nothing.
    if (newLevel == level) IncreaseQuestProgress(1);
}

void ApplyUpgradeQuest::CameraArrivedToPanDestinationActions() {
    // Opens the panel when the camera arrives, so it is visible during the wait.
    if (IQuestUpgradeBuilding* b = Building()) b->ShowUpgradeBuildingPanel(true);
}

void ApplyUpgradeQuest::PanSequenceCompletedActions() {
    // Also reached when a pan is cut short, because EndPan calls this hook on both paths, so the
    // panel does not stay open.
    if (IQuestUpgradeBuilding* b = Building()) b->ShowUpgradeBuildingPanel(false);
}

// ---- break deposits ----

void BreakResourceProvidersQuest::Describe(engine::Settings<BreakResourceProvidersQuest>& s) {
    s.Inherit<Quest>();
    s.Field("resourceType", &BreakResourceProvidersQuest::resourceType);
}

void BreakResourceProvidersQuest::OnEnable() {
    Get<BreakableResourceProviderDestroyed>().AddListener(this, &BreakResourceProvidersQuest::OnProviderDestroyed);
}

void BreakResourceProvidersQuest::OnDisable() {
    Get<BreakableResourceProviderDestroyed>().RemoveListener(this, &BreakResourceProvidersQuest::OnProviderDestroyed);
    // The base class has to run after unsubscribing as well: it ends a pan that is still under
    // way.
    Quest::OnDisable();
}

void BreakResourceProvidersQuest::OnProviderDestroyed(engine::Ref<BreakableResourceProvider> provider) {
    // The reference is tested before its type is read, since an event about a destroyed provider
    // may carry an empty one.
    if (provider && provider->ResourceType() == resourceType) IncreaseQuestProgress(1);
}

// ---- warehouse box ----

void CollectResourceFromWarehouseBoxQuest::Describe(engine::Settings<CollectResourceFromWarehouseBoxQuest>& s) {
    s.Inherit<Quest>();
    s.Field("warehouseBoxCollectController", &CollectResourceFromWarehouseBoxQuest::warehouseBoxCollectController);
}

void CollectResourceFromWarehouseBoxQuest::OnEnable() {
    // The source is found through its interface, so the assigned object may be of any kind that
    // carries such a component. Without one the quest stays subscribed to nothing and this class
    // adds no progress.
    _heard = warehouseBoxCollectController
                 ? warehouseBoxCollectController->GetComponent<IQuestWarehouseBoxCollectSource>()
                 : nullptr;
    _heardObject = warehouseBoxCollectController;
    if (_heard) _heard->ResourceCollected.Add(this, &CollectResourceFromWarehouseBoxQuest::OnResourceCollected);
}

void CollectResourceFromWarehouseBoxQuest::OnDisable() {
    // Both must hold: _heard says a subscription was made, and _heardObject says its owner is
    // still alive to be called.
    if (_heard && _heardObject)
        _heard->ResourceCollected.Remove(this, &CollectResourceFromWarehouseBoxQuest::OnResourceCollected);
    _heard = nullptr;
    Quest::OnDisable();
}

// The event carries no amount, so each collection counts as one step however much was taken.
void CollectResourceFromWarehouseBoxQuest::OnResourceCollected() { IncreaseQuestProgress(1); }

// ---- collect ----

void CollectResourceQuest::Describe(engine::Settings<CollectResourceQuest>& s) {
    s.Inherit<Quest>();
    s.Field("resourceType", &CollectResourceQuest::resourceType);
}

void CollectResourceQuest::OnEnable() {
    Get<ResourceCollected>().AddListener(this, &CollectResourceQuest::OnResourceCollected);
}

void CollectResourceQuest::OnDisable() {
    Get<ResourceCollected>().RemoveListener(this, &CollectResourceQuest::OnResourceCollected);
    Quest::OnDisable();
}

void CollectResourceQuest::OnResourceCollected(ResourceType type) {
    // Counts one step per event of the wanted type; other resources leave progress untouched.
    if (type == resourceType) IncreaseQuestProgress(1);
}

// ---- gatherer stage ----

void CompleteResourceGathererTaskQuest::Describe(engine::Settings<CompleteResourceGathererTaskQuest>& s) {
    s.Inherit<Quest>();
    s.Field("resourceGatherController", &CompleteResourceGathererTaskQuest::resourceGatherController);
    s.Field("taskIndex", &CompleteResourceGathererTaskQuest::taskIndex);
}

void CompleteResourceGathererTaskQuest::OnEnable() {
    // Subscribes to a remembered copy of the reference, so OnDisable leaves the same controller
    // even if the field is reassigned in between.
    _heard = resourceGatherController;
    if (_heard)
        _heard->AllCurrentNeededResourcesGathered.Add(this,
                                                      &CompleteResourceGathererTaskQuest::OnAllCurrentNeededResourcesGathered);
}

void CompleteResourceGathererTaskQuest::OnDisable() {
    if (_heard)
        _heard->AllCurrentNeededResourcesGathered.Remove(
            this, &CompleteResourceGathererTaskQuest::OnAllCurrentNeededResourcesGathered);
    // Cleared so that a second disable cannot remove the listener again; the next OnEnable picks
    // up the field anew.
    _heard = {};
    Quest::OnDisable();
}

void CompleteResourceGathererTaskQuest::OnAllCurrentNeededResourcesGathered(int index) {
    // Only the matching stage counts: with taskIndex 2, finishing stage 1 or 3 adds nothing.
    if (index == taskIndex) IncreaseQuestProgress(1);
}

void CompleteResourceGathererTaskQuest::CameraArrivedToPanDestinationActions() {
    // Uses the configured field, not _heard, because Quest::OnDisable can run the closing hook
    // after _heard has been cleared.
    if (resourceGatherController) resourceGatherController->ShowResourceIndicator(true);
}

void CompleteResourceGathererTaskQuest::PanSequenceCompletedActions() {
    // Undoes the arrival hook at the end of a pan, whether it ran its course or was interrupted.
    if (resourceGatherController) resourceGatherController->ShowResourceIndicator(false);
}

// ---- convert ----

void ConvertResourceQuest::Describe(engine::Settings<ConvertResourceQuest>& s) {
    s.Inherit<Quest>();
    s.Field("toResourceType", &ConvertResourceQuest::toResourceType);
}

void ConvertResourceQuest::OnEnable() {
    Get<ConverterProduceButtonClicked>().AddListener(this, &ConvertResourceQuest::OnConverterProduceButtonClicked);
}

void ConvertResourceQuest::OnDisable() {
    Get<ConverterProduceButtonClicked>().RemoveListener(this, &ConvertResourceQuest::OnConverterProduceButtonClicked);
    Quest::OnDisable();
}

void ConvertResourceQuest::OnConverterProduceButtonClicked(ResourceType, ResourceType to, int amountToConvert) {
    // Progress is half the amount put in, rounded down by integer division: 10 gives 5, 7 gives 3
    // and 1 gives 0. The source type is ignored, and the count is made on the button click. A
    // result of 0 still raises the progress event while the quest is open.
    if (to == toResourceType) IncreaseQuestProgress(amountToConvert / 2);
}

// ---- dome ----

void EnterDomeQuest::Describe(engine::Settings<EnterDomeQuest>& s) {
    s.Inherit<Quest>();
    s.Field("dome", &EnterDomeQuest::dome);
}

void EnterDomeQuest::OnEnable() {
    _heard = dome;
    // Each entry raises this event anew, so a quest asking for 3 can be met by the same dome
    // entered three times.
    if (_heard) _heard->PlayerEnteredDome.Add(this, &EnterDomeQuest::OnPlayerEnteredDome);
}

void EnterDomeQuest::OnDisable() {
    // The reference is tested again because the dome may have been destroyed since OnEnable.
    if (_heard) _heard->PlayerEnteredDome.Remove(this, &EnterDomeQuest::OnPlayerEnteredDome);
    _heard = {};
    Quest::OnDisable();
}

void EnterDomeQuest::OnPlayerEnteredDome() { IncreaseQuestProgress(1); }

// ---- bus counters ----

void KillEnemiesQuest::OnEnable() { Get<EnemyKilled>().AddListener(this, &KillEnemiesQuest::OnEnemyKilled); }
void KillEnemiesQuest::OnDisable() {
    Get<EnemyKilled>().RemoveListener(this, &KillEnemiesQuest::OnEnemyKilled);
    Quest::OnDisable();
}
// The pool type is ignored, so a kill of any enemy type counts as one.
void KillEnemiesQuest::OnEnemyKilled(Brindle::PoolManager::Pools::Types) { IncreaseQuestProgress(1); }

void LaunchSpaceshipQuest::OnEnable() {
    Get<SpaceshipLaunched>().AddListener(this, &LaunchSpaceshipQuest::OnSpaceshipLaunched);
}
void LaunchSpaceshipQuest::OnDisable() {
    Get<SpaceshipLaunched>().RemoveListener(this, &LaunchSpaceshipQuest::OnSpaceshipLaunched);
    Quest::OnDisable();
}
// Nothing is filtered here: each launch heard on the bus adds one step.
void LaunchSpaceshipQuest::OnSpaceshipLaunched() { IncreaseQuestProgress(1); }

void ProduceCitizenQuest::OnEnable() { Get<CitizenProduced>().AddListener(this, &ProduceCitizenQuest::OnCitizenProduced); }
void ProduceCitizenQuest::OnDisable() {
    Get<CitizenProduced>().RemoveListener(this, &ProduceCitizenQuest::OnCitizenProduced);
    Quest::OnDisable();
}
// One step per event; citizens produced while the quest is disabled are not heard and not made up
// later.
void ProduceCitizenQuest::OnCitizenProduced() { IncreaseQuestProgress(1); }

void SellResourceQuest::OnEnable() { Get<ResourceSold>().AddListener(this, &SellResourceQuest::OnResourceSold); }
void SellResourceQuest::OnDisable() {
    Get<ResourceSold>().RemoveListener(this, &SellResourceQuest::OnResourceSold);
    Quest::OnDisable();
}
// Counts units sold, not sales: selling 30 at progress 80 of 100 gives 110, which the base class
// clamps to 100 and completes. The second value plays no part.
void SellResourceQuest::OnResourceSold(int amount, int) { IncreaseQuestProgress(amount); }
