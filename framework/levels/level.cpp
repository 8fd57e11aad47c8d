/*
 * Registers Level as an engine component; its code is in level.h.
 */
#include "framework/levels/level.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(Brindle::LevelManager::Level);
