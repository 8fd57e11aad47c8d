#pragma once

#include <vector>

#include "economy/resources/resource_records.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"

class Collector;
class DnaBuilding;
class InteractionArea;
class UpgradeBuildingPanelWithDescriptionText;

// The paying side of a DNA building: offers "+1 Helper" for the next cost while the player stands in
// its area and nothing is growing, one cost per citizen, each paid once.
class DnaBuildingResourceGatherController : public engine::Component {
public:
    static constexpr const char* kDescription = "+1 Helper";

    std::vector<ResourceTypesAndAmounts> resourcesNeeded;
    engine::Ref<engine::Transform> resourceCollectionPoint;
    engine::Ref<UpgradeBuildingPanelWithDescriptionText> dnaBuildingPanel;
    engine::Ref<InteractionArea> interactionArea;

    static void Describe(engine::Settings<DnaBuildingResourceGatherController>& s);

    // On each payment.
    engine::Event<> CitizenProduced;

    int CurrentIndex() const { return _currentIndex; }
    bool IsMaxReached() const { return _currentIndex >= CountOfNeededResources(); }
    int CountOfNeededResources() const { return static_cast<int>(resourcesNeeded.size()); }
    bool IsPanelShown() const;

    // Selects the next cost (held to the list).
    void Initialize(int index);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnUpgradeButtonClicked(ResourceTypesAndAmounts cost);

private:
    void OnUserEntered(engine::GameObject* user);
    void OnUserExited(engine::GameObject* user);
    void OnBuildingCitizenProduced();
    void ShowPanel(bool show);

    int _currentIndex = 0;
    engine::Ref<Collector> _collector;
    engine::Ref<DnaBuilding> _dnaBuilding;
};
