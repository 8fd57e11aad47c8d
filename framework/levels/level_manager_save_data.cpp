/*
 * Registers the level manager's save record with the engine under a dotted name.
 */
#include "framework/levels/level_manager_save_data.h"

#include "engine/core/field_json.h"

ENGINE_REGISTER_RECORD(Brindle::LevelManager::LevelManagerSaveData, "Brindle.LevelManager.LevelManagerSaveData");
