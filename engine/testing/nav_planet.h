#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/vector.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_build.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_mesh_surface.h"

namespace engine::testing {

// A static box on a test planet: centre on the ground plane, full size, turn about the vertical.
struct NavBox {
    Vector3 center;
    Vector3 size{1.0f, 2.0f, 1.0f};
    float yawDegrees = 0.0f;
};

// A flat round planet of `radius` at y = 0 with static boxes standing on it: a NavMeshSurface over a
// disc ground, activated (and so built) before it returns.
NavMeshSurface* MakeNavPlanet(float radius, const std::vector<NavBox>& boxes = {},
                              const NavMeshBuildSettings& settings = {});

// An enabled agent standing at `position`.
NavMeshAgent* MakeNavAgent(Vector3 position, float speed = 3.5f, float acceleration = 8.0f,
                           float stoppingDistance = 0.0f);

// A carving box obstacle of `size` resting on the ground at `center` (x, z).
NavMeshObstacle* MakeCarvingBox(Vector3 center, Vector3 size);
// A carving upright cylinder resting on the ground at `center` (x, z).
NavMeshObstacle* MakeCarvingCylinder(Vector3 center, float radius, float height = 2.0f);

}  // namespace engine::testing
