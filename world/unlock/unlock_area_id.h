#pragma once

#include "engine/core/enum_names.h"

// Names a pad and its group; the values combine as bit sets (the DNA pads answer to both the
// upgrade and the sell bits).
enum class UnlockAreaId : int {
    None = 0,
    UpgradeBuildingUnlockArea = 1,
    ResourceSellBuildingUnlockArea = 2,
    DnaBuildingUnlockArea = 3,
    CitizenHouseUnlockArea = 4,
    RoadUnlockArea = 8,
};

ENGINE_ENUM_NAMES(UnlockAreaId, {UnlockAreaId::None, "None"},
                  {UnlockAreaId::UpgradeBuildingUnlockArea, "UpgradeBuildingUnlockArea"},
                  {UnlockAreaId::ResourceSellBuildingUnlockArea, "ResourceSellBuildingUnlockArea"},
                  {UnlockAreaId::DnaBuildingUnlockArea, "DnaBuildingUnlockArea"},
                  {UnlockAreaId::CitizenHouseUnlockArea, "CitizenHouseUnlockArea"},
                  {UnlockAreaId::RoadUnlockArea, "RoadUnlockArea"});

// True when every bit of `wanted` is among the bits of `entry` (so None is held by every entry).
constexpr bool UnlockAreaIdHolds(UnlockAreaId entry, UnlockAreaId wanted) {
    return (static_cast<int>(wanted) & ~static_cast<int>(entry)) == 0;
}
