#pragma once

#include "economy/bags/resource_bag.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"

// Something that takes pickups and pays buildings: where pickups fly to, and the bag they fill.
class Collector : public engine::Component {
public:
    engine::Ref<engine::Transform> collectionPoint;
    engine::Ref<ResourceBag> resourceBag;

    static void Describe(engine::Settings<Collector>& s) {
        s.Field("collectionPoint", &Collector::collectionPoint);
        s.Field("resourceBag", &Collector::resourceBag);
    }

    // The collection point, or the collector's own transform without one.
    engine::Transform* CollectionPoint() const;
};
