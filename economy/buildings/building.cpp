/*
 * Registers Building with the engine as a component type.
 */
#include "economy/buildings/building.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(Building);
