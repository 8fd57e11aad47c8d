#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "framework/events/shared_interfaces.h"
#include "world/dome/dome_area.h"

class ICitizenWarehouseBox;
class ResourceBag;

// A citizen of a dome area: given its area, it moves under it and sets all its parts going.
class Citizen : public engine::Component {
public:
    // A bag that holds no more than this never fills enough to be taken to the box.
    static constexpr int kDropThreshold = 10;

    static void Describe(engine::Settings<Citizen>&) {}

    DomeArea* GetDomeArea() const { return _domeArea.get(); }
    ResourceBag* GetResourceBag() const { return _resourceBag.get(); }
    // The area's warehouse box: the one the area names, else the first among its children (looked
    // up again at most once a second while there is none); null without either.
    ICitizenWarehouseBox* GetWarehouseBox() const;

    // Takes its bag, moves under the area keeping its place and initializes every part in order.
    void Initialize(DomeArea* domeArea);

private:
    engine::Ref<DomeArea> _domeArea;
    engine::Ref<ResourceBag> _resourceBag;
    mutable engine::Ref<ICitizenWarehouseBox> _warehouseBox;
    mutable float _nextBoxSearch = 0.0f;
};
