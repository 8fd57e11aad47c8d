#pragma once

#include "engine/core/enum_names.h"

// What an upgrade raises: the player, a weapon, or one planet's pump machine, dome or warehouse.
// Levels are stored by these numbers, so they never change.
enum class UpgradeTargetId : int {
    Player = 0,
    LaserGun = 1,
    PumpMachineP1 = 2,
    DomeP1 = 3,
    PumpMachineP2 = 4,
    DomeP2 = 5,
    PumpMachineP3 = 6,
    DomeP3 = 7,
    PumpMachineP0 = 8,
    DomeP0 = 9,
    WarehouseP1 = 10,
    WarehouseP2 = 11,
    Pickaxe = 12,
};

// The kind of an upgrade of one target. The gaps are numbers no kind uses.
enum class UpgradeType : int {
    PlayerMovementSpeed = 3,
    PlayerMovementRangeOutsideDome = 4,
    PlayerResourceBagCapacity = 5,
    WeaponDamage = 6,
    WarehouseCapacity = 14,
    PlayerMovementRangeOutsideDome2 = 15,
};

ENGINE_ENUM_NAMES(UpgradeTargetId, {UpgradeTargetId::Player, "Player"}, {UpgradeTargetId::LaserGun, "LaserGun"},
                  {UpgradeTargetId::PumpMachineP1, "PumpMachineP1"}, {UpgradeTargetId::DomeP1, "DomeP1"},
                  {UpgradeTargetId::PumpMachineP2, "PumpMachineP2"}, {UpgradeTargetId::DomeP2, "DomeP2"},
                  {UpgradeTargetId::PumpMachineP3, "PumpMachineP3"}, {UpgradeTargetId::DomeP3, "DomeP3"},
                  {UpgradeTargetId::PumpMachineP0, "PumpMachineP0"}, {UpgradeTargetId::DomeP0, "DomeP0"},
                  {UpgradeTargetId::WarehouseP1, "WarehouseP1"}, {UpgradeTargetId::WarehouseP2, "WarehouseP2"},
                  {UpgradeTargetId::Pickaxe, "Pickaxe"});

ENGINE_ENUM_NAMES(UpgradeType, {UpgradeType::PlayerMovementSpeed, "PlayerMovementSpeed"},
                  {UpgradeType::PlayerMovementRangeOutsideDome, "PlayerMovementRangeOutsideDome"},
                  {UpgradeType::PlayerResourceBagCapacity, "PlayerResourceBagCapacity"},
                  {UpgradeType::WeaponDamage, "WeaponDamage"}, {UpgradeType::WarehouseCapacity, "WarehouseCapacity"},
                  {UpgradeType::PlayerMovementRangeOutsideDome2, "PlayerMovementRangeOutsideDome2"});
