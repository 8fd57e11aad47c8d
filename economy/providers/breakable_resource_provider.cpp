#include "economy/providers/breakable_resource_provider.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(BreakableResourceProvider);
