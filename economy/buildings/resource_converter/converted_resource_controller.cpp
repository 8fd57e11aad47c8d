#include "economy/buildings/resource_converter/converted_resource_controller.h"

#include "economy/buildings/resource_converter/resource_converter_machine.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(ConvertedResourceController);

void ConvertedResourceController::Awake() {
    _machine = GetComponent<ResourceConverterMachine>();
    if (auto* m = _machine.get()) m->ResourceConverted.Add(this, &ConvertedResourceController::OnResourceConverted);
}

void ConvertedResourceController::OnDestroy() {
    if (auto* m = _machine.get()) m->ResourceConverted.Remove(this, &ConvertedResourceController::OnResourceConverted);
}

void ConvertedResourceController::Initialize(int convertedAmount) {
    _isInitialized = true;
    _convertedAmount = convertedAmount;
}

void ConvertedResourceController::OnResourceConverted(int amount) { _convertedAmount += amount; }
