/*
 * Answers which buildings and which breakable resource providers belong to a tutorial id on a
 * planet. Both lists are filled through settings, and each lookup walks its own list from the
 * front, so the first entry with an id hides later ones.
 */
#include "world/planet/planet_tutorial_controller.h"

#include "economy/buildings/building.h"
#include "economy/providers/breakable_resource_provider.h"
#include "engine/core/field_json.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(PlanetTutorialController);

void TutorialIdBreakableResourceProvidersEntry::Describe(engine::Settings<TutorialIdBreakableResourceProvidersEntry>& s) {
    s.Field("tutorialId", &TutorialIdBreakableResourceProvidersEntry::tutorialId);
    s.Field("breakableResourceProviders", &TutorialIdBreakableResourceProvidersEntry::breakableResourceProviders);
}

void TutorialIdBuildingsEntry::Describe(engine::Settings<TutorialIdBuildingsEntry>& s) {
    s.Field("tutorialId", &TutorialIdBuildingsEntry::tutorialId);
    s.Field("buildings", &TutorialIdBuildingsEntry::buildings);
}

void PlanetTutorialController::Describe(engine::Settings<PlanetTutorialController>& s) {
    s.Field("breakableResourceProvidersForTutorials", &PlanetTutorialController::breakableResourceProvidersForTutorials);
    s.Field("buildingsForTutorials", &PlanetTutorialController::buildingsForTutorials);
}

// The result points into this controller's own list: callers do not own it, and must not keep it
// past a change to the list or the end of the controller.
const std::vector<engine::Ref<Building>>* PlanetTutorialController::GetBuildingsByTutorialId(TutorialID tutorialID) const {
    for (const auto& entry : buildingsForTutorials)
        if (entry.tutorialId == tutorialID) return &entry.buildings;
    // Null means no entry for the id; an entry without buildings gives an empty list instead.
    return nullptr;
}

const std::vector<engine::Ref<BreakableResourceProvider>>* PlanetTutorialController::GetBreakableResourceProvidersByTutorialId(
    TutorialID tutorialID) const {
    // Independent of the buildings list, so an id may be found in one and not in the other.
    for (const auto& entry : breakableResourceProvidersForTutorials)
        if (entry.tutorialId == tutorialID) return &entry.breakableResourceProviders;
    return nullptr;
}
