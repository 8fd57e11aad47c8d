#pragma once

#include "economy/resources/resource_type.h"
#include "engine/core/settings.h"

// One cost of a pad: the configured price is the full price; in play it is what is still to pay.
struct AreaRequirement {
    ResourceType resourceType = ResourceType::Money;
    int price = 0;
    bool isCompleted = false;

    static void Describe(engine::Settings<AreaRequirement>& s) {
        s.Field("resourceType", &AreaRequirement::resourceType);
        s.Field("price", &AreaRequirement::price);
        s.Field("isCompleted", &AreaRequirement::isCompleted);
    }
};
