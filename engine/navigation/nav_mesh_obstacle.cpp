/*
 * Converts a local box or cylinder into the world-space shape the nav mesh cuts, and keeps an
 * obstacle registered with the navigation system while it is enabled.
 */
#include "engine/navigation/nav_mesh_obstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/type_info.h"
#include "engine/navigation/navigation_system.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshObstacle);

NavMeshCarve WorldCarveOf(const Transform& t, NavMeshObstacleShape shape, Vector3 center, Vector3 size, float radius,
                          float height) {
    const Vector3 scale = t.lossyScale();
    const Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    NavMeshCarve c;
    c.shape = shape;
    const Vector3 middle = t.TransformPoint(center);
    if (shape == NavMeshObstacleShape::Cylinder) {
        // A carve has a single radius, so the wider horizontal scale wins: radius 1 scaled 2 by 3
        // gives 3.
        c.radius = std::fabs(radius) * std::max(s.x, s.z);
        c.height = std::fabs(height) * s.y;
        // TransformPoint gave the middle, but a cylinder carve is placed by its base, half the
        // world height lower.
        c.center = middle - Vector3(0.0f, c.height * 0.5f, 0.0f);
        return c;
    }
    c.center = middle;
    c.halfExtents = Vector3(std::fabs(size.x) * s.x, std::fabs(size.y) * s.y, std::fabs(size.z) * s.z) * 0.5f;
    c.yawDegrees = t.eulerAngles().y;
    // Folds yaw above 180 to its negative equal: 270 becomes -90.
    if (c.yawDegrees > 180.0f) c.yawDegrees -= 360.0f;
    return c;
}

NavMeshCarve NavMeshObstacle::WorldCarve() const { return WorldCarveOf(*transform(), shape, center, size, radius, height); }

void NavMeshObstacle::OnEnable() { Engine::Current().System<NavigationSystem>().AddObstacle(this); }

void NavMeshObstacle::OnDisable() {
    // With no current engine there is no system left to leave.
    if (Engine* e = Engine::TryCurrent()) e->System<NavigationSystem>().RemoveObstacle(this);
}

}  // namespace engine
