#include "actors/citizens/citizen.h"

#include "economy/bags/resource_bag.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(Citizen);

void Citizen::Initialize(DomeArea* domeArea) {
    _resourceBag = GetComponent<ResourceBag>();
    _domeArea = domeArea;
    if (domeArea) transform()->SetParent(domeArea->transform(), true);
    for (IInitializable* part : GetComponents<IInitializable>()) part->Initialize();
}
