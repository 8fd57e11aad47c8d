/*
 * Stateless vector math: most functions compute their result straight from their arguments, while
 * the ones that measure along or across a direction share three private helpers. Unit brings the
 * direction to length one, Across removes the part of a vector that lies along it, and AngleOf
 * measures the angle between what remains. Degrees are converted to radians just before the
 * trigonometric calls and back just after. Some functions normalize their direction and others use
 * it as given, so check which kind you call before passing a vector that is not unit length.
 */
#include "framework/utility/vector_extensions.h"

#include <cmath>
#include <limits>

#include "engine/core/quaternion.h"

namespace Brindle::Extensions {

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

// The unsigned angle in degrees, 0 when either vector is (nearly) zero.
float AngleOf(Vector3 a, Vector3 b) {
    // Multiplying the squared lengths first needs one square root instead of two.
    const float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    float c = Vector3::Dot(a, b) / denom;
    // Rounding can push the cosine of parallel vectors slightly past 1 or -1, where acos would
    // return NaN.
    if (c < -1.0f) c = -1.0f;
    if (c > 1.0f) c = 1.0f;
    return std::acos(c) * kRadToDeg;
}

// The direction as given when it is exactly unit length, else normalized.
Vector3 Unit(Vector3 d) { return d.sqrMagnitude() == 1.0f ? d : d.normalized(); }

// The part of v perpendicular to d; v itself when d is zero.
Vector3 Across(Vector3 v, Vector3 d) {
    // A squared length below the smallest positive float can only be 0, so this catches just the
    // case that would divide by zero.
    const float dd = Vector3::Dot(d, d);
    if (dd < std::numeric_limits<float>::denorm_min()) return v;
    // Dividing by dd makes the result right for a direction of any nonzero length, so a small
    // rounding error left by Unit does no harm.
    return v - d * (Vector3::Dot(v, d) / dd);
}

}  // namespace

Vector3 Vector3Extensions::Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Vector3 Vector3Extensions::Round(Vector3 v) { return {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)}; }

Vector3 Vector3Extensions::Average(std::span<const Vector3> source) {
    Vector3 sum;
    float count = 0.0f;
    for (const Vector3& v : source) {
        sum += v;
        count += 1.0f;
    }
    // No guard for an empty span: 0 / 0 gives the NaN that the header promises.
    return {sum.x / count, sum.y / count, sum.z / count};
}

float Vector3Extensions::Difference(float a, float b) { return std::fabs(a - b); }

bool Vector3Extensions::NearlyEqual(Vector3 a, Vector3 b, float maxDifference) {
    // Vectors that the engine's == accepts pass even with a limit of 0, which the strict
    // comparisons below would refuse.
    if (a == b) return true;
    // Each axis is tested alone, so the limit describes a box rather than a sphere, and a gap of
    // exactly maxDifference fails.
    return std::fabs(a.x - b.x) < maxDifference && std::fabs(a.y - b.y) < maxDifference &&
           std::fabs(a.z - b.z) < maxDifference;
}

float Vector3Extensions::DistanceXZ(Vector3 v1, Vector3 v2) {
    const float dx = v2.x - v1.x;
    const float dz = v2.z - v1.z;
    return std::sqrt(dx * dx + dz * dz);
}

Vector3 Vector3Extensions::InDirection(Vector3 vector, Vector3 newDirection) {
    return newDirection.normalized() * vector.magnitude();
}

// Rescales to the old length plus the offset: (3, 4, 0) has length 5, so an offset of 5 gives (6,
// 8, 0). A zero vector yields NaN, and an offset below minus the length turns the vector round.
Vector3 Vector3Extensions::AddMagnitude(Vector3 vec, float magnitudeOffset) {
    const float m = vec.magnitude();
    return vec / m * (m + magnitudeOffset);
}

// Limits only the part along direction, which must be unit length, and leaves the rest alone. For
// (5, 1, 0) along +X with limit 2, d is 5, so -3 is added on X and the result is (2, 1, 0).
Vector3 Vector3Extensions::ClampMagnitudeInDirection(Vector3 vector, Vector3 direction, float clampValue) {
    const float d = Vector3::Dot(vector, direction);
    if (std::fabs(d) > clampValue) {
        const float clamped = d < -clampValue ? -clampValue : (d > clampValue ? clampValue : d);
        return vector + direction * (clamped - d);
    }
    return vector;
}

// Expects a unit projectedVector. Otherwise the result grows with its squared length: projecting
// (1, 2, 3) on (0, 2, 0) gives (0, 8, 0), not (0, 2, 0).
Vector3 Vector3Extensions::Project(Vector3 vector, Vector3 projectedVector) {
    return projectedVector * Vector3::Dot(vector, projectedVector);
}

Vector3 Vector3Extensions::Reject(Vector3 vector, Vector3 rejectedVector) {
    return vector - rejectedVector * Vector3::Dot(vector, rejectedVector);
}

// The bracket is the signed distance to the plane when the normal is unit length. For (1, 5, 1),
// normal +Y and distance -2 it is 3, so the point drops to (1, 2, 1).
Vector3 Vector3Extensions::ProjectOnPlane(Vector3 vector, const Plane& plane) {
    return vector - plane.normal * (Vector3::Dot(plane.normal, vector) + plane.distance);
}

Vector3 Vector3Extensions::NearestPointOnAxis(Vector3 axisDirection, Vector3 point, bool isNormalized) {
    const Vector3 axis = isNormalized ? axisDirection : axisDirection.normalized();
    return axis * Vector3::Dot(point, axis);
}

Vector3 Vector3Extensions::NearestPointOnLine(Vector3 lineDirection, Vector3 point, Vector3 pointOnLine,
                                              bool isNormalized) {
    const Vector3 dir = isNormalized ? lineDirection : lineDirection.normalized();
    // Works relative to pointOnLine and adds it back at the end. The line is endless, so the
    // result is not limited to a segment.
    return pointOnLine + dir * Vector3::Dot(point - pointOnLine, dir);
}

// Keeps the part of the vector along the normal and reverses the part across it, then scales by
// the coefficient. For (1, -1, 0) and normal (0, 2, 0), p is (0, -1, 0) and the result (-1, -1,
// 0). A zero normal leaves p at zero, so the input comes back negated and scaled.
Vector3 Vector3Extensions::Reflect(Vector3 inDirection, Vector3 inNormal, float coefficientOfRestitution) {
    const Vector3 n = inNormal.normalized();
    const float nn = Vector3::Dot(n, n);
    const Vector3 p = nn == 0.0f ? Vector3() : n * (Vector3::Dot(inDirection, n) / nn);
    return (p * 2.0f - inDirection) * coefficientOfRestitution;
}

Vector3 Vector3Extensions::RotateX(Vector3 v, float degrees) {
    const float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    return {v.x, v.y * c - v.z * s, v.z * c + v.y * s};
}

Vector3 Vector3Extensions::RotateY(Vector3 v, float degrees) {
    const float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    return {v.x * c + v.z * s, v.y, v.z * c - v.x * s};
}

Vector3 Vector3Extensions::RotateZ(Vector3 v, float degrees) {
    const float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.y * c + v.x * s, v.z};
}

Vector3 Vector3Extensions::CreateXZWithDegrees(float degrees) {
    const float a = degrees * kDegToRad;
    return {std::sin(a), 0.0f, std::cos(a)};
}

float Vector3Extensions::GetPitch(Vector3 v) {
    return -std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * kRadToDeg;
}

float Vector3Extensions::GetYaw(Vector3 v) { return std::atan2(v.x, v.z) * kRadToDeg; }

Vector3 Vector3Extensions::DirectionFromPitchAndYaw(float pitch, float yaw, float roll) {
    return engine::Quaternion::Euler(pitch, yaw, roll) * Vector3::forward();
}

// Only the sign of the dot product counts. With forward +Z and up +Y the cross product is -X, so a
// target towards +X gives -1 and one towards -X gives 1.
float Vector3Extensions::AngleDirection(Vector3 forward, Vector3 targetDir, Vector3 up) {
    const float s = Vector3::Dot(targetDir, Vector3::Cross(forward, up));
    if (s > 0.0f) return 1.0f;
    if (s < 0.0f) return -1.0f;
    return 0.0f;  // straight ahead, behind, or NaN
}

float Vector3Extensions::SignedDistanceInDirection(Vector3 fromVector, Vector3 toVector, Vector3 direction) {
    return Vector3::Dot(toVector - fromVector, Unit(direction));
}

float Vector3Extensions::DistanceInDirection(Vector3 fromVector, Vector3 toVector, Vector3 direction) {
    return std::fabs(SignedDistanceInDirection(fromVector, toVector, direction));
}

float Vector3Extensions::SqrDistanceAgainstDirection(Vector3 fromVector, Vector3 toVector, Vector3 direction) {
    return Across(toVector - fromVector, Unit(direction)).sqrMagnitude();
}

float Vector3Extensions::DistanceAgainstDirection(Vector3 fromVector, Vector3 toVector, Vector3 direction) {
    return Across(toVector - fromVector, Unit(direction)).magnitude();
}

float Vector3Extensions::SignedDistanceAgainstDirection(Vector3 fromVector, Vector3 toVector, Vector3 direction) {
    const Vector3 d = Unit(direction);
    const Vector3 delta = toVector - fromVector;
    const float size = Across(delta, d).magnitude();
    // The size is measured across the direction, but the sign comes from the part along it. From
    // the origin to (0, -1, 3) with direction +Y, the size is 3 and the part along is -1, giving
    // -3.
    return Vector3::Dot(delta, d) < 0.0f ? -size : size;
}

// Despite the parameter names nothing is subtracted: both vectors are flattened separately and
// multiplied. With direction +Y, (1, 5, 0) and (2, -3, 0) become (1, 0, 0) and (2, 0, 0), giving
// 2.
float Vector3Extensions::SignedDirectionAgainstDirection(Vector3 fromVector, Vector3 toVector, Vector3 direction) {
    const Vector3 d = Unit(direction);
    return Vector3::Dot(Across(fromVector, d), Across(toVector, d));
}

float Vector3Extensions::DegreesAgainstDirection(Vector3 a, Vector3 b, Vector3 direction) {
    const Vector3 d = Unit(direction);
    return AngleOf(Across(a, d).normalized(), Across(b, d).normalized());
}

float Vector3Extensions::SignedDegreesAgainstDirection(Vector3 a, Vector3 b, Vector3 direction) {
    const Vector3 d = Unit(direction);
    const Vector3 fa = Across(a, d).normalized();
    const Vector3 fb = Across(b, d).normalized();
    const float angle = AngleOf(fa, fb);
    // Only the sign of side is used, so the direction can stay at its given length. Opposite
    // vectors give a side of 0 and so +180.
    const float side = Vector3::Dot(direction, Vector3::Cross(fa, fb));
    return (side < 0.0f || std::isnan(side)) ? -angle : angle;
}

Vector2 Vector2Extensions::Rotate(Vector2 v, float angleInDegrees) {
    const float a = angleInDegrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The remainder is compared exactly, with no tolerance: 6 and 3 pass, but 0.3f and 0.1f do not,
// because their stored values leave a tiny remainder.
bool FloatExtensions::IsMultipleOf(float f, float val) { return std::fmod(f, val) == 0.0f; }

bool FloatExtensions::IsWhole(float f) { return std::fmod(f, 1.0f) == 0.0f; }

}  // namespace Brindle::Extensions
