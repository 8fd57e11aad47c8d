/*
 * Registers the record type under the same text as its save id.
 */
#include "world/records/game_save_data.h"

#include "engine/core/field_json.h"

ENGINE_REGISTER_RECORD(GameSaveData, "GameSaveData");
