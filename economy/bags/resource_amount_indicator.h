#pragma once

#include <utility>
#include <vector>

#include "economy/resources/resource_type.h"

// A world indicator over a bag or a building as the economy drives it; the interface area's
// indicators implement these, and the economy finds them on the indicator objects it is given.
class IResourceAmountIndicator {
public:
    virtual ~IResourceAmountIndicator() = default;
    virtual void UpdateIndicator(int current, int max) = 0;
    virtual void ShowResourceIndicator(bool show) = 0;
};

class IMultiResourceAmountIndicator {
public:
    virtual ~IMultiResourceAmountIndicator() = default;
    // Remaining amount per type, in stage order.
    virtual void UpdateIndicator(const std::vector<std::pair<ResourceType, int>>& amounts) = 0;
    virtual void ShowResourceIndicator(bool show) = 0;
};
