/*
 * Sets up the tumbling pieces that stand for a converter's waiting input. The controller spawns
 * copies of a piece prefab through a routine, one per creation interval, and keeps them in a list
 * so that later input shows the same pieces again. Each piece carries one look per resource type
 * and is told through Initialize which resource it stands for. Save loading, the start of
 * production and finished conversions drive when pieces appear and disappear.
 */
#pragma once

#include <vector>

#include "economy/buildings/resource_converter/resource_converter_machine.h"
#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"

namespace engine {
class Rigidbody;
}
class ResourceConversionController;
class ResourceConverterMachineSpeedPowerUpController;

// One piece of input tumbling in the converter's tank, shown as the resource it stands for.
struct ResourceTypeResourceObjectEntry {
    ResourceType resourceType = ResourceType::Money;
    engine::Ref<engine::GameObject> resourceObject;

    static void Describe(engine::Settings<ResourceTypeResourceObjectEntry>& s) {
        s.Field("resourceType", &ResourceTypeResourceObjectEntry::resourceType);
        s.Field("resourceObject", &ResourceTypeResourceObjectEntry::resourceObject);
    }
};

class ConverterMachineResource : public engine::Component {
public:
    // One look per resource type the piece can stand for. With Iron and Wood entries and Iron as
    // input, the Iron object ends up active and the Wood object inactive.
    std::vector<ResourceTypeResourceObjectEntry> resourceObjectEntries;

    static void Describe(engine::Settings<ConverterMachineResource>& s) {
        s.Field("resourceObjectEntries", &ConverterMachineResource::resourceObjectEntries);
    }

    void Initialize(ResourceType type);
    void SetIsKinematic(bool value);

    void Awake() override;

private:
    engine::Ref<engine::Rigidbody> _rb;
};

// While input waits, pieces of it tumble in the shaking tank; they freeze and hide once the machine
// has converted the last of it.
class ResourceConverterMachineSiftingController : public engine::Component {
public:
    // Seconds between two pieces, so the default of 10 pieces takes about one second to fill the
    // tank.
    static constexpr float kCreationInterval = 0.1f;

    engine::Ref<engine::GameObject> converterMachineResourcePrefab;
    engine::Ref<engine::Transform> converterMachineResourceSpawnPoint;
    int converterMachineResourceAmountToCreate = 10;
    float shakeSpeed = 0.0f;
    engine::Ref<engine::Rigidbody> tankRigidbody;

    static void Describe(engine::Settings<ResourceConverterMachineSiftingController>& s);

    // Hidden pieces stay in this list, so its size does not tell whether input is waiting; check
    // the active state of the pieces for that.
    const std::vector<engine::Ref<ConverterMachineResource>>& Pieces() const { return _createdMachineResources; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine CreatePieces();
    void StartCreating();
    void OnSaveDataLoadingCompleted(ResourceConverterSaveData record);
    void OnProductionStarted();
    void OnResourceConverted(int amount);

    engine::Ref<ResourceConverterMachine> _resourceConverterMachine;
    engine::Ref<ResourceConversionController> _resourceConversionController;
    engine::Ref<ResourceConverterMachineSpeedPowerUpController> _resourceConverterMachineSpeedPowerUpController;
    std::vector<engine::Ref<ConverterMachineResource>> _createdMachineResources;
    engine::RoutineHandle _creation;
    float _currentShakeSpeed = 0.0f;
};
