#pragma once

#include "engine/core/event.h"
#include "engine/core/object.h"

class Collector;

// An upgrade building as its quest hears it: the level each upgrade bought there reached, and its
// upgrade panel shown at the quest's target.
class IQuestUpgradeBuilding {
public:
    virtual ~IQuestUpgradeBuilding() = default;
    engine::Event<int, engine::Ref<Collector>> UpgradeApplied;
    virtual void ShowUpgradeBuildingPanel(bool show) = 0;
};

// A warehouse box's hand-out: one unit moved from the box into a collector's bag.
class IQuestWarehouseBoxCollectSource {
public:
    virtual ~IQuestWarehouseBoxCollectSource() = default;
    engine::Event<> ResourceCollected;
};
