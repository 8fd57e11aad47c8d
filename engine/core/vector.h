/*
 * Defines small vector types that are passed and returned by value: float ones with two, three and
 * four components, and integer ones for grids. Short operations are inline here, while those that
 * need branches or trigonometry are defined in the source file. The interpolations of Vector2 and
 * Vector3 clamp t and hand over to an Unclamped version that does the work. Float comparison and
 * normalizing share the two tolerances below, so near-equal vectors compare equal and very short
 * ones become zero. A Vector2 widens to Vector3 implicitly, and a Vector3 to Vector4, but going
 * from three components to two must be written out.
 */
#pragma once

#include <cmath>

#include "engine/core/mathf.h"

namespace engine {

// Vectors compare equal when the squared length of their difference is below this.
inline constexpr float kVectorEqualitySqr = 9.9999994e-11f;
// A vector normalizes to zero when its length is at or below this.
inline constexpr float kNormalizeThreshold = 1e-5f;

// Declared ahead because a Vector2 constructor takes one by reference.
struct Vector3;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Explicit because z is lost. The body has to wait until Vector3 is complete.
    explicit Vector2(const Vector3& v);

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    // Any index but 0 selects y, so callers must keep i to 0 or 1.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    // Enough for comparing lengths, as it saves the square root; compare it with a squared limit.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // (3, 4) has length 5 and gives (0.6, 0.8). A vector too short to have a reliable direction
    // gives zero, so the result isn't always of unit length.
    Vector2 normalized() const {
        const float m = magnitude();
        return m > kNormalizeThreshold ? Vector2(x / m, y / m) : Vector2();
    }
    void Normalize() { *this = normalized(); }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // A t outside 0 to 1 runs past the ends: from 0 to 10, 1.5 gives 15. At t = 1 rounding may
    // leave the result slightly off b.
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    // A quarter turn counterclockwise with y up: (1, 0) becomes (0, 1). The length is kept.
    static Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    static Vector2 Reflect(Vector2 dir, Vector2 normal);
    // Unsigned angle in degrees.
    static float Angle(Vector2 from, Vector2 to);
    static float SignedAngle(Vector2 from, Vector2 to);
    // The caller keeps velocity between calls and passes the same variable each step; it is both
    // input and output.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                              float deltaTime);

    // The compound operators change this vector and return it, so they can be chained.
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
};

inline Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
inline Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
inline Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
// Multiplies per component, as Scale does; it is not the dot product. Vector3 has no such
// operator, so Scale is needed there.
inline Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
inline Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
// Per component, so a zero in b gives infinity or NaN on that axis alone.
inline Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
// Not transitive: x values of 0, 0.000009 and 0.000018 match their neighbours (8.1e-11), but the
// first and last differ (3.24e-10). This makes it unfit for hashing or ordered keys.
inline bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < kVectorEqualitySqr; }
inline bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Leaves z at 0, for 2D positions.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit as in the engine the game knows

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    // The depth axis is +z, so Cross(right(), up()) gives forward().
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector3 negativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // Any index other than 0 or 1 selects z; there is no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        const float m = magnitude();
        return m > kNormalizeThreshold ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    void Normalize() { *this = normalized(); }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and zero when they are parallel. Swapping a and b flips the
    // sign.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude(); }
    static Vector3 Normalize(Vector3 v) { return v.normalized(); }
    static float Magnitude(Vector3 v) { return v.magnitude(); }
    static float SqrMagnitude(Vector3 v) { return v.sqrMagnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Spherical interpolation of directions: angle and length interpolate separately.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // With t beyond 1 the direction keeps turning past b and the length keeps changing at the same
    // rate.
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
    // Stops exactly on the target when it is within reach, so callers can test for arrival.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // Takes radians, whereas Angle returns degrees. Direction and length have separate limits, so
    // one can arrive before the other.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    // Together with Project it splits v: for one normal the two results add up to v, apart from
    // rounding, even when that normal is near zero.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    // The normal must have unit length, since it isn't divided out as in Project.
    static Vector3 Reflect(Vector3 dir, Vector3 normal);
    // Unsigned angle in degrees, 0 when either vector is too short.
    static float Angle(Vector3 from, Vector3 to);
    // The axis decides only the sign; the angle is the plain one between the vectors. From right()
    // to up() it is 90 about forward() and -90 about back().
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                              float deltaTime);
    // No speed limit. The fifth argument here is deltaTime, while in the longer overload that
    // place holds maxSpeed.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime) {
        return SmoothDamp(current, target, velocity, smoothTime, Mathf::Infinity, deltaTime);
    }
    // Changes both arguments: normal keeps its direction, and tangent loses its part along normal.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);

    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
};

// Inline, so that each file including this header can hold the definition without a link conflict.
inline Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

inline Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
inline Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
// Same tolerance as for Vector2. A NaN component makes the comparison false, and so != true.
inline bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < kVectorEqualitySqr; }
inline bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

// Treats w as an ordinary fourth component: length, dot product and comparison all include it.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Implicit, with w at 0 unless given.
    constexpr Vector4(Vector3 v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}  // NOLINT

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Divides w as well: (0, 0, 3, 4) becomes (0, 0, 0.6, 0.8).
    Vector4 normalized() const {
        const float m = magnitude();
        return m > kNormalizeThreshold ? Vector4(x / m, y / m, z / m, w / m) : Vector4();
    }
    // Drops w without dividing by it.
    Vector3 xyz() const { return {x, y, z}; }
    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        // Clamped here, as this type has no unclamped version to call.
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
};

inline Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
inline Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline Vector4 operator*(float s, Vector4 a) { return a * s; }
inline Vector4 operator/(Vector4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
inline bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < kVectorEqualitySqr; }
inline bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

// Integer grid coordinates.
struct Vector2Int {
    int x = 0;
    int y = 0;
    // Exact, unlike the float vectors. In C++20 the compiler also derives != from it.
    friend bool operator==(Vector2Int a, Vector2Int b) = default;
};
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;
    // Compares all three coordinates exactly.
    friend bool operator==(Vector3Int a, Vector3Int b) = default;
};

}  // namespace engine
