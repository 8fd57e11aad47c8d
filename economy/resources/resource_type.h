#pragma once

#include <string>

#include "engine/core/enum_names.h"

// Every kind of resource the game counts. The numbers are stored in saves and content: never renumber.
// Pickup pool kinds carry the same names under other numbers; ResourceInfo links the two.
enum class ResourceType : int {
    Money = 0,
    Oxygen = 1,
    Iron = 2,
    Cobalt = 3,
    Silicon = 4,
    Wood = 5,
    Uranium = 6,
    Titanium = 7,
    Copper = 8,
    Dna = 9,
    Artifact1 = 10,
    Artifact2 = 11,
    Artifact3 = 12,
    Artifact4 = 13,
    WoodPlank = 14,
    CobaltPlate = 15,
    Gear = 16,
    Chip = 17,
    TitaniumStick = 18,
    RadioactiveBarrel = 19,
    IronIngot = 20,
    Gypsum = 21,
    Jadite = 22,
    Lapis = 23,
    Potash = 24,
    Sulphur = 25,
    GypsumCrystal = 26,
    JaditeComposite = 27,
    LapisCrystal = 28,
    PotashComposite = 29,
    SulphurComposite = 30,
};

ENGINE_ENUM_NAMES(ResourceType,
    {ResourceType::Money, "Money"},
    {ResourceType::Oxygen, "Oxygen"},
    {ResourceType::Iron, "Iron"},
    {ResourceType::Cobalt, "Cobalt"},
    {ResourceType::Silicon, "Silicon"},
    {ResourceType::Wood, "Wood"},
    {ResourceType::Uranium, "Uranium"},
    {ResourceType::Titanium, "Titanium"},
    {ResourceType::Copper, "Copper"},
    {ResourceType::Dna, "Dna"},
    {ResourceType::Artifact1, "Artifact1"},
    {ResourceType::Artifact2, "Artifact2"},
    {ResourceType::Artifact3, "Artifact3"},
    {ResourceType::Artifact4, "Artifact4"},
    {ResourceType::WoodPlank, "WoodPlank"},
    {ResourceType::CobaltPlate, "CobaltPlate"},
    {ResourceType::Gear, "Gear"},
    {ResourceType::Chip, "Chip"},
    {ResourceType::TitaniumStick, "TitaniumStick"},
    {ResourceType::RadioactiveBarrel, "RadioactiveBarrel"},
    {ResourceType::IronIngot, "IronIngot"},
    {ResourceType::Gypsum, "Gypsum"},
    {ResourceType::Jadite, "Jadite"},
    {ResourceType::Lapis, "Lapis"},
    {ResourceType::Potash, "Potash"},
    {ResourceType::Sulphur, "Sulphur"},
    {ResourceType::GypsumCrystal, "GypsumCrystal"},
    {ResourceType::JaditeComposite, "JaditeComposite"},
    {ResourceType::LapisCrystal, "LapisCrystal"},
    {ResourceType::PotashComposite, "PotashComposite"},
    {ResourceType::SulphurComposite, "SulphurComposite"});

// The member's name ("Iron"); the number for a value without a member.
std::string ResourceTypeName(ResourceType type);
