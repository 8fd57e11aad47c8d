/*
 * Keeps one live buildings controller and searches its list by id. The first to wake claims
 * _instance, and a later one destroys itself. The claim is given up when its holder is destroyed.
 */
#include "economy/buildings/buildings_controller.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(Building);
ENGINE_REGISTER_COMPONENT(BuildingsController);

engine::Ref<BuildingsController> BuildingsController::_instance;

void BuildingsController::Awake() {
    if (_instance && _instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    _instance = this;
}

void BuildingsController::OnDestroy() {
    // A rejected duplicate also passes through here and must not clear the holder's claim.
    if (_instance.get() == this) _instance = nullptr;
}

Building* BuildingsController::FindBuilding(::BuildingId id) const {
    for (const auto& b : allBuildings)
        if (Building* building = b.get(); building && building->GetBuildingId() == id) return building;
    return nullptr;
}

void BuildingsController::ReportWrongClass(::BuildingId id) {
    engine::Log::Warning("Building {} is not of the class asked for", engine::EnumName(id));
}
