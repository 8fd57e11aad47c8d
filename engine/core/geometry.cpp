/*
 * Intersects rays with boxes and planes, giving the distance along the ray or nothing on a miss.
 */
#include "engine/core/geometry.h"

#include <cmath>

namespace engine {

std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
    const Vector3 mn = min(), mx = max();
    // Starting at 0 rejects boxes behind the ray and yields 0 from inside.
    float tmin = 0.0f;
    float tmax = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        const float o = ray.origin[i];
        const float d = ray.direction[i];
        // A ray parallel to this pair of faces hits only if it starts between them; this also
        // avoids dividing by zero.
        if (std::fabs(d) < 1e-12f) {
            if (o < mn[i] || o > mx[i]) return std::nullopt;
            continue;
        }
        float t1 = (mn[i] - o) / d;
        float t2 = (mx[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        // The ray is inside the box only where all three intervals overlap. With x faces at -1 and
        // 1, origin -5 and direction 1, this axis gives 4 to 6.
        tmin = Mathf::Max(tmin, t1);
        tmax = Mathf::Min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    return tmin;
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float vdot = Vector3::Dot(ray.direction, normal);
    const float ndot = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(vdot) < 1e-12f) return std::nullopt;
    const float enter = ndot / vdot;
    if (enter <= 0.0f) return std::nullopt;
    return enter;
}

}  // namespace engine
