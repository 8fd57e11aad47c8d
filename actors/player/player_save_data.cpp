/*
 * Lists the fields of the player record for the settings system, in the order they are stored, and
 * registers the type under its record name; both names and order belong to the stored format, so
 * changing them affects existing records.
 */
#include "actors/player/player_save_data.h"

#include "economy/resources/resource_type.h"
#include "engine/core/field_json.h"

void PlayerSaveData::Describe(engine::Settings<PlayerSaveData>& s) {
    s.Field("ResourceBagResourceAmounts", &PlayerSaveData::ResourceBagResourceAmounts);
    s.Field("collectedResourceBagCapacityIncreasePowerUpAmount",
            &PlayerSaveData::collectedResourceBagCapacityIncreasePowerUpAmount);
    s.Field("collectedBagCapacityIncreasePowerUpAmount", &PlayerSaveData::collectedBagCapacityIncreasePowerUpAmount);
    s.Field("extraBagCapacityAmount", &PlayerSaveData::extraBagCapacityAmount);
    s.Field("currentBackPackType", &PlayerSaveData::currentBackPackType);
    s.Field("currentMount", &PlayerSaveData::currentMount);
}

ENGINE_REGISTER_RECORD(PlayerSaveData, "PlayerSaveData");
