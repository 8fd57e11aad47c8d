#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/field_json.h"
#include "engine/core/vector.h"

namespace engine {

// The project's physics settings: the names of the 32 layers, which layers collide with which
// (always symmetric), gravity, and whether queries hit triggers when they do not say.
//
// The project keeps them in content/project/physics.json:
//
//     {
//       "gravity": [0, -9.81, 0],
//       "queriesHitTriggers": true,
//       "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"],
//       "ignoredCollisions": [["Water", "UI"]]
//     }
//
// "layers" lists names by layer number ("" leaves a layer unnamed; missing ones are unnamed);
// "ignoredCollisions" lists pairs of layers (by name or number) that never touch. Every key may be
// left out and keeps its default.
struct PhysicsSettings {
    static constexpr int kLayerCount = 32;

    std::array<std::string, kLayerCount> layerNames;
    // Bit j of row i: layers i and j collide. Kept symmetric by SetLayersCollide.
    std::array<uint32_t, kLayerCount> collisionMatrix;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;

    // Every layer collides with every layer; the engine's own layer names.
    PhysicsSettings();

    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    // -1 when no layer has the name.
    int NameToLayer(std::string_view name) const;

    // Reads the settings from JSON; on a fault nothing is returned and `error` says where and what
    // ("/layers/3: expected a string, got an integer 5").
    static std::optional<PhysicsSettings> FromJson(const Json& j, std::string& error);
    // Reads a settings file; a missing, unreadable or invalid file logs an error naming the file and
    // the place in it, and gives nothing.
    static std::optional<PhysicsSettings> Load(const std::string& path);
};

}  // namespace engine
