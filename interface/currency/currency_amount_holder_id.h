/*
 * Fixes the integer values of the currency slots and of the text animation kinds, and registers a
 * printable name for each value. The panel finds slots by these ids and keys its running flights
 * by them, while the names serve places that print an id, such as the panel's test log. The enum,
 * the count and the name table are maintained by hand, so a new slot id has to be entered in all
 * three.
 */
#pragma once

#include "engine/core/enum_names.h"

// Names a slot of the currency row: the resource kinds, with the same numbers.
enum class CurrencyAmountHolderID : int {
    // The numbers run from 0 to 30 without a gap. Add a new kind at the end: inserting one would
    // shift the later values away from the matching resource kinds.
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

// One more than the highest id: SulphurComposite is 30, so the count is 31.
inline constexpr int kCurrencyAmountHolderCount = 31;

// In a flight, None leaves the text alone, Normal starts the text when the flight finishes and
// Counter when the first created icon lands. For a plain text animation the panel tests for Normal
// and runs the counter for the rest, None included.
enum class CurrencyAnimationType : int { None = 0, Normal = 1, Counter = 2 };

ENGINE_ENUM_NAMES(CurrencyAmountHolderID, {CurrencyAmountHolderID::Money, "Money"},
                  {CurrencyAmountHolderID::Oxygen, "Oxygen"}, {CurrencyAmountHolderID::Iron, "Iron"},
                  {CurrencyAmountHolderID::Cobalt, "Cobalt"}, {CurrencyAmountHolderID::Silicon, "Silicon"},
                  {CurrencyAmountHolderID::Wood, "Wood"}, {CurrencyAmountHolderID::Uranium, "Uranium"},
                  {CurrencyAmountHolderID::Titanium, "Titanium"}, {CurrencyAmountHolderID::Copper, "Copper"},
                  {CurrencyAmountHolderID::Dna, "Dna"}, {CurrencyAmountHolderID::Artifact1, "Artifact1"},
                  {CurrencyAmountHolderID::Artifact2, "Artifact2"}, {CurrencyAmountHolderID::Artifact3, "Artifact3"},
                  {CurrencyAmountHolderID::Artifact4, "Artifact4"}, {CurrencyAmountHolderID::WoodPlank, "WoodPlank"},
                  {CurrencyAmountHolderID::CobaltPlate, "CobaltPlate"}, {CurrencyAmountHolderID::Gear, "Gear"},
                  {CurrencyAmountHolderID::Chip, "Chip"}, {CurrencyAmountHolderID::TitaniumStick, "TitaniumStick"},
                  {CurrencyAmountHolderID::RadioactiveBarrel, "RadioactiveBarrel"},
                  {CurrencyAmountHolderID::IronIngot, "IronIngot"}, {CurrencyAmountHolderID::Gypsum, "Gypsum"},
                  {CurrencyAmountHolderID::Jadite, "Jadite"}, {CurrencyAmountHolderID::Lapis, "Lapis"},
                  {CurrencyAmountHolderID::Potash, "Potash"}, {CurrencyAmountHolderID::Sulphur, "Sulphur"},
                  {CurrencyAmountHolderID::GypsumCrystal, "GypsumCrystal"},
                  {CurrencyAmountHolderID::JaditeComposite, "JaditeComposite"},
                  {CurrencyAmountHolderID::LapisCrystal, "LapisCrystal"},
                  {CurrencyAmountHolderID::PotashComposite, "PotashComposite"},
                  {CurrencyAmountHolderID::SulphurComposite, "SulphurComposite"});
ENGINE_ENUM_NAMES(CurrencyAnimationType, {CurrencyAnimationType::None, "None"},
                  {CurrencyAnimationType::Normal, "Normal"}, {CurrencyAnimationType::Counter, "Counter"});
