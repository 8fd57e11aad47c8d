/*
 * Answers distance, closest point, ray, sphere cast and bounds queries for spheres, capsules and
 * boxes by direct formulas. The ray helpers return the distance at which a shape is entered and
 * give nothing when the ray starts inside, and the public methods turn that into a hit point and
 * an outward normal. Directions must have unit length, since the formulas leave out the division
 * by it. Boxes are solved in their own frame and the results rotated back. A sphere cast becomes a
 * ray against the shape grown by the moving sphere's radius.
 */
#include "engine/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Dot(Vector3 a, Vector3 b) { return Vector3::Dot(a, b); }

// Entry distance of a ray into a sphere; none when it starts inside (or on) it or misses.
std::optional<float> RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float maxT) {
    const Vector3 m = o - c;
    const float cc = Dot(m, m) - r * r;
    if (cc <= 0.0f) return std::nullopt;
    const float b = Dot(m, d);
    if (b >= 0.0f) return std::nullopt;  // outside and pointing away
    // Solves t * t + 2 * b * t + cc = 0 for the nearer root. From 5 away straight at a sphere of
    // radius 1, b is -5 and cc is 24, so disc is 1 and t is 4.
    const float disc = b * b - cc;
    if (disc < 0.0f) return std::nullopt;
    const float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxT) return std::nullopt;
    return t;
}

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float l2 = Dot(ab, ab);
    // Both ends coincide, so there is no direction to project on and dividing by l2 would fail.
    if (l2 <= 0.0f) return a;
    // Clamping sends points beyond either end to that end.
    const float t = std::clamp(Dot(p - a, ab) / l2, 0.0f, 1.0f);
    return a + ab * t;
}

// Entry distance into a capsule; none when the ray starts inside it or misses. The capsule is the
// union of its side and its two end spheres, so the first hit is the nearest of those.
std::optional<float> RayCapsule(Vector3 o, Vector3 d, Vector3 a, Vector3 b, float r, float maxT) {
    if ((o - ClosestOnSegment(o, a, b)).sqrMagnitude() <= r * r) return std::nullopt;
    std::optional<float> best;
    auto take = [&best](std::optional<float> t) {
        if (t && (!best || *t < *best)) best = t;
    };
    take(RaySphere(o, d, a, r, maxT));
    take(RaySphere(o, d, b, r, maxT));
    const Vector3 ab = b - a;
    const float dd = Dot(ab, ab);
    // An axis of almost no length leaves just the end spheres, which are already tested.
    if (dd > 1e-12f) {
        const Vector3 m = o - a;
        const float md = Dot(m, ab), nd = Dot(d, ab), mn = Dot(m, d), mm = Dot(m, m);
        // Quadratic for the endless cylinder around the axis, scaled by the squared axis length to
        // avoid normalizing it. For an axis from (0,0,0) to (0,2,0), radius 0.5 and a ray from
        // (-3,1,0) along x, A is 4, B is -12 and c is 35, so t is (12 - 2) / 4 = 2.5.
        const float A = dd - nd * nd;
        if (A > 1e-8f * dd) {  // not parallel to the axis: the side can be met
            const float B = dd * mn - nd * md;
            const float c = dd * (mm - r * r) - md * md;
            const float disc = B * B - A * c;
            if (disc >= 0.0f) {
                const float t = (-B - std::sqrt(disc)) / A;
                const float s = md + t * nd;  // position along the axis, times its squared length
                // A hit outside 0..dd lies past the ends, where the surface belongs to the end
                // spheres.
                if (t >= 0.0f && t <= maxT && s >= 0.0f && s <= dd) take(t);
            }
        }
    }
    return best;
}

// Where a ray enters a box: the distance, the axis of the face it crosses, and -1 or 1 for the
// negative or positive side. Axis and sign together give the outward normal.
struct BoxEntry {
    float t;
    int axis;
    float sign;
};

// Points exactly on a face count as inside.
bool InsideBox(Vector3 l, Vector3 e) {
    return std::fabs(l.x) <= e.x && std::fabs(l.y) <= e.y && std::fabs(l.z) <= e.z;
}

// Slab test in the box's own frame; none when the ray starts inside or misses.
std::optional<BoxEntry> RayBoxLocal(Vector3 o, Vector3 d, Vector3 e, float maxT) {
    if (InsideBox(o, e)) return std::nullopt;
    // Starting tmax at the range limit makes a box beyond reach leave an empty interval, like a
    // miss.
    float tmin = -Mathf::Infinity, tmax = maxT;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to this pair of faces: it either stays between them, which sets no
        // limit, or never gets there. This also avoids dividing by zero.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > e[i]) return std::nullopt;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-e[i] - o[i]) * inv;
        float t2 = (e[i] - o[i]) * inv;
        float s = -1.0f;  // entering through the negative face
        // A ray heading in the negative direction meets the positive face first.
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        // The latest entry over the three axes is the real one. On a tie at an edge the lower axis
        // keeps the face.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    // Starting outside, a hit enters at or after the origin.
    if (axis < 0 || tmin < 0.0f) return std::nullopt;
    return BoxEntry{tmin, axis, sign};
}

Vector3 Unit(int axis) {
    Vector3 v;
    v[axis] = 1.0f;
    return v;
}

}  // namespace

WorldShape WorldShape::Sphere(Vector3 center, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.rotation = rotation;
    s.halfExtents = halfExtents;
    return s;
}

// The ends are the centres of the round caps, so the full length is their distance plus two radii.
// The queries below read a, b and the radius, not the rotation.
WorldShape WorldShape::Capsule(Vector3 a, Vector3 b, float radius, Quaternion rotation) {
    WorldShape s;
    s.kind = Kind::Capsule;
    s.center = (a + b) * 0.5f;
    s.rotation = rotation;
    s.a = a;
    s.b = b;
    s.radius = radius;
    return s;
}

// Gives 0 for points inside the shape or on its surface.
float WorldShape::SqrDistance(Vector3 p) const {
    switch (kind) {
        case Kind::Sphere: {
            const float d = std::max(0.0f, (p - center).magnitude() - radius);
            return d * d;
        }
        case Kind::Capsule: {
            const float d = std::max(0.0f, (p - ClosestOnSegment(p, a, b)).magnitude() - radius);
            return d * d;
        }
        case Kind::Box: {
            const Vector3 l = Quaternion::Inverse(rotation) * (p - center);
            float sum = 0.0f;
            for (int i = 0; i < 3; ++i) {
                // An axis adds to the sum only where the point sticks out past the faces. With
                // half extents of 1, a local point (3, 2, 0) gives 4 + 1 + 0 = 5.
                const float over = std::fabs(l[i]) - halfExtents[i];
                if (over > 0.0f) sum += over * over;
            }
            return sum;
        }
    }
    return 0.0f;
}

// Touching counts as overlapping.
bool WorldShape::OverlapsSphere(Vector3 c, float r) const { return SqrDistance(c) <= r * r; }

Vector3 WorldShape::ClosestPoint(Vector3 p) const {
    switch (kind) {
        case Kind::Sphere:
        case Kind::Capsule: {
            // A sphere is handled as a capsule whose core is a single point.
            const Vector3 core = kind == Kind::Sphere ? center : ClosestOnSegment(p, a, b);
            const Vector3 d = p - core;
            const float len = d.magnitude();
            // A point inside is its own closest point. This also keeps a point on the core, where
            // len is 0, away from the division below.
            if (len <= radius) return p;
            return core + d * (radius / len);
        }
        case Kind::Box: {
            const Vector3 l = Quaternion::Inverse(rotation) * (p - center);
            if (InsideBox(l, halfExtents)) return p;
            const Vector3 clamped = Vector3::Max(-halfExtents, Vector3::Min(halfExtents, l));
            return center + rotation * clamped;
        }
    }
    return p;
}

std::optional<ShapeHit> WorldShape::Raycast(Vector3 o, Vector3 d, float maxDistance) const {
    switch (kind) {
        case Kind::Sphere: {
            const auto t = RaySphere(o, d, center, radius, maxDistance);
            if (!t) return std::nullopt;
            const Vector3 p = o + d * *t;
            return ShapeHit{*t, p, (p - center).normalized()};
        }
        case Kind::Capsule: {
            const auto t = RayCapsule(o, d, a, b, radius, maxDistance);
            if (!t) return std::nullopt;
            const Vector3 p = o + d * *t;
            return ShapeHit{*t, p, (p - ClosestOnSegment(p, a, b)).normalized()};
        }
        case Kind::Box: {
            const Quaternion inv = Quaternion::Inverse(rotation);
            // Rotating does not change lengths, so the distance found in the box's frame also
            // holds along the world ray.
            const auto e = RayBoxLocal(inv * (o - center), inv * d, halfExtents, maxDistance);
            if (!e) return std::nullopt;
            return ShapeHit{e->t, o + d * e->t, rotation * (Unit(e->axis) * e->sign)};
        }
    }
    return std::nullopt;
}

std::optional<ShapeHit> WorldShape::SphereCast(Vector3 o, float r, Vector3 d, float maxDistance) const {
    switch (kind) {
        case Kind::Sphere: {
            // A sphere meeting a sphere is a ray meeting the sphere grown by the caster's radius.
            const auto t = RaySphere(o, d, center, radius + r, maxDistance);
            if (!t) return std::nullopt;
            const Vector3 n = (o + d * *t - center).normalized();
            // The distance is how far the moving sphere's centre travels, while the point lies on
            // the real surface, not on the grown one.
            return ShapeHit{*t, center + n * radius, n};
        }
        case Kind::Capsule: {
            const auto t = RayCapsule(o, d, a, b, radius + r, maxDistance);
            if (!t) return std::nullopt;
            const Vector3 c = o + d * *t;
            const Vector3 q = ClosestOnSegment(c, a, b);
            const Vector3 n = (c - q).normalized();
            return ShapeHit{*t, q + n * radius, n};
        }
        case Kind::Box: {
            const Quaternion inv = Quaternion::Inverse(rotation);
            const Vector3 lo = inv * (o - center);
            const Vector3 ld = inv * d;
            const Vector3 e = halfExtents;
            // A cast that starts out touching the box reports no hit, as for the other kinds.
            if (SqrDistance(o) <= r * r) return std::nullopt;
            if (!RayBoxLocal(lo, ld, e + Vector3(r, r, r), maxDistance)) return std::nullopt;
            // The box grown by a sphere is three boxes grown along one axis each and twelve edge
            // capsules; the first hit on the union is the nearest of theirs.
            std::optional<float> best;
            auto take = [&best](std::optional<float> t) {
                if (t && (!best || *t < *best)) best = t;
            };
            for (int i = 0; i < 3; ++i) {
                // These three boxes cover contacts with the faces.
                if (auto h = RayBoxLocal(lo, ld, e + Unit(i) * r, maxDistance)) take(h->t);
            }
            for (int i = 0; i < 3; ++i) {
                // The edge runs along axis i, and the signs pick one of the four corners in the
                // plane of the other two axes. Three axes with four edges each make twelve, and
                // the capsule ends cover the box's corners.
                const int j = (i + 1) % 3, k = (i + 2) % 3;
                for (float sj : {-1.0f, 1.0f}) {
                    for (float sk : {-1.0f, 1.0f}) {
                        Vector3 pa, pb;
                        pa[i] = -e[i];
                        pb[i] = e[i];
                        pa[j] = pb[j] = sj * e[j];
                        pa[k] = pb[k] = sk * e[k];
                        take(RayCapsule(lo, ld, pa, pb, r, maxDistance));
                    }
                }
            }
            if (!best) return std::nullopt;
            const Vector3 c = lo + ld * *best;
            // Clamping the sphere's centre into the box gives the contact point, and the line from
            // there to the centre is the normal.
            const Vector3 onBox = Vector3::Max(-e, Vector3::Min(e, c));
            Vector3 n = (c - onBox).normalized();
            // With a radius of 0 the centre lies on the box itself and the difference has no
            // direction, so the normal points back along the path.
            if (n == Vector3::zero()) n = -ld;
            return ShapeHit{*best, center + rotation * onBox, rotation * n};
        }
    }
    return std::nullopt;
}

Bounds WorldShape::bounds() const {
    switch (kind) {
        // Bounds takes full sizes, hence the doubling.
        case Kind::Sphere: return Bounds(center, Vector3(radius, radius, radius) * 2.0f);
        case Kind::Capsule: {
            Bounds out;
            const Vector3 rr(radius, radius, radius);
            // The box around both end points, widened by the radius, holds both caps and the side
            // between them.
            out.SetMinMax(Vector3::Min(a, b) - rr, Vector3::Max(a, b) + rr);
            return out;
        }
        case Kind::Box: {
            Vector3 ext;
            for (int i = 0; i < 3; ++i) {
                // Each turned box axis adds its absolute reach along the world axes. Half extents
                // of 1 turned 45 degrees about z reach 0.707 + 0.707 = 1.414 along x and y.
                const Vector3 axis = rotation * Unit(i);
                ext += Vector3(std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z)) * halfExtents[i];
            }
            return Bounds(center, ext * 2.0f);
        }
    }
    return {};
}

}  // namespace engine
