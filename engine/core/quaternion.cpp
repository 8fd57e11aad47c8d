/*
 * Builds, converts and blends rotations held as quaternions. Since q and -q are the same rotation,
 * the code that measures, blends or reads out an angle and axis first settles the sign.
 * RotateTowards measures with Angle and then steps with SlerpUnclamped, which hands nearly equal
 * inputs to LerpUnclamped. Normalize backs most of these paths and turns a near-zero quaternion
 * into identity.
 */
#include "engine/core/quaternion.h"

#include <cmath>

namespace engine {

namespace {

// Keeps an angle in [0, 360); -0 and float noise just under 360 read as 0.
float WrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input, so -90 becomes 270 here. A tiny negative such as -0.000001
    // rounds to exactly 360 when added, which the next line folds to 0.
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f || r == 0.0f) r = 0.0f;
    return r;
}

}  // namespace

// The product applies its rightmost factor first, and eulerAngles relies on this same order.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const float hx = xDeg * Mathf::Deg2Rad * 0.5f;
    const float hy = yDeg * Mathf::Deg2Rad * 0.5f;
    const float hz = zDeg * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx(std::sin(hx), 0, 0, std::cos(hx));
    const Quaternion qy(0, std::sin(hy), 0, std::cos(hy));
    const Quaternion qz(0, 0, std::sin(hz), std::cos(hz));
    // Z first, then X, then Y.
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = Normalize(*this);
    // Rows of the rotation matrix that the Z, X, Y order needs.
    const float r02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float r20 = 2.0f * (q.x * q.z - q.w * q.y);
    // For this order r12 is -sin(x). Rounding can push it just past 1, where asin would return
    // NaN.
    float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sx) < 0.9999995f) {
        ex = std::asin(sx);
        // Both arguments carry the same factor cos(x), which is positive here and cancels out.
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis, put it all in Y.
        ex = sx > 0 ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
        // With ez fixed at 0 the angles may differ from those given to Euler, but the rotation is
        // the same: (90, 30, 10) reads back as about (90, 20, 0).
        ey = std::atan2(-r20, r00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    const float h = angleDeg * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // A non-negative w keeps the angle within [0, 180]. A turn of 270 about +Y comes out as 90
    // about -Y.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    angleDeg = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    // With almost no rotation the axis is undefined and the division would blow up, so X stands
    // in.
    axis = s > 1e-6f ? Vector3(q.x / s, q.y / s, q.z / s) : Vector3::right();
}

namespace {

// Expects perpendicular unit columns. Each branch divides by s, four times one component of q, and
// the tests pick a component that is well away from zero. A half turn about X has trace -1, takes
// the second branch with s = 4 and gives x = 1.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns r, u, f form the rotation matrix.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0.0f) {
        // Forward is parallel to up: turn the plain forward onto it.
        return FromToRotation(Vector3::forward(), f);
    }
    // f and r are perpendicular unit vectors, so u already has length 1.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // Opposite vectors have a zero cross product and 1 + d near 0, so the general formula has no
    // axis to offer. Any axis perpendicular to a will do; X is tried first, and Y covers an a that
    // lies along X.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and 1 + d is 1 + cos(angle), which are in the ratio
    // of the half angle's sine to its cosine. Normalizing therefore gives the half-angle
    // quaternion without trigonometry.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    // Differences below about 0.16 degrees come out as exactly 0, which RotateTowards tests for.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float m = std::sqrt(Dot(q, q));
    if (m < Mathf::Epsilon) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // sin(theta) nears 0 here and would spoil the weights below, while the linear blend is almost
    // identical over so small an arc.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    const float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero and lands exactly on the target.
    if (angle == 0.0f) return to;
    // For rotations 90 degrees apart, a limit of 30 gives t = 1/3; the cap at 1 prevents
    // overshoot.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

// Multiplies v by the rotation matrix written out from q. This holds for unit quaternions only,
// and q is not normalized here.
Vector3 operator*(Quaternion q, Vector3 v) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

}  // namespace engine
