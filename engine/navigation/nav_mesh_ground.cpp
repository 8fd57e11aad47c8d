/*
 * Turns a flat rectangle or disc in an object's local XZ plane into upward-facing world-space
 * triangles for a nav mesh build.
 */
#include "engine/navigation/nav_mesh_ground.h"

#include <algorithm>
#include <cmath>

#include "engine/core/mathf.h"
#include "engine/core/type_info.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshGround);

namespace {
// A floor is walked on from above whatever the object's scale does to its winding.
void AddFloorTriangle(NavMeshBuildInput& input, Vector3 a, Vector3 b, Vector3 c) {
    // The cross product's y is positive when a -> b -> c turns clockwise seen from above;
    // otherwise swapping b and c turns the face up.
    if (Vector3::Cross(b - a, c - a).y >= 0.0f)
        input.AddTriangle(a, b, c);
    else
        input.AddTriangle(a, c, b);
}
}  // namespace

void NavMeshGround::AddToNavMeshBuild(NavMeshBuildInput& input) const {
    const Transform& t = *transform();
    if (shape == NavMeshGroundShape::Disc) {
        // Fewer than 3 segments enclose no area, and 0 would divide by zero below.
        const int n = std::max(segments, 3);
        const Vector3 mid = t.TransformPoint(center);
        Vector3 prev = t.TransformPoint(center + Vector3(radius, 0.0f, 0.0f));
        for (int i = 1; i <= n; ++i) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
            const Vector3 next = t.TransformPoint(center + Vector3(radius * std::cos(a), 0.0f, radius * std::sin(a)));
            AddFloorTriangle(input, mid, prev, next);
            prev = next;
        }
        return;
    }
    // size is a Vector2, so its y is the extent along local z: the default 10 x 10 spans -5 to 5
    // each way.
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    const Vector3 p00 = t.TransformPoint(center + Vector3(-hx, 0.0f, -hz));
    const Vector3 p10 = t.TransformPoint(center + Vector3(hx, 0.0f, -hz));
    const Vector3 p11 = t.TransformPoint(center + Vector3(hx, 0.0f, hz));
    const Vector3 p01 = t.TransformPoint(center + Vector3(-hx, 0.0f, hz));
    AddFloorTriangle(input, p00, p01, p11);
    AddFloorTriangle(input, p00, p11, p10);
}

}  // namespace engine
