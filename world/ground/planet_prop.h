/*
 * Describes a piece of scenery by a set of kind flags, one specific id and a radius, and lets two
 * pieces be tested for collision. The kind and the id are set separately: changing one leaves the
 * other as it was.
 */
#pragma once

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"

// What a piece of scenery is; the values combine as flags.
enum class PlanetPropType : int {
    None = 0,
    Oxygen = 1,
    // Each kind has its own bit, so Plant and Tree together are 2 + 4 = 6. An enum class has no
    // built-in bitwise operators, so combining needs casts, and a further kind needs the next free
    // power of two.
    Plant = 2,
    Tree = 4,
    Building = 8,
    IronDeposit = 16,
    CobaltDeposit = 32,
    SiliconDeposit = 64,
};

// Only single flags are listed; a combination such as 6 has no entry of its own.
ENGINE_ENUM_NAMES(PlanetPropType, {PlanetPropType::None, "None"}, {PlanetPropType::Oxygen, "Oxygen"},
                  {PlanetPropType::Plant, "Plant"}, {PlanetPropType::Tree, "Tree"},
                  {PlanetPropType::Building, "Building"}, {PlanetPropType::IronDeposit, "IronDeposit"},
                  {PlanetPropType::CobaltDeposit, "CobaltDeposit"},
                  {PlanetPropType::SiliconDeposit, "SiliconDeposit"});

// One value per variety, not flags. The gaps between the ranges leave room: a fourth plant could
// take 53 without moving the trees at 100.
enum class PlanetPropId : int {
    Oxygen = 0,
    PlantType1 = 50,
    PlantType2 = 51,
    PlantType3 = 52,
    TreeType1 = 100,
    TreeType2 = 101,
    TreeType3 = 102,
    BuildingType1 = 200,
    BuildingType2 = 201,
    BuildingType3 = 202,
    DepositIron = 300,
    DepositCobalt = 301,
    DepositSilicon = 302,
    // The deposits from here on have no flag of their own in PlanetPropType, so only the id tells
    // them apart.
    DepositUranium = 303,
    DepositTitanium = 304,
    DepositCopper = 305,
};

ENGINE_ENUM_NAMES(PlanetPropId, {PlanetPropId::Oxygen, "Oxygen"}, {PlanetPropId::PlantType1, "PlantType1"},
                  {PlanetPropId::PlantType2, "PlantType2"}, {PlanetPropId::PlantType3, "PlantType3"},
                  {PlanetPropId::TreeType1, "TreeType1"}, {PlanetPropId::TreeType2, "TreeType2"},
                  {PlanetPropId::TreeType3, "TreeType3"}, {PlanetPropId::BuildingType1, "BuildingType1"},
                  {PlanetPropId::BuildingType2, "BuildingType2"}, {PlanetPropId::BuildingType3, "BuildingType3"},
                  {PlanetPropId::DepositIron, "DepositIron"}, {PlanetPropId::DepositCobalt, "DepositCobalt"},
                  {PlanetPropId::DepositSilicon, "DepositSilicon"}, {PlanetPropId::DepositUranium, "DepositUranium"},
                  {PlanetPropId::DepositTitanium, "DepositTitanium"}, {PlanetPropId::DepositCopper, "DepositCopper"});

// A scenery marker: what stands here and how much room it takes.
class PlanetProp : public engine::Component {
public:
    PlanetPropId propId = PlanetPropId::Oxygen;
    // Used as it stands in the overlap test; the transform's scale doesn't change it.
    float radius = 1.0f;
    PlanetPropType propType = PlanetPropType::None;

    static void Describe(engine::Settings<PlanetProp>& s) {
        s.Field("propId", &PlanetProp::propId);
        s.Field("radius", &PlanetProp::radius);
        s.Field("propType", &PlanetProp::propType);
    }

    PlanetPropType PropType() const { return propType; }
    PlanetPropId PropId() const { return propId; }
    float Radius() const { return radius; }
    // Replaces the whole set of flags; to add one, combine it with PropType() first.
    void SetPropType(PlanetPropType type) { propType = type; }

    // The two spheres overlap, one holds the other, or they touch within float tolerance.
    bool IsPropIntersects(const PlanetProp& other) const;
    // Takes a bare position and radius, so a spot can be tested before any prop stands there.
    bool IsPropIntersects(engine::Vector3 position, float otherRadius) const;
};
