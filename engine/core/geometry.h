/*
 * Small value types for rays, axis-aligned boxes, planes and 2-D rectangles, with the containment,
 * overlap and distance tests on them. Bounds stores centre and half-size and derives its corners,
 * so its edits go through extents or SetMinMax. Plane keeps a unit normal and an offset, where a
 * point p lies on the plane when Dot(normal, p) + distance is 0. Edges count as inside for Bounds,
 * whereas Rect leaves out its maximum edges.
 */
#pragma once

#include <optional>

#include "engine/core/vector.h"

namespace engine {

struct Ray {
    Vector3 origin;
    // Writing this field directly skips the normalizing done by the constructor; GetPoint then
    // measures in multiples of the direction's length.
    Vector3 direction = Vector3::forward();

    Ray() = default;
    // The direction is normalized.
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned box given by its centre and half-size.
struct Bounds {
    Vector3 center;
    // Half the size on each axis; a negative value would put min() above max(), and Contains would
    // then reject every point.
    Vector3 extents;

    Bounds() = default;
    Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetSize(Vector3 s) { extents = s * 0.5f; }
    void SetMinMax(Vector3 mn, Vector3 mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
    void Encapsulate(const Bounds& b) {
        // Two opposite corners are enough, because the box is axis-aligned and each call widens
        // all axes.
        Encapsulate(b.center - b.extents);
        Encapsulate(b.center + b.extents);
    }
    // The amount is added to the full size, half on each side: a box of size 2 expanded by 1 has
    // extents 1.5 and size 3.
    void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    void Expand(Vector3 amount) { extents += amount * 0.5f; }
    bool Contains(Vector3 p) const {
        const Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    // Boxes overlap when their intervals meet on all three axes; merely touching faces count.
    bool Intersects(const Bounds& b) const {
        const Vector3 amn = min(), amx = max(), bmn = b.min(), bmx = b.max();
        return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z &&
               amx.z >= bmn.z;
    }
    // Clamps the point to the box on each axis, so a point inside comes back unchanged and its
    // SqrDistance is 0.
    Vector3 ClosestPoint(Vector3 p) const { return Vector3::Max(min(), Vector3::Min(max(), p)); }
    float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }
    // Distance along the ray to the box, 0 when the ray starts inside; nothing on a miss.
    std::optional<float> IntersectRay(const Ray& ray) const;
};

inline bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }

struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    Plane() = default;
    Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    // Here normal is the member, already normalized because it is declared before distance;
    // swapping the two declarations would make this read an unset value.
    Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    Plane(Vector3 a, Vector3 b, Vector3 c) { Set3Points(a, b, c); }

    void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint) {
        normal = inNormal.normalized();
        distance = -Vector3::Dot(normal, inPoint);
    }
    void Set3Points(Vector3 a, Vector3 b, Vector3 c) {
        // The winding of the points picks the side the normal faces. Points on one line give a
        // zero cross product and so define no plane.
        normal = Vector3::Cross(b - a, c - a).normalized();
        distance = -Vector3::Dot(normal, a);
    }
    // Signed: positive on the side the normal points to, negative behind. For normal (0,1,0) and
    // distance -2, the point (0,5,0) gives 3.
    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    // A point exactly on the plane counts as the negative side.
    bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    bool SameSide(Vector3 a, Vector3 b) const { return GetSide(a) == GetSide(b); }
    Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }
    Plane flipped() const { return Plane(-normal, -distance); }
    // Distance along the ray to the plane; nothing when parallel or behind.
    std::optional<float> Raycast(const Ray& ray) const;
};

// A 2-D rectangle given by its minimum corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    // Width and height may be negative, so the edges are sorted: x = 10 with width -4 gives xMin 6
    // and xMax 10.
    float xMin() const { return Mathf::Min(x, x + width); }
    float yMin() const { return Mathf::Min(y, y + height); }
    float xMax() const { return Mathf::Max(x, x + width); }
    float yMax() const { return Mathf::Max(y, y + height); }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }
    // Minimum edges inclusive, maximum edges exclusive.
    bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    // Strict comparisons mean that rectangles sharing only an edge do not overlap.
    bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    friend bool operator==(const Rect& a, const Rect& b) = default;
};

}  // namespace engine
