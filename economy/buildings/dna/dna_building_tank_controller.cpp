/*
 * Fills a tank with one resource, a unit at a time, while a collector stands in the area. Update
 * decides when a unit is due and GatherOne pays for it, redraws the indicator, stores the new
 * amount and raises RequiredResourceCollected on reaching the goal. OnLoading restores the amount
 * and the flag that permits gathering. A small population sign with a text and a fade is defined
 * here as well.
 */
#include "economy/buildings/dna/dna_building_tank_controller.h"

#include "economy/areas/interaction_area.h"
#include "economy/bags/resource_bag.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "engine/core/field_json.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "interface/indicators/fade_rule.h"
#include "interface/indicators/resource_indicator.h"

ENGINE_REGISTER_COMPONENT(DnaBuildingTankController);
ENGINE_REGISTER_COMPONENT(DnaBuildingPopulationIndicator);

void DnaBuildingTankController::Describe(engine::Settings<DnaBuildingTankController>& s) {
    s.Field("interactionArea", &DnaBuildingTankController::interactionArea);
    s.Field("resourceType", &DnaBuildingTankController::resourceType);
    s.Field("requiredResourceAmount", &DnaBuildingTankController::requiredResourceAmount);
    s.Field("gatherFrequency", &DnaBuildingTankController::gatherFrequency);
    s.Field("gatherPoint", &DnaBuildingTankController::gatherPoint);
    s.Field("resourceIndicator", &DnaBuildingTankController::resourceIndicator);
}

void DnaBuildingTankController::Awake() { _savableObject = GetComponent<SavableObject>(); }

void DnaBuildingTankController::OnEnable() {
    if (auto* a = interactionArea.get())
        a->AddListeners(this, &DnaBuildingTankController::OnUserEntered, &DnaBuildingTankController::OnUserExited);
    if (auto* s = _savableObject.get()) s->Loading.Add(this, &DnaBuildingTankController::OnLoading);
}

void DnaBuildingTankController::OnDisable() {
    if (auto* a = interactionArea.get())
        a->RemoveListeners(this, &DnaBuildingTankController::OnUserEntered, &DnaBuildingTankController::OnUserExited);
    if (auto* s = _savableObject.get()) s->Loading.Remove(this, &DnaBuildingTankController::OnLoading);
}

void DnaBuildingTankController::OnUserEntered(engine::GameObject* user) {
    // A visitor without a Collector leaves the current one in place.
    if (user)
        if (Collector* c = user->GetComponent<Collector>()) _currentCollector = c;
}

void DnaBuildingTankController::OnUserExited(engine::GameObject*) { _currentCollector = nullptr; }

void DnaBuildingTankController::Update() {
    // A full tank stops here, which also keeps RequiredResourceCollected from being raised again.
    if (!_canGatherResource || !_currentCollector || _currentResourceAmount >= requiredResourceAmount) return;
    ResourceController* store = ResourceController::Instance();
    if (!store || store->GetResourceAmount(resourceType) <= 0) return;
    // Time adds up only while a unit could be taken. It is not reset when the collector leaves, so
    // a part-run interval carries over to the next visit.
    _gatherTimer += engine::Time::deltaTime();
    // gatherFrequency is the wait in seconds between units, so a larger value gathers more slowly.
    // With 0.1 and frames of 0.04 s the timer reads 0.04, 0.08, 0.12 and a unit is taken on the
    // third frame; the extra 0.02 is dropped. At most one unit is taken per frame.
    if (_gatherTimer < gatherFrequency) return;
    _gatherTimer = 0.0f;
    GatherOne();
}

void DnaBuildingTankController::GatherOne() {
    // Relies on Update having just checked the store and the collector; neither is tested again
    // here.
    ResourceController::Instance()->Pay(resourceType, 1, _currentCollector->resourceBag.get());
    ++_currentResourceAmount;
    if (auto* i = resourceIndicator.get()) i->UpdateIndicator(_currentResourceAmount, requiredResourceAmount);
    if (SavableObject* s = _savableObject.get()) {
        // Stored after each unit, so a half-filled tank keeps its progress.
        s->GetObjectSaveData()->SetGenericValue(kAmountKey, _currentResourceAmount);
        if (auto* holder = SavableObjectsControllersHolder::Instance()) holder->ChangeSaveData(s);
    }
    if (_currentResourceAmount >= requiredResourceAmount) RequiredResourceCollected.Raise();
}

void DnaBuildingTankController::OnLoading(std::shared_ptr<ObjectSaveData> data) {
    if (!data) return;
    // Each value is optional: one that is not found leaves the field as it was.
    if (auto v = data->GetValueByKey<bool>(kCanGatherKey)) _canGatherResource = *v;
    if (auto v = data->GetValueByKey<int>(kAmountKey)) _currentResourceAmount = *v;
    // Redrawn even if nothing was restored. A tank loaded already full does not raise
    // RequiredResourceCollected, because only GatherOne does that.
    if (auto* i = resourceIndicator.get()) i->UpdateIndicator(_currentResourceAmount, requiredResourceAmount);
}

void DnaBuildingPopulationIndicator::Describe(engine::Settings<DnaBuildingPopulationIndicator>& s) {
    s.Field("populationText", &DnaBuildingPopulationIndicator::populationText);
    s.Field("canvasGroup", &DnaBuildingPopulationIndicator::canvasGroup);
}

void DnaBuildingPopulationIndicator::UpdateIndicator(const std::string& text) {
    if (auto* t = populationText.get()) t->SetText(text);
}

// _fadeTween is passed along on each call, so showing and hiding share one tween.
void DnaBuildingPopulationIndicator::ShowIndicator(bool show) { SignFade::Apply(canvasGroup.get(), _fadeTween, show); }
