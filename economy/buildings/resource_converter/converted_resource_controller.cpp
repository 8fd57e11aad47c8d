/*
 * Shows what a converter machine has produced and hands it to collectors. A conversion sends a
 * pickup from the exit to the pile, and only its landing raises the collection controller's
 * amount. Collecting reports back to the machine, hides an empty pile and adds to a running total,
 * which goes to analytics when the collector leaves. These steps are driven by events subscribed
 * while the component is enabled, whereas Initialize is called from outside to create the pile and
 * set the starting amount.
 */
#include "economy/buildings/resource_converter/converted_resource_controller.h"

#include <algorithm>

#include "economy/buildings/resource_converter/resource_conversion_controller.h"
#include "economy/buildings/resource_converter/resource_converter_machine.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "economy/transfer/resource_visuals.h"
#include "economy/transfer/single_resource_transfers.h"
#include "engine/core/type_info.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "services/analytics/game_event_manager.h"
#include "world/flow/level_manager.h"

ENGINE_REGISTER_COMPONENT(ConvertedResourceController);

void ConvertedResourceController::Describe(engine::Settings<ConvertedResourceController>& s) {
    s.Field("resourceConverterMachine", &ConvertedResourceController::resourceConverterMachine);
    s.Field("collectionController", &ConvertedResourceController::collectionController);
    s.Field("resourceExitPoint", &ConvertedResourceController::resourceExitPoint);
    s.Field("resourceExitMovementPoint", &ConvertedResourceController::resourceExitMovementPoint);
    s.Field("resourceExitAnimDuration", &ConvertedResourceController::resourceExitAnimDuration);
    s.Field("resourcePilePoint", &ConvertedResourceController::resourcePilePoint);
    s.Field("machineRenderer", &ConvertedResourceController::machineRenderer);
}

void ConvertedResourceController::Awake() {
    // An assigned machine wins; otherwise it is looked up on the same object.
    _machine = resourceConverterMachine ? resourceConverterMachine.get() : GetComponent<ResourceConverterMachine>();
    _resourceConversionController = GetComponent<ResourceConversionController>();
    if (auto* r = machineRenderer.get()) {
        auto materials = r->materials();
        // The band is taken to be the second material; with fewer than two, _bandMat stays empty
        // and SetBandSpeed does nothing.
        if (materials.size() > 1) _bandMat = materials[1];
    }
}

void ConvertedResourceController::OnEnable() {
    if (auto* m = _machine.get()) m->ResourceConverted.Add(this, &ConvertedResourceController::OnResourceConverted);
    if (auto* c = collectionController.get()) {
        c->ResourceCollected.Add(this, &ConvertedResourceController::OnResourceCollected);
        c->CollectorExitedInteractionArea.Add(this, &ConvertedResourceController::OnCollectorExited);
    }
    if (auto* i = _resourceConversionController.get())
        i->ProductionStarted.Add(this, &ConvertedResourceController::OnProductionStarted);
}

void ConvertedResourceController::OnDisable() {
    if (auto* m = _machine.get()) m->ResourceConverted.Remove(this, &ConvertedResourceController::OnResourceConverted);
    if (auto* c = collectionController.get()) {
        c->ResourceCollected.Remove(this, &ConvertedResourceController::OnResourceCollected);
        c->CollectorExitedInteractionArea.Remove(this, &ConvertedResourceController::OnCollectorExited);
    }
    if (auto* i = _resourceConversionController.get())
        i->ProductionStarted.Remove(this, &ConvertedResourceController::OnProductionStarted);
}

// Counts only units that have landed; one still in flight is added at its landing.
int ConvertedResourceController::ConvertedAmount() const {
    return collectionController ? collectionController->CurrentAmount() : 0;
}

void ConvertedResourceController::SetBandSpeed(float speed) {
    if (_bandMat) _bandMat->SetFloat("_Speed", speed);
}

// May run again: a pile that already exists is reused, not created a second time. Without a
// machine nothing happens and the component stays uninitialized.
void ConvertedResourceController::Initialize(int convertedAmount) {
    ResourceConverterMachine* m = _machine.get();
    if (!m) return;
    _isInitialized = true;
    if (!_resourcePile && resourcePilePoint) {
        ResourceController* store = ResourceController::Instance();
        const ResourceInfo* info = store ? store->GetResourceInfo(m->toResourceType) : nullptr;
        if (info && info->resourcePilePrefab)
            _resourcePile = engine::Instantiate(info->resourcePilePrefab.get(), resourcePilePoint->position(),
                                                resourcePilePoint->rotation(), resourcePilePoint.get());
    }
    if (auto* pile = _resourcePile.get()) {
        pile->SetActive(true);
        pile->transform()->SetLocalPosition({0, 0, 0});
    }
    if (auto* c = collectionController.get()) c->Initialize(m->toResourceType, convertedAmount);
    _isResourcePileActive = true;
    // An empty start hides the pile at once, without animation, and marks it inactive, so that the
    // first landing knows it has to bring the pile back.
    if (convertedAmount <= 0) ActivateResourcePile(false, false);
    if (m->ResourceAmountToBeConverting() > m->minAmountNeededForConversion) SetBandSpeed(kBandSpeed);
}

// Records the wanted state even when there is no pile object, and stops a running scale tween
// first, so that a hide and a show don't pull at the same transform.
void ConvertedResourceController::ActivateResourcePile(bool active, bool withAnim) {
    _isResourcePileActive = active;
    _resourcePileTween.Kill();
    engine::GameObject* pile = _resourcePile.get();
    if (!pile) return;
    if (!withAnim) {
        pile->transform()->SetLocalScale(active ? engine::Vector3{1, 1, 1} : engine::Vector3{0, 0, 0});
        return;
    }
    _resourcePileTween = engine::Tween::Scale(pile->transform(), active ? 1.0f : 0.0f, kPileTweenDuration)
                             .SetEase(active ? engine::Ease::OutBack : engine::Ease::InBack);
}

void ConvertedResourceController::OnResourceConverted(int amount) {
    ResourceConverterMachine* m = _machine.get();
    if (!m) return;
    const engine::Vector3 exit = resourceExitPoint ? resourceExitPoint->position() : transform()->position();
    engine::GameObject* pickup = ResourceVisuals::Spawn(m->toResourceType, exit);
    // The previous flight lands at once, so its unit reaches the pile before this one sets out.
    _resourceExitSequence.Kill(true);
    // Without a visual the amount is credited immediately, so the count doesn't depend on a pickup
    // being available.
    if (!pickup) {
        OnResourceFlightEnded(nullptr, amount);
        return;
    }
    // The first leg lasts no longer than one conversion interval: a setting of 0.5 s with a
    // conversion every 0.3 s gives 0.3 s. The inner max keeps the upper bound at zero or more,
    // because std::clamp needs it to be no less than the lower one.
    const float d = std::clamp(resourceExitAnimDuration, 0.0f, std::max(0.0f, m->CurrentConversionFrequency()));
    const engine::Vector3 via = resourceExitMovementPoint ? resourceExitMovementPoint->position() : exit;
    const engine::Vector3 to = resourcePilePoint ? resourcePilePoint->position() : exit;
    // Component and pickup may be destroyed during the flight, so the callback holds Refs. A lost
    // component ends the matter; a lost pickup arrives as null and its amount still counts.
    engine::Ref<ConvertedResourceController> self(this);
    engine::Ref<engine::GameObject> ref(pickup);
    _resourceExitSequence = engine::Sequence::Create();
    _resourceExitSequence.Append(engine::Tween::Move(pickup->transform(), via, d).SetEase(engine::Ease::Linear))
        .Append(engine::Tween::Jump(pickup->transform(), to, 0.25f, 1, kJumpDuration).SetEase(engine::Ease::Linear))
        .AppendCallback(
            [self, ref, amount] {
                if (auto* me = self.get()) me->OnResourceFlightEnded(ref.get(), amount);
            },
            gameObject());
}

void ConvertedResourceController::OnResourceFlightEnded(engine::GameObject* pickup, int amount) {
    // The first unit after the pile was emptied brings it back with the animation; while the pile
    // is shown this is skipped, so the tween doesn't restart for each unit.
    if (!_isResourcePileActive) ActivateResourcePile(true, true);
    if (pickup) ResourceVisuals::Despawn(pickup);
    if (auto* c = collectionController.get()) c->IncreaseCurrentAmount(amount);
    // The band stops at a landing, and only when too little input is left for another conversion,
    // so it keeps moving between the units of a running batch.
    if (auto* m = _machine.get(); m && m->ResourceAmountToBeConverting() < m->minAmountNeededForConversion)
        SetBandSpeed(0.0f);
}

void ConvertedResourceController::OnProductionStarted() { SetBandSpeed(kBandSpeed); }

void ConvertedResourceController::OnResourceCollected(int collected, int remaining) {
    // Kept until the collector leaves, so several collections in one visit become one report: 3, 1
    // and 2 are sent as 6.
    _collectedResourceAmount += collected;
    // Passes on the collected units so that the machine's own count falls along with the pile.
    if (auto* m = _machine.get()) m->DecreaseConvertedResource(collected);
    if (remaining <= 0) ActivateResourcePile(false, true);
}

void ConvertedResourceController::OnCollectorExited(Collector*) {
    ResourceConverterMachine* m = _machine.get();
    // A visit in which nothing was collected sends no report.
    if (_collectedResourceAmount <= 0 || !m) return;
    GameEventManager* analytics = GameEventManager::Instance();
    if (!m->IsFirstTimeCollected()) {
        // The first-time event goes out ahead of the regular one, and the flag is set right after
        // it so that later visits skip it.
        analytics->ConverterResourceCollectedFirstTime(LevelManager::RevealedLevelId(), m->AnalyticsId());
        m->SetIsFirstTimeCollected();
    }
    analytics->ConverterResourceCollected(LevelManager::RevealedLevelId(), m->AnalyticsId(), _collectedResourceAmount);
    _collectedResourceAmount = 0;
}
