#pragma once

#include <array>
#include <span>

#include "engine/core/geometry.h"

namespace Brindle::Extensions {

using engine::Bounds;
using engine::Ray;
using engine::Vector3;

// Helpers on axis-aligned boxes (centre and size).
struct BoundsExtensions {
    static Bounds Lerp(const Bounds& start, const Bounds& end, float lerp);
    static Bounds MoveTowards(const Bounds& start, const Bounds& end, float maxDistanceDelta);
    static Bounds MoveTowards(const Bounds& start, const Bounds& end, float maxPositionDistanceDelta,
                              float maxSizeDistanceDelta);
    static Bounds CreateMinMax(Vector3 min, Vector3 max);
    // The smallest box holding every point; the zero box for none.
    static Bounds CreateEncapsulating(std::span<const Vector3> vectors);
    // The smallest box holding every box; the zero box for none.
    static Bounds CreateEncapsulating(std::span<const Bounds> allBounds);
    static std::array<Vector3, 8> GetVertices(const Bounds& bounds);
    // Three draws: x, then y, then z.
    static Vector3 GetRandomPointInBounds(const Bounds& bounds);
    // The infinite line through the points meets the box; distances along its unit direction. The end
    // point gives only the direction, and a box behind the start still counts.
    static bool IntersectRay(const Bounds& bounds, Vector3 startPoint, Vector3 endPoint, float& inDistance,
                             float& outDistance);
    static bool IntersectRay(const Bounds& bounds, const Ray& ray, float& inDistance, float& outDistance);
    static bool IntersectLineInternal(const Bounds& bounds, Vector3 startPoint, Vector3 endPoint, Vector3 direction,
                                      float& inDistance, float& outDistance);
};

}  // namespace Brindle::Extensions

namespace Brindle::Helpers {

// Solid and circle formulas, and a point test against planes.
struct GeometryHelper {
    static float SphereVolumeFromRadius(float radius) { return radius * radius * radius * 4.1887903f; }
    static float SphereSurfaceAreaFromRadius(float radius) { return radius * radius * 12.566371f; }
    static float CircleCircumferenceFromRadius(float radius) { return radius * 6.2831855f; }
    static float CircleAreaFromRadius(float radius) { return radius * radius * 3.1415927f; }
    static float ConeVolume(float radius, float height) { return radius * radius * 3.1415927f * (height / 3.0f); }
    // Inside (or on) the first six planes; the rest are not read.
    static bool TestPlanesPoint(std::span<const engine::Plane> planes, engine::Vector3 point);
};

}  // namespace Brindle::Helpers
