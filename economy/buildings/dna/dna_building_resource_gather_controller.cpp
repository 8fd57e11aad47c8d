/*
 * Sells citizens one after another against a list of costs. Entering the area records the
 * collector and shows the panel, and a click takes payment, advances _currentIndex and starts
 * DnaBuilding::ProduceCitizen. The building's CitizenProduced event later brings the panel back if
 * a collector is still there. _currentIndex is both the next cost and the number already paid,
 * which is why the building saves it and hands it back through Initialize.
 */
#include "economy/buildings/dna/dna_building_resource_gather_controller.h"

#include <algorithm>

#include "economy/areas/interaction_area.h"
#include "economy/bags/resource_bag.h"
#include "economy/buildings/dna/dna_building.h"
#include "economy/buildings/upgrade/upgrade_building_panel.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "engine/core/field_json.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"

ENGINE_REGISTER_COMPONENT(DnaBuildingResourceGatherController);

void DnaBuildingResourceGatherController::Describe(engine::Settings<DnaBuildingResourceGatherController>& s) {
    s.Field("resourcesNeeded", &DnaBuildingResourceGatherController::resourcesNeeded);
    s.Field("resourceCollectionPoint", &DnaBuildingResourceGatherController::resourceCollectionPoint);
    s.Field("dnaBuildingPanel", &DnaBuildingResourceGatherController::dnaBuildingPanel);
    s.Field("interactionArea", &DnaBuildingResourceGatherController::interactionArea);
}

void DnaBuildingResourceGatherController::Awake() {
    _dnaBuilding = GetComponent<DnaBuilding>();
    if (auto* p = dnaBuildingPanel.get()) p->Initialize(kDescription);
    if (!resourcesNeeded.empty()) Initialize(0);
    // Comes last so that the panel starts hidden whatever Initialize did with it.
    ShowPanel(false);
}

void DnaBuildingResourceGatherController::OnEnable() {
    if (auto* b = _dnaBuilding.get()) b->CitizenProduced.Add(this, &DnaBuildingResourceGatherController::OnBuildingCitizenProduced);
    if (auto* p = dnaBuildingPanel.get())
        p->UpgradeButtonClicked.Add(this, &DnaBuildingResourceGatherController::OnUpgradeButtonClicked);
    if (auto* a = interactionArea.get())
        a->AddListeners(this, &DnaBuildingResourceGatherController::OnUserEntered,
                        &DnaBuildingResourceGatherController::OnUserExited);
}

void DnaBuildingResourceGatherController::OnDisable() {
    if (auto* b = _dnaBuilding.get())
        b->CitizenProduced.Remove(this, &DnaBuildingResourceGatherController::OnBuildingCitizenProduced);
    if (auto* p = dnaBuildingPanel.get())
        p->UpgradeButtonClicked.Remove(this, &DnaBuildingResourceGatherController::OnUpgradeButtonClicked);
    if (auto* a = interactionArea.get())
        a->RemoveListeners(this, &DnaBuildingResourceGatherController::OnUserEntered,
                           &DnaBuildingResourceGatherController::OnUserExited);
}

bool DnaBuildingResourceGatherController::IsPanelShown() const {
    auto* p = dnaBuildingPanel.get();
    return p && p->gameObject()->activeSelf();
}

void DnaBuildingResourceGatherController::ShowPanel(bool show) {
    if (auto* p = dnaBuildingPanel.get()) p->gameObject()->SetActive(show);
}

void DnaBuildingResourceGatherController::Initialize(int index) {
    // The upper limit is the list size itself, one past the last cost, and means everything is
    // sold: with 3 costs, 0 to 2 select an offer and 3 hides the panel. An empty list gives 0 and
    // hides it too.
    _currentIndex = std::clamp(index, 0, CountOfNeededResources());
    if (_currentIndex < CountOfNeededResources()) {
        // This only refreshes the content. Showing the panel is left to the callers, so restoring
        // a save does not open it.
        if (auto* p = dnaBuildingPanel.get()) p->UpdatePanel(&resourcesNeeded[static_cast<size_t>(_currentIndex)], nullptr);
    } else {
        ShowPanel(false);
    }
}

void DnaBuildingResourceGatherController::OnUserEntered(engine::GameObject* user) {
    // Known even while a citizen grows, so that the tank closing offers the next one to whoever stands here.
    if (user)
        if (Collector* c = user->GetComponent<Collector>()) _collector = c;
    if (IsMaxReached()) return;
    if (DnaBuilding* b = _dnaBuilding.get(); b && b->IsCreatingCitizen()) return;
    ShowPanel(true);
    Initialize(_currentIndex);
}

void DnaBuildingResourceGatherController::OnUserExited(engine::GameObject*) {
    // Any exit clears the collector, whoever left, so a citizen finished afterwards brings no new
    // offer until someone enters again.
    _collector = nullptr;
    ShowPanel(false);
}

void DnaBuildingResourceGatherController::OnBuildingCitizenProduced() {
    if (!_collector || IsMaxReached()) return;
    ShowPanel(true);
    Initialize(_currentIndex);
}

void DnaBuildingResourceGatherController::OnUpgradeButtonClicked(ResourceTypesAndAmounts cost) {
    DnaBuilding* building = _dnaBuilding.get();
    // Checked again at the click, because the panel's state alone does not prove that a sale is
    // allowed; a second click right after a payment stops here.
    if (IsMaxReached() || (building && building->IsCreatingCitizen())) return;
    ResourceController* store = ResourceController::Instance();
    if (!store) return;
    // The store may have changed since the panel was drawn: take nothing unless all of it is still held.
    if (!store->HoldsAll(cost)) {
        Initialize(_currentIndex);
        return;
    }
    // Must stay ahead of Pay, so that nothing is taken when no citizen could come of it.
    if (building && !building->CanMakeCitizens()) {
        engine::Log::Error("DNA building {}: the planet has no citizen templates and no test citizen; nothing is sold",
                           gameObject()->name());
        return;
    }
    Collector* collector = _collector.get();
    // The amount charged is the cost passed in by the panel, not one looked up again by
    // _currentIndex.
    store->Pay(cost, collector ? collector->resourceBag.get() : nullptr);
    ShowPanel(false);
    // Must come before ProduceCitizen, which saves CurrentIndex(); in the other order a restart
    // would restore one citizen too few.
    ++_currentIndex;
    if (building) building->ProduceCitizen(_currentIndex);
    CitizenProduced.Raise();
    // The leading :: selects the global event type, since the member CitizenProduced hides that
    // name here. Both are raised at payment, whereas the building's own CitizenProduced waits
    // until its run is over.
    Brindle::EventManager::Get<::CitizenProduced>().Execute();
}
