/*
 * Decides whether two pieces of scenery collide by treating each as a sphere around its position.
 */
#include "world/ground/planet_prop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(PlanetProp);

bool PlanetProp::IsPropIntersects(const PlanetProp& other) const {
    return IsPropIntersects(other.transform()->position(), other.radius);
}

bool PlanetProp::IsPropIntersects(engine::Vector3 position, float otherRadius) const {
    const float d = engine::Vector3::Distance(transform()->position(), position);
    const float sum = radius + otherRadius;
    if (d < sum) return true;
    // Touching: equal up to a relative tolerance, never below the smallest positive float.
    const float tolerance =
        std::max(0.000001f * std::max(std::fabs(d), std::fabs(sum)), std::numeric_limits<float>::denorm_min() * 8.0f);
    // At a distance of 3 the tolerance is about 0.000003, so 3.01 is apart. The floor keeps it
    // above zero, so two props of radius 0 on one spot still touch.
    return std::fabs(sum - d) < tolerance;
}
