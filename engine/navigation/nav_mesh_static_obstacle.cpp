/*
 * Hands a static box or cylinder to the nav mesh build, using the same local-to-world conversion
 * as carving obstacles so that scale and yaw act alike on both.
 */
#include "engine/navigation/nav_mesh_static_obstacle.h"

#include "engine/core/type_info.h"
#include "engine/navigation/nav_mesh_obstacle.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshStaticObstacle);

void NavMeshStaticObstacle::AddToNavMeshBuild(NavMeshBuildInput& input) const {
    const NavMeshCarve c = WorldCarveOf(*transform(), shape, center, size, radius, height);
    if (c.shape == NavMeshObstacleShape::Cylinder)
        input.AddObstacleCylinder(c.center, c.radius, c.height);
    else
        input.AddObstacleBox(c.center, c.halfExtents, c.yawDegrees);
}

}  // namespace engine
