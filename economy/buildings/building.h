/*
 * Gives a building component an identity that can be set in its settings and searched for. The
 * enum fixes a number for each id, and the table after it pairs each id with its name for text
 * use. A new id needs an entry in both.
 */
#pragma once

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/settings.h"

// The numbers are written out, so reordering the lines changes no id.
enum class BuildingId : int {
    PumpMachine = 0,
    ResourceSell = 1,
    Upgrade = 2,
    Dna = 3,
    Converter = 4,
    WeaponUpgrade = 5,
    SpacesuitUpgrade = 6,
    BagCapacityUpgrade = 7,
    Warehouse = 8,
};

ENGINE_ENUM_NAMES(BuildingId, {BuildingId::PumpMachine, "PumpMachine"}, {BuildingId::ResourceSell, "ResourceSell"},
                  {BuildingId::Upgrade, "Upgrade"}, {BuildingId::Dna, "Dna"}, {BuildingId::Converter, "Converter"},
                  {BuildingId::WeaponUpgrade, "WeaponUpgrade"}, {BuildingId::SpacesuitUpgrade, "SpacesuitUpgrade"},
                  {BuildingId::BagCapacityUpgrade, "BagCapacityUpgrade"}, {BuildingId::Warehouse, "Warehouse"});

// Every building of a planet: gives it an identity the planet's controller can find it by.
class Building : public engine::Component {
public:
    ::BuildingId buildingId = ::BuildingId::PumpMachine;

    // Without a setting of its own, a building counts as PumpMachine.
    static void Describe(engine::Settings<Building>& s) { s.Field("buildingId", &Building::buildingId); }

    ::BuildingId GetBuildingId() const { return buildingId; }
};
