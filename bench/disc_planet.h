#pragma once

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/vector.h"
#include "engine/navigation/nav_mesh_ground.h"
#include "engine/navigation/nav_mesh_surface.h"

namespace bench {

// A point within `within` of the planet's centre, spread evenly over the disc (engine::Random).
inline engine::Vector3 PointOnPlanet(float within) {
    const float a = engine::Random::Range(0.0f, 6.2831853f);
    const float d = within * std::sqrt(engine::Random::value());
    return {d * std::cos(a), 0.0f, d * std::sin(a)};
}

// The flat round ground of a benchmark's planet with its nav mesh, active (and so built).
inline void MakeDiscGround(float radius) {
    engine::GameObject* planet = engine::GameObject::Create("planet", nullptr, false);
    planet->AddComponent<engine::NavMeshSurface>();
    auto* ground = planet->AddComponent<engine::NavMeshGround>();
    ground->shape = engine::NavMeshGroundShape::Disc;
    ground->radius = radius;
    ground->segments = 64;
    planet->SetActive(true);
}

}  // namespace bench
