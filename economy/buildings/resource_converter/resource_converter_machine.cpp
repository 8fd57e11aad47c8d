#include "economy/buildings/resource_converter/resource_converter_machine.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(ResourceConverterMachine);
