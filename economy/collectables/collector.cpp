/*
 * Resolves the collection point on each call, so a changed reference takes effect at once.
 */
#include "economy/collectables/collector.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(Collector);

engine::Transform* Collector::CollectionPoint() const {
    if (auto* p = collectionPoint.get()) return p;
    return transform();
}
