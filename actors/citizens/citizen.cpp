#include "actors/citizens/citizen.h"

#include "actors/citizens/citizen_warehouse_box.h"
#include "economy/bags/resource_bag.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(Citizen);

ICitizenWarehouseBox* Citizen::GetWarehouseBox() const {
    if (_warehouseBoxComponent) return _warehouseBox;
    _warehouseBox = nullptr;
    DomeArea* area = _domeArea.get();
    if (!area || engine::Time::time() < _nextBoxSearch) return nullptr;
    _nextBoxSearch = engine::Time::time() + 1.0f;
    if (auto* box = area->GetComponentInChildren<ICitizenWarehouseBox>(true)) {
        _warehouseBox = box;
        _warehouseBoxComponent = dynamic_cast<engine::Component*>(box);
    }
    return _warehouseBox;
}

void Citizen::Initialize(DomeArea* domeArea) {
    _resourceBag = GetComponent<ResourceBag>();
    if (ResourceBag* bag = _resourceBag.get(); bag && bag->Capacity() <= kDropThreshold)
        engine::Log::Error("Citizen '{}' has a bag of {} units: it must hold more than {} to ever drop at the box",
                           gameObject()->name(), bag->Capacity(), kDropThreshold);
    _domeArea = domeArea;
    _warehouseBoxComponent = nullptr;
    _nextBoxSearch = 0.0f;
    if (domeArea) transform()->SetParent(domeArea->transform(), true);
    for (IInitializable* part : GetComponents<IInitializable>()) part->Initialize();
}
