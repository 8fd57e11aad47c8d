#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "progression/tutorials/tutorial_id.h"

class Building;
class BreakableResourceProvider;

struct TutorialIdBreakableResourceProvidersEntry {
    TutorialID tutorialId = TutorialID::BreakResourceProviders;
    std::vector<engine::Ref<BreakableResourceProvider>> breakableResourceProviders;

    static void Describe(engine::Settings<TutorialIdBreakableResourceProvidersEntry>& s);
};

struct TutorialIdBuildingsEntry {
    TutorialID tutorialId = TutorialID::BreakResourceProviders;
    std::vector<engine::Ref<Building>> buildings;

    static void Describe(engine::Settings<TutorialIdBuildingsEntry>& s);
};

// Tells the tutorials which resource providers and buildings of the planet belong to each step.
class PlanetTutorialController : public engine::Component {
public:
    std::vector<TutorialIdBreakableResourceProvidersEntry> breakableResourceProvidersForTutorials;
    std::vector<TutorialIdBuildingsEntry> buildingsForTutorials;

    static void Describe(engine::Settings<PlanetTutorialController>& s);

    // The list of the first entry with that id; none when no entry has it.
    const std::vector<engine::Ref<Building>>* GetBuildingsByTutorialId(TutorialID tutorialID) const;
    const std::vector<engine::Ref<BreakableResourceProvider>>* GetBreakableResourceProvidersByTutorialId(
        TutorialID tutorialID) const;
};
