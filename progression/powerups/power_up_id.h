/*
 * Fixes the number of each power-up and registers a text name for it. The controller's error
 * messages and the test journal turn an id into text through engine::EnumName, which draws on
 * these names.
 */
#pragma once

#include "engine/core/enum_names.h"
#include "framework/events/game_events.h"

// The power-ups. Stored by number in "PowerUpsSaveData": never renumber.
enum class PowerUpID : int {
    UnlimitedBagCapacity = 0,
    LaserPower = 1,
    MountDino1 = 2,
    IncreaseResourceBagCapacity75 = 3,
    IncreaseResourceBagCapacity200 = 4,
    GoldenPickaxe = 5,
    HoverBoard = 6,
    IncreaseBagCapacityChangeBag = 7,
};

// Each pair is written by hand, so an enumerator added above needs its own pair here too.
ENGINE_ENUM_NAMES(PowerUpID, {PowerUpID::UnlimitedBagCapacity, "UnlimitedBagCapacity"},
                  {PowerUpID::LaserPower, "LaserPower"}, {PowerUpID::MountDino1, "MountDino1"},
                  {PowerUpID::IncreaseResourceBagCapacity75, "IncreaseResourceBagCapacity75"},
                  {PowerUpID::IncreaseResourceBagCapacity200, "IncreaseResourceBagCapacity200"},
                  {PowerUpID::GoldenPickaxe, "GoldenPickaxe"}, {PowerUpID::HoverBoard, "HoverBoard"},
                  {PowerUpID::IncreaseBagCapacityChangeBag, "IncreaseBagCapacityChangeBag"});
