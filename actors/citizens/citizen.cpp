/*
 * Binds a citizen to its area and finds the warehouse box it uses. Initialize stores the bag and
 * the area before it starts the parts, so they can already read both from the citizen.
 * GetWarehouseBox searches on demand and keeps what it finds for later calls.
 */
#include "actors/citizens/citizen.h"

#include "actors/citizens/citizen_warehouse_box.h"
#include "economy/bags/resource_bag.h"
#include "economy/buildings/warehouse/warehouse_box.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(Citizen);

ICitizenWarehouseBox* Citizen::GetWarehouseBox() const {
    if (ICitizenWarehouseBox* box = _warehouseBox.get()) return box;
    DomeArea* area = _domeArea.get();
    if (!area) return nullptr;
    if (WarehouseBox* named = area->warehouseBox.get()) {
        _warehouseBox = named;
        return named;
    }
    // Limits only the search through the children: a box the area names is found above without
    // waiting. A search at 5.0 seconds that finds nothing is repeated from 6.0 on.
    if (engine::Time::time() < _nextBoxSearch) return nullptr;
    _nextBoxSearch = engine::Time::time() + 1.0f;
    _warehouseBox = area->GetComponentInChildren<ICitizenWarehouseBox>(true);
    return _warehouseBox.get();
}

void Citizen::Initialize(DomeArea* domeArea) {
    _resourceBag = GetComponent<ResourceBag>();
    if (ResourceBag* bag = _resourceBag.get(); bag && bag->Capacity() <= kDropThreshold)
        engine::Log::Error("Citizen '{}' has a bag of {} units: it must hold more than {} to ever drop at the box",
                           gameObject()->name(), bag->Capacity(), kDropThreshold);
    _domeArea = domeArea;
    // A new area must not inherit the old area's box, nor wait out its search delay.
    _warehouseBox = nullptr;
    _nextBoxSearch = 0.0f;
    if (domeArea) transform()->SetParent(domeArea->transform(), true);
    for (IInitializable* part : GetComponents<IInitializable>()) part->Initialize();
}
