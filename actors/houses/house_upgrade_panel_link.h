#pragma once

class CitizenHouseUpgradeController;

// The house-upgrade panel as a house reaches it: the panel registered under the HouseUpgrade type
// implements this, and a house hands it its upgrade controller just before it opens the panel.
class IHouseUpgradePanel {
public:
    virtual ~IHouseUpgradePanel() = default;
    // The house whose next level the panel sells the next time it opens.
    virtual void SetCitizenHouseUpgradeController(CitizenHouseUpgradeController* controller) = 0;
};
