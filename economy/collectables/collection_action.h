#pragma once

#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "framework/events/shared_interfaces.h"

class Collector;
class Collectable;

// What collecting a pickup does.
class CollectionAction : public engine::Component, public IResetable {
public:
    // True when it added something to the collector.
    virtual bool Execute(Collector* collector) = 0;
    void ResetObject() override {}
};

// Adds the action's own type: to the store when the player collects, to the collector's bag when
// the pickup takes bag space.
class IncreaseResourceAmountCA : public CollectionAction {
public:
    ResourceType resourceType = ResourceType::Money;
    int increaseAmount = 1;

    static void Describe(engine::Settings<IncreaseResourceAmountCA>& s) {
        s.Field("resourceType", &IncreaseResourceAmountCA::resourceType);
        s.Field("increaseAmount", &IncreaseResourceAmountCA::increaseAmount);
    }

    bool Execute(Collector* collector) override;
    void Awake() override;

private:
    engine::Ref<Collectable> _collectable;
};
