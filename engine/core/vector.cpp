/*
 * Moves, turns, clamps and projects 2D and 3D float vectors. Results go out by value, except the
 * velocity of SmoothDamp and both arguments of OrthoNormalize, which are updated in place. Angles
 * come from a clamped acos, and the angle, projection and turning functions return early for
 * lengths near zero, where a division would give infinity or NaN.
 */
#include "engine/core/vector.h"

#include <cmath>

namespace engine {

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    const Vector2 d = target - current;
    const float sq = d.sqrMagnitude();
    // The equal case also avoids dividing by zero. A negative maxDelta skips the snap and moves
    // away from the target.
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
    return current + d / std::sqrt(sq) * maxDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    const float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

// Expects a unit normal: (1, -1) off (0, 1) has dot -1 and gives (1, 1).
Vector2 Vector2::Reflect(Vector2 dir, Vector2 normal) { return dir - normal * (2.0f * Dot(normal, dir)); }

float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos returns NaN.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // From (1, 0) to (0, 1) the cross term is 1, so counterclockwise is positive.
    const float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return Angle(from, to) * sign;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    Vector3 v(velocity.x, velocity.y, 0.0f);
    const Vector3 r = Vector3::SmoothDamp(Vector3(current), Vector3(target), v, smoothTime, maxSpeed, deltaTime);
    velocity = Vector2(v.x, v.y);
    return Vector2(r.x, r.y);
}

// From (1, 0, 0) to (0, 3, 0) at 0.5 it turns 45 degrees and reaches length 2: about (1.41, 1.41,
// 0).
Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const float la = a.magnitude();
    const float lb = b.magnitude();
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    const Vector3 na = a / la;
    const Vector3 nb = b / lb;
    const float d = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    const float theta = std::acos(d) * t;
    // The part of nb at right angles to na; it vanishes when both lie on one line.
    Vector3 rel = nb - na * d;
    if (rel.sqrMagnitude() < 1e-12f) {
        if (d > 0) return LerpUnclamped(a, b, t);
        // Opposite directions: turn about any perpendicular.
        rel = Cross(na, std::fabs(na.x) < 0.9f ? Vector3::right() : Vector3::up());
    }
    rel = rel.normalized();
    const Vector3 dir = na * std::cos(theta) + rel * std::sin(theta);
    return dir * (la + (lb - la) * t);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 d = target - current;
    const float sq = d.sqrMagnitude();
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
    const float lc = current.magnitude();
    const float lt = target.magnitude();
    if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
    const float angle = std::acos(Mathf::Clamp(Dot(current / lc, target / lt), -1.0f, 1.0f));
    // The share of the angle allowed this step: 30 of 90 degrees gives 1/3. A near-zero angle
    // skips the division.
    const float t = angle > 1e-6f ? Mathf::Min(1.0f, maxRadiansDelta / angle) : 1.0f;
    Vector3 dir = SlerpUnclamped(current / lc, target / lt, t).normalized();
    return dir * Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
}

Vector3 Vector3::Reflect(Vector3 dir, Vector3 normal) { return dir - normal * (2.0f * Dot(normal, dir)); }

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sq = Dot(onNormal, onNormal);
    if (sq < Mathf::Epsilon) return zero();
    // Dividing by the squared length allows a normal of other lengths: (3, 4, 0) onto (2, 0, 0) is
    // 6/4 of it, (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    const float sq = Dot(planeNormal, planeNormal);
    if (sq < Mathf::Epsilon) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sq);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float angle = Angle(from, to);
    const Vector3 c = Cross(from, to);
    const float sign = Mathf::Sign(Dot(axis, c));
    return angle * sign;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    // Keeps the next division finite for a zero or negative time.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x without calling exp: smoothTime 0.5 and deltaTime 0.1 give x = 0.4 and
    // about 0.670.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const Vector3 originalTo = target;
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    // Aims at a nearer point when the gap exceeds maxSpeed * smoothTime, which limits the speed.
    target = current - change;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = target + (change + temp) * exp;
    // Never overshoot the target.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        // Zero either way, as output now equals originalTo.
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : zero();
    }
    return output;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    // Normal first, since the tangent is projected against it. A tangent with nothing across the
    // normal ends as zero.
    normal = normal.normalized();
    tangent = ProjectOnPlane(tangent, normal).normalized();
}

}  // namespace engine
