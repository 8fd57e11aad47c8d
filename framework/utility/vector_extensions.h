/*
 * Static helpers for vectors, floats and bools, grouped in structs that hold no data, so no
 * instance or setup is needed. One-line operations are defined here, while those with loops,
 * trigonometry or shared helpers are implemented in the source file. Arguments are taken by value
 * or const reference and results are returned, so a caller's vector is never changed in place.
 * Zero or empty input is not reported as an error: depending on the function it gives zero, an
 * infinity or NaN.
 */
#pragma once

#include <array>
#include <span>

#include "engine/core/geometry.h"
#include "engine/core/vector.h"

namespace Brindle::Extensions {

using engine::Plane;
using engine::Vector2;
using engine::Vector3;

// Pure helpers on 3-D vectors (Y up, Z forward). Angles in degrees.
struct Vector3Extensions {
    static Vector2 XY(Vector3 v) { return {v.x, v.y}; }
    // The Y of the result holds the world Z. The overload below reverses this, placing the point
    // at height 0.
    static Vector2 XZ(Vector3 v) { return {v.x, v.z}; }
    static Vector3 XZ(Vector2 v) { return {v.x, 0.0f, v.y}; }
    static Vector3 SetX(Vector3 v, float newX) { return {newX, v.y, v.z}; }
    static Vector3 SetY(Vector3 v, float newY) { return {v.x, newY, v.z}; }
    static Vector3 SetZ(Vector3 v, float newZ) { return {v.x, v.y, newZ}; }
    static Vector3 AddX(Vector3 v, float addX) { return {v.x + addX, v.y, v.z}; }
    static Vector3 AddY(Vector3 v, float addY) { return {v.x, v.y + addY, v.z}; }
    static Vector3 AddZ(Vector3 v, float addZ) { return {v.x, v.y, v.z + addZ}; }
    static constexpr Vector3 half() { return {0.5f, 0.5f, 0.5f}; }
    static Vector3 Abs(Vector3 v);
    // One over each component; a zero component gives an infinity.
    static Vector3 Invert(Vector3 newValue) { return Reciprocal(newValue); }
    // Plain division per axis: (2, 4, -0.5) gives (0.5, 0.25, -2).
    static Vector3 Reciprocal(Vector3 v) { return {1.0f / v.x, 1.0f / v.y, 1.0f / v.z}; }
    // Each component to the nearest whole number, exact halves to the even neighbour.
    static Vector3 Round(Vector3 vector);
    static std::array<float, 3> AsEnumerable(Vector3 vector) { return {vector.x, vector.y, vector.z}; }
    // The mean; NaN in every component for no vectors.
    static Vector3 Average(std::span<const Vector3> source);
    static float Difference(float a, float b);
    // True when every axis differs by less than the limit, or when the vectors already compare
    // equal.
    static bool NearlyEqual(Vector3 a, Vector3 b, float maxDifference);
    static Vector3 FromTo(Vector3 a, Vector3 b) { return b - a; }
    // Skips the square root, so compare it with a squared range: a reach of 5 is tested against
    // 25.
    static float SqrDistance(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude(); }
    static float DistanceXZ(Vector3 v1, Vector3 v2);

    static Vector3 NormalizedDirection(Vector3 a, Vector3 b) { return (b - a).normalized(); }
    // Takes the length of the first vector and the direction of the second: (3, 4, 0) towards (0,
    // 0, 2) gives (0, 0, 5). A zero direction gives a zero vector.
    static Vector3 InDirection(Vector3 vector, Vector3 newDirection);
    static Vector3 AddMagnitude(Vector3 vec, float magnitudeOffset);
    static Vector3 ClampMagnitudeInDirection(Vector3 vector, Vector3 direction, float clampValue);
    static Vector3 Project(Vector3 vector, Vector3 projectedVector);
    static Vector3 Reject(Vector3 vector, Vector3 rejectedVector);
    // Moves the point onto the plane.
    static Vector3 ProjectOnPlane(Vector3 vector, const Plane& plane);
    // The axis runs through the origin. Pass true for isNormalized only with a unit axis, since
    // that skips the normalization.
    static Vector3 NearestPointOnAxis(Vector3 axisDirection, Vector3 point, bool isNormalized = false);
    static Vector3 NearestPointOnLine(Vector3 lineDirection, Vector3 point, Vector3 pointOnLine,
                                      bool isNormalized = false);
    static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal, float coefficientOfRestitution = 1.0f);

    static Vector3 RotateX(Vector3 v, float degrees);
    static Vector3 RotateY(Vector3 v, float degrees);
    static Vector3 RotateZ(Vector3 v, float degrees);
    // The same turn as RotateY by 90 degrees, but done by swapping components, so no trigonometric
    // rounding enters: (1, 2, 3) becomes (3, 2, -1).
    static Vector3 RotateRight90(Vector3 vec) { return {vec.z, vec.y, -vec.x}; }
    // The opposite quarter turn, undoing RotateRight90 exactly: (1, 2, 3) becomes (-3, 2, 1).
    static Vector3 RotateLeft90(Vector3 vec) { return {-vec.z, vec.y, vec.x}; }
    // 0 degrees is +Z, 90 is +X.
    static Vector3 CreateXZWithDegrees(float degrees);
    // Positive when the vector points down.
    static float GetPitch(Vector3 v);
    // From -180 to 180 degrees, ignoring height. It takes the same angles as CreateXZWithDegrees,
    // so +X reads as 90.
    static float GetYaw(Vector3 v);
    // X carries the pitch and Y the yaw, the order in which DirectionFromPitchAndYaw takes them.
    static Vector2 GetPitchAndYaw(Vector3 v) { return {GetPitch(v), GetYaw(v)}; }
    static Vector3 DirectionFromPitchAndYaw(float pitch, float yaw, float roll = 0.0f);
    // 1 or -1 for which side of `forward` the target lies on, 0 straight ahead.
    static float AngleDirection(Vector3 forward, Vector3 targetDir, Vector3 up);

    // Measures along or across a direction.
    static float SignedDistanceInDirection(Vector3 fromVector, Vector3 toVector, Vector3 direction);
    // The length of the step along the direction, whichever way it points.
    static float DistanceInDirection(Vector3 fromVector, Vector3 toVector, Vector3 direction);
    // Cheaper than DistanceAgainstDirection when only comparing, as the square root is left out.
    static float SqrDistanceAgainstDirection(Vector3 fromVector, Vector3 toVector, Vector3 direction);
    static float DistanceAgainstDirection(Vector3 fromVector, Vector3 toVector, Vector3 direction);
    static float SignedDistanceAgainstDirection(Vector3 fromVector, Vector3 toVector, Vector3 direction);
    static float SignedDirectionAgainstDirection(Vector3 fromVector, Vector3 toVector, Vector3 direction);
    // Flattens both vectors before measuring, so their parts along the direction do not count. A
    // vector lying wholly along it flattens to zero and gives 0 degrees.
    static float DegreesAgainstDirection(Vector3 a, Vector3 b, Vector3 direction);
    static float SignedDegreesAgainstDirection(Vector3 a, Vector3 b, Vector3 direction);
};

struct Vector2Extensions {
    static Vector2 SetX(Vector2 v, float x) { return {x, v.y}; }
    static Vector2 SetY(Vector2 v, float y) { return {v.x, y}; }
    // Lifts the vector into three dimensions rather than changing a component.
    static Vector3 SetZ(Vector2 v, float z) { return {v.x, v.y, z}; }
    // Counter-clockwise for a positive angle.
    static Vector2 Rotate(Vector2 vector, float angleInDegrees);
};

struct FloatExtensions {
    // Both ends are excluded, so a range with min equal to max contains nothing. NaN fails here
    // and in the inclusive version.
    static bool IsBetween(float f, float min, float max) { return min < f && f < max; }
    static bool IsBetweenInclusive(float f, float min, float max) { return min <= f && f <= max; }
    // False for a zero divisor (the remainder is NaN).
    static bool IsMultipleOf(float f, float val);
    static bool IsWhole(float f);
};

struct BoolExtensions {
    static int ToInt(bool value) { return value ? 1 : 0; }
};

}  // namespace Brindle::Extensions
