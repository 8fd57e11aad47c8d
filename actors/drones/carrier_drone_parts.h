#pragma once

#include "engine/core/vector.h"

namespace engine {
class Transform;
}
class Collector;
class ResourceBag;

// A dome area's warehouse box as a carrier drone handles it.
class ICarrierDroneBox {
public:
    virtual ~ICarrierDroneBox() = default;
    virtual ResourceBag* BoxResourceBag() const = 0;
    // The box's depositor, registered with the warehouse while the box is emptied.
    virtual Collector* BoxCollector() const = 0;
    // Two units above the box where it stands now, and where it stood at first.
    virtual engine::Vector3 DroneAttachPosition() const = 0;
    virtual engine::Vector3 DroneDropPosition() const = 0;
    // Hangs the box under the drone, marked carried; Drop puts it back where it belongs.
    virtual void Get(engine::Transform* drone) = 0;
    virtual void Drop() = 0;
    virtual void OpenBottomCovers() = 0;
    virtual void CloseBottomCovers() = 0;
};

// The planet's warehouse as a carrier drone delivers to it.
class ICarrierDroneWarehouse {
public:
    virtual ~ICarrierDroneWarehouse() = default;
    virtual ResourceBag* WarehouseResourceBag() const = 0;
    virtual engine::Transform* DronePoint() const = 0;
    virtual void OpenCloseCover(bool open) = 0;
    // Whether the warehouse empties registered depositors at all; without it a box is never emptied.
    virtual bool HasGatherController() const = 0;
    virtual void AddCollector(Collector* collector) = 0;
    virtual void RemoveCollector(Collector* collector) = 0;
};
