#pragma once

#include <vector>

#include "economy/buildings/building.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"

// The buildings of one planet; tutorials reach the pump machine through it.
class BuildingsController : public engine::Component {
public:
    std::vector<engine::Ref<Building>> allBuildings;

    static void Describe(engine::Settings<BuildingsController>& s) {
        s.Field("allBuildings", &BuildingsController::allBuildings);
    }

    // The live controller; one whose planet is gone reads as none.
    static BuildingsController* Instance() { return _instance.get(); }

    // The first listed building with the id, as the class asked. None with that id, or one of another
    // class, gives null (the second with a log line: it is the caller's mistake, not the player's).
    template <class T>
    T* GetBuildingById(::BuildingId id) const {
        Building* found = FindBuilding(id);
        if (!found) return nullptr;
        T* typed = dynamic_cast<T*>(found);
        if (!typed) ReportWrongClass(id);
        return typed;
    }

    Building* FindBuilding(::BuildingId id) const;

    void Awake() override;
    void OnDestroy() override;

private:
    static void ReportWrongClass(::BuildingId id);
    static engine::Ref<BuildingsController> _instance;
};
