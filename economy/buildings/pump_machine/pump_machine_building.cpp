#include "economy/buildings/pump_machine/pump_machine_building.h"

#include "engine/core/type_info.h"
#include "world/dome/dome.h"

ENGINE_REGISTER_COMPONENT(PumpMachineBuilding);

void PumpMachineBuilding::Describe(engine::Settings<PumpMachineBuilding>& s) {
    s.Inherit<Building>();
    s.Field("dome", &PumpMachineBuilding::dome);
    s.Field("domeSizes", &PumpMachineBuilding::domeSizes);
}

void PumpMachineBuilding::CloseTopPart() {}

// Only the dome's part of the opening: the stages, the top part and the record come with the building.
void PumpMachineBuilding::Initialize(bool atStart, float duration) {
    if (!dome) return;
    const float size = dome->transform()->localScale().x;
    if (atStart) {
        dome->Initialize(size);
        return;
    }
    dome->SetRenderersActive(true);
    dome->transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
    dome->IncreaseDomeSize(size, duration);
}
