#pragma once

#include <map>
#include <optional>

#include "actors/player/backpacks/back_pack_type.h"
#include "actors/player/mounts/mount_type.h"
#include "engine/core/settings.h"
#include "framework/events/game_events.h"

// What of the player survives a restart, written whole under "PlayerSaveData". Field order is the
// stored order.
struct PlayerSaveData {
    // Carried amount per resource type; empty until the bag first changed. A type that has been in
    // the bag may stay with 0.
    std::optional<std::map<ResourceType, int>> ResourceBagResourceAmounts;
    // Bag power-ups collected and not yet turned into capacity (75 each).
    int collectedResourceBagCapacityIncreasePowerUpAmount = 0;
    // Kept for the stored format; the backpack offers count in the game record instead.
    int collectedBagCapacityIncreasePowerUpAmount = 0;
    // Capacity on top of the bag-capacity upgrade.
    int extraBagCapacityAmount = 0;
    BackPackType currentBackPackType = BackPackType::Normal;
    MountType currentMount = MountType::None;

    static void Describe(engine::Settings<PlayerSaveData>& s);

    friend bool operator==(const PlayerSaveData&, const PlayerSaveData&) = default;
};
