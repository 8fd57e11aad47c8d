/*
 * Builds, blends and queries boxes given by a centre and a size. Blending treats the centre and
 * the size as two separate vectors, while the enclosing, corner and ray functions work from the
 * minimum and maximum corners. Both ray overloads reduce their input to a start and a direction
 * and share one slab test. A separate helper tests a point against a set of planes.
 */
#include "framework/utility/bounds_extensions.h"

#include <cmath>

#include "engine/core/random.h"
#include "framework/utility/vector_extensions.h"

namespace Brindle::Extensions {

namespace {

// Moves `current` towards `target` by at most m without passing it. From 0 to 10 on one axis, m =
// 3 gives 3, and m = 12 gives 10 because 100 <= 144. A negative m moves away, so -3 gives -3;
// squaring would hide the sign, hence the m >= 0 test. Equal points return early, which avoids
// dividing by zero.
Vector3 Step(Vector3 current, Vector3 target, float m) {
    const Vector3 d = target - current;
    const float sq = d.sqrMagnitude();
    if (sq == 0.0f || (m >= 0.0f && sq <= m * m)) return target;
    return current + d / std::sqrt(sq) * m;
}

}  // namespace

Bounds BoundsExtensions::Lerp(const Bounds& start, const Bounds& end, float lerp) {
    // Clamped so the result never overshoots either box: 1.5 acts as 1 and -0.2 as 0.
    const float t = lerp < 0.0f ? 0.0f : (lerp > 1.0f ? 1.0f : lerp);
    return Bounds(start.center + (end.center - start.center) * t, start.size() + (end.size() - start.size()) * t);
}

Bounds BoundsExtensions::MoveTowards(const Bounds& start, const Bounds& end, float maxDistanceDelta) {
    return MoveTowards(start, end, maxDistanceDelta, maxDistanceDelta);
}

Bounds BoundsExtensions::MoveTowards(const Bounds& start, const Bounds& end, float maxPositionDistanceDelta,
                                     float maxSizeDistanceDelta) {
    // Centre and size advance independently, so one may arrive while the other is still moving.
    return Bounds(Step(start.center, end.center, maxPositionDistanceDelta),
                  Step(start.size(), end.size(), maxSizeDistanceDelta));
}

Bounds BoundsExtensions::CreateMinMax(Vector3 min, Vector3 max) { return Bounds(min + (max - min) * 0.5f, max - min); }

Bounds BoundsExtensions::CreateEncapsulating(std::span<const Vector3> vectors) {
    if (vectors.empty()) return Bounds(Vector3(), Vector3());
    // Starts from the first point rather than from zero, which would pull the origin into every
    // box.
    Vector3 mn = vectors[0], mx = vectors[0];
    for (const Vector3& v : vectors) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    return CreateMinMax(mn, mx);
}

Bounds BoundsExtensions::CreateEncapsulating(std::span<const Bounds> allBounds) {
    if (allBounds.empty()) return Bounds(Vector3(), Vector3());
    // Seeded with the first box for the same reason; adding that box again in the loop changes
    // nothing.
    Bounds out = allBounds[0];
    for (const Bounds& b : allBounds) out.Encapsulate(b);
    return out;
}

std::array<Vector3, 8> BoundsExtensions::GetVertices(const Bounds& bounds) {
    const Vector3 mn = bounds.min(), mx = bounds.max();
    // Callers can rely on the order: the minimum corner, the maximum corner, three corners with
    // one coordinate at its maximum (z, y, x), then three with one at its minimum (x, y, z).
    return {Vector3(mn.x, mn.y, mn.z), Vector3(mx.x, mx.y, mx.z), Vector3(mn.x, mn.y, mx.z), Vector3(mn.x, mx.y, mn.z),
            Vector3(mx.x, mn.y, mn.z), Vector3(mn.x, mx.y, mx.z), Vector3(mx.x, mn.y, mx.z), Vector3(mx.x, mx.y, mn.z)};
}

Vector3 BoundsExtensions::GetRandomPointInBounds(const Bounds& bounds) {
    const Vector3 mn = bounds.min(), mx = bounds.max();
    const float x = engine::Random::Range(mn.x, mx.x);
    const float y = engine::Random::Range(mn.y, mx.y);
    const float z = engine::Random::Range(mn.z, mx.z);
    return {x, y, z};
}

bool BoundsExtensions::IntersectRay(const Bounds& bounds, Vector3 startPoint, Vector3 endPoint, float& inDistance,
                                    float& outDistance) {
    return IntersectLineInternal(bounds, startPoint, endPoint,
                                 Vector3Extensions::NormalizedDirection(startPoint, endPoint), inDistance, outDistance);
}

bool BoundsExtensions::IntersectRay(const Bounds& bounds, const Ray& ray, float& inDistance, float& outDistance) {
    return IntersectLineInternal(bounds, ray.origin, ray.origin + ray.direction, ray.direction, inDistance,
                                 outDistance);
}

// Distances are multiples of `direction`, so a hit lies at startPoint + direction * distance. The
// whole line is tested: a negative distance lies behind the start, and endPoint sets no limit.
bool BoundsExtensions::IntersectLineInternal(const Bounds& bounds, Vector3 startPoint, Vector3 /*endPoint*/,
                                             Vector3 direction, float& inDistance, float& outDistance) {
    const Vector3 inv = Vector3Extensions::Reciprocal(direction);
    const Vector3 mn = bounds.min(), mx = bounds.max();
    // A negative direction meets the maximum side first, so near and far swap on that axis. With x
    // from 1 to 3, start 5 and direction -1, near is 3 and far is 1, giving distances 2 and 4.
    const Vector3 nearP(inv.x < 0 ? mx.x : mn.x, inv.y < 0 ? mx.y : mn.y, inv.z < 0 ? mx.z : mn.z);
    const Vector3 farP(inv.x < 0 ? mn.x : mx.x, inv.y < 0 ? mn.y : mx.y, inv.z < 0 ? mn.z : mx.z);
    inDistance = inv.x * (nearP.x - startPoint.x);
    outDistance = inv.x * (farP.x - startPoint.x);
    for (int axis = 1; axis < 3; ++axis) {
        const float tNear = inv[axis] * (nearP[axis] - startPoint[axis]);
        const float tFar = inv[axis] * (farP[axis] - startPoint[axis]);
        // The line is inside the box only where the spans of all three axes overlap. Spans that
        // just touch count as a hit. The outputs may already be written on a miss, so read them
        // only when the result is true.
        if (inDistance > tFar || tNear > outDistance) return false;
        if (tNear > inDistance) inDistance = tNear;
        if (tFar < outDistance) outDistance = tFar;
    }
    return true;
}

}  // namespace Brindle::Extensions

namespace Brindle::Helpers {

bool GeometryHelper::TestPlanesPoint(std::span<const engine::Plane> planes, engine::Vector3 point) {
    // Planes after the sixth are ignored, and an empty span accepts every point.
    const size_t n = planes.size() < 6 ? planes.size() : 6;
    for (size_t i = 0; i < n; ++i) {
        // The inner side is the one the normal points to, and a point on the plane counts as
        // inside. With normal (0, 1, 0) and distance -2, y = 3 gives 1 and passes, while y = 1
        // gives -1 and fails.
        if (engine::Vector3::Dot(planes[i].normal, point) + planes[i].distance < 0.0f) return false;
    }
    return true;
}

}  // namespace Brindle::Helpers
