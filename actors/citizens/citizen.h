#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "framework/events/shared_interfaces.h"
#include "world/dome/dome_area.h"

class ResourceBag;

// A citizen of a dome area: given its area, it moves under it and sets all its parts going.
class Citizen : public engine::Component {
public:
    static void Describe(engine::Settings<Citizen>&) {}

    DomeArea* GetDomeArea() const { return _domeArea.get(); }
    ResourceBag* GetResourceBag() const { return _resourceBag.get(); }

    // Takes its bag, moves under the area keeping its place and initializes every part in order.
    void Initialize(DomeArea* domeArea);

private:
    engine::Ref<DomeArea> _domeArea;
    engine::Ref<ResourceBag> _resourceBag;
};
