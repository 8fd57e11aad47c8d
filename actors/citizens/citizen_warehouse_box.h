#pragma once

#include "engine/core/vector.h"

class Collector;

// The dome area's warehouse box as its citizens see it. The box among the area's children answers
// it: citizens empty their bags into it while they stand beside it.
class ICitizenWarehouseBox {
public:
    virtual ~ICitizenWarehouseBox() = default;
    // Not being carried away and not full.
    virtual bool IsAvailable() const = 0;
    // Where citizens gather around to drop.
    virtual engine::Vector3 BoxPosition() const = 0;
    virtual void OpenTopCover() = 0;
    virtual void CloseTopCover() = 0;
    // While registered, the box takes units out of the depositor's bag into its own.
    virtual void AddCollector(Collector* collector) = 0;
    virtual void RemoveCollector(Collector* collector) = 0;
};
