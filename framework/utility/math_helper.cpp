/*
 * Supplies the numeric helpers of the framework: easing and blending, clamping and wrapping,
 * rounding, planar geometry and random draws. The frame-rate independent Lerp overloads get their
 * decay factor from LerpRate, and the colour-style blends share one clamped mix. Degree wrapping
 * rests on the inclusive repeat, and the distance to a line on the projection onto it. The
 * functions keep no state of their own, but the random ones advance the engine's shared generator,
 * so the number and order of their draws affect later results. The damped power curve can also
 * read the engine clock.
 */
#include "framework/utility/math_helper.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "framework/utility/utility.h"

namespace Brindle::Helpers {

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
// The lower limit is tested first and ends the choice, so with crossed limits a value below lo
// gives lo: 5 with 10 and 0 gives 10. NaN passes through.
float ClampF(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Exact halves to the even neighbour.
float RoundWhole(float x) { return std::nearbyint(x); }

// The blend modes below compute their full-strength result and mix it in here; lerp 0 leaves f1
// and 1 gives the whole blend.
float BlendWith(float f1, float blend, float lerp) { return f1 + (blend - f1) * Clamp01(lerp); }

}  // namespace

// ---- interpolation ----

float MathHelper::LerpRate(float rate, float deltaTime) {
    // The result is the share of the distance that remains after deltaTime, where rate is the
    // share covered in one sixtieth of a second. Rate 0.5 leaves 0.5 after 1/60 s and 0.25 after
    // 1/30 s, so two short steps equal one long one.
    const float r = Clamp01(rate);
    return std::exp2(std::log2(1.0f - r) * 60.0f * deltaTime);
}

float MathHelper::Lerp(float value, float target, float rate, float deltaTime) {
    // Needed for rate 1: log2(0) is minus infinity, and multiplying it by a zero time would give
    // NaN.
    if (deltaTime == 0.0f) return value;
    // For rate 1 and a positive time k is 0 and the target is reached at once; for rate 0 it is 1
    // and nothing moves.
    const float k = Clamp01(LerpRate(rate, deltaTime));
    return target + (value - target) * k;
}

Vector2 MathHelper::Lerp(Vector2 value, Vector2 target, float rate, float deltaTime) {
    return {Lerp(value.x, target.x, rate, deltaTime), Lerp(value.y, target.y, rate, deltaTime)};
}

Vector3 MathHelper::Lerp(Vector3 value, Vector3 target, float rate, float deltaTime) {
    return {Lerp(value.x, target.x, rate, deltaTime), Lerp(value.y, target.y, rate, deltaTime),
            Lerp(value.z, target.z, rate, deltaTime)};
}

Vector4 MathHelper::Lerp(Vector4 value, Vector4 target, float rate, float deltaTime) {
    return {Lerp(value.x, target.x, rate, deltaTime), Lerp(value.y, target.y, rate, deltaTime),
            Lerp(value.z, target.z, rate, deltaTime), Lerp(value.w, target.w, rate, deltaTime)};
}

Color MathHelper::Lerp(Color value, Color target, float rate, float deltaTime) {
    return {Lerp(value.r, target.r, rate, deltaTime), Lerp(value.g, target.g, rate, deltaTime),
            Lerp(value.b, target.b, rate, deltaTime), Lerp(value.a, target.a, rate, deltaTime)};
}

Quaternion MathHelper::Lerp(Quaternion value, Quaternion target, float rate, float deltaTime) {
    if (deltaTime == 0.0f) return value;
    // The ends are swapped because the factor is the share of the old value that remains, not the
    // share covered.
    return Quaternion::Lerp(target, value, LerpRate(rate, deltaTime));
}

Color32 MathHelper::Lerp(Color32 value, Color32 target, float rate, float deltaTime) {
    if (deltaTime == 0.0f) return value;
    const float k = Clamp01(LerpRate(rate, deltaTime));
    auto ch = [k](uint8_t v, uint8_t t) {
        // Computed in float, since the difference may be negative, then cut down to a whole
        // number: from 0 to 255 with k = 0.5 gives 127.
        return static_cast<uint8_t>(static_cast<float>(t) + k * (static_cast<float>(v) - static_cast<float>(t)));
    };
    return {ch(value.r, target.r), ch(value.g, target.g), ch(value.b, target.b), ch(value.a, target.a)};
}

float MathHelper::LerpAdditive(float f1, float f2, float lerp) { return BlendWith(f1, f1 + f2, lerp); }
float MathHelper::LerpMultiply(float f1, float f2, float lerp) { return BlendWith(f1, f1 * f2, lerp); }
float MathHelper::LerpScreen(float f1, float f2, float lerp) {
    // Multiplies the distances from 1, so the blend of 0.5 and 0.5 is 0.75.
    return BlendWith(f1, 1.0f - (1.0f - f1) * (1.0f - f2), lerp);
}
float MathHelper::LerpOverlay(float f1, float f2, float lerp) {
    // f2 selects the branch. With f1 = 0.5, an f2 of 0.25 gives 0.25 and an f2 of 0.75 gives 0.75.
    const float blend = f2 < 0.5f ? 2.0f * f2 * f1 : 1.0f - 2.0f * (1.0f - f1) * (1.0f - f2);
    return BlendWith(f1, blend, lerp);
}
float MathHelper::LerpLighten(float f1, float f2, float lerp) { return BlendWith(f1, f1 > f2 ? f1 : f2, lerp); }
float MathHelper::LerpDarken(float f1, float f2, float lerp) { return BlendWith(f1, f1 < f2 ? f1 : f2, lerp); }
float MathHelper::LerpDifference(float f1, float f2, float lerp) {
    return BlendWith(f1, f1 > f2 ? f1 - f2 : f2 - f1, lerp);
}

double MathHelper::LerpD(double v1, double v2, double lerp) {
    const double t = lerp < 0.0 ? 0.0 : (lerp > 1.0 ? 1.0 : lerp);
    // The weighted sum returns v1 or v2 exactly at the ends for finite values.
    return t * v2 + (1.0 - t) * v1;
}

float MathHelper::LerpAngleUnclamped(float a, float b, float t) {
    // Brings the difference into 0..360, then takes the short way round: 350 to 10 gives -340,
    // then 20. Exactly half a turn stays positive. The result is not wrapped, so t = 1 gives 370
    // in this example.
    float d = (b - a) - std::floor((b - a) / 360.0f) * 360.0f;
    d = ClampF(d, 0.0f, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return a + d * t;
}

double MathHelper::InverseLerp(double a, double b, double val) {
    // Equal ends would divide by zero, so they count as the start of the range.
    if (b == a) return 0.0;
    const double t = (val - a) / (b - a);
    return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
}

// The ends must differ, and values outside them give results below 0 or above 1.
float MathHelper::InverseLerpUnclamped(float from, float to, float value) { return (value - from) / (to - from); }

// A trapezoid for a <= b <= c <= d: it rises from a to b, stays at 1 until c and falls to 0 at d.
// The tests run from the top down, so each branch knows its upper bound. With 0, 1, 3, 5 the value
// 4 gives (4 - 5) / (3 - 5) = 0.5.
float MathHelper::DoubleInverseLerp(float a, float b, float c, float d, float value) {
    float e;
    if (value >= d) return 0.0f;
    if (value >= c) {
        if (d == c) return 0.0f;
        e = (value - d) / (c - d);
    } else if (value >= b) {
        return 1.0f;
    } else if (a == b || value < a) {
        return 0.0f;
    } else {
        e = (value - a) / (b - a);
    }
    return Clamp01(e);
}

// Not clamped: 15 mapped from 0..10 to 0..100 gives 150. A and B must differ.
float MathHelper::MapValue(float x, float A, float B, float C, float D) { return (x - A) / (B - A) * (D - C) + C; }

float MathHelper::Approach(float from, float to, float amount) {
    // A step that would reach or pass the target returns the target itself, so 9 towards 10 by 3
    // gives 10.
    if (from < to) return from + amount < to ? from + amount : to;
    return from - amount > to ? from - amount : to;
}

float MathHelper::LinearMultipler(float normalizedValue, float strength) {
    // The middle value 0.5 gives a factor of 1, and the ends give reciprocal factors: strength 1
    // runs from 0.5 through 1 to 2.
    return std::pow(strength + 1.0f, 2.0f * normalizedValue - 1.0f);
}

// One full wave per unit: 0 at 0, 1 at 0.5 and back to 0 at 1.
float MathHelper::Oscellate(float value) { return 1.0f - (std::cos(value * 6.2831855f) + 1.0f) * 0.5f; }

float MathHelper::Oscellate(float value, float min, float max) { return min + (max - min) * Clamp01(Oscellate(value)); }

double MathHelper::SmoothDampPowerCurveD(double current, double target, float& scaleSpeed, float smoothTime,
                                         float maxSpeed, float deltaTime) {
    // -1 asks for the engine's frame time. A zero step, passed in or read, is then replaced by the
    // unscaled time, so the motion goes on while scaled time stands still.
    float dt = deltaTime == -1.0f ? engine::Time::deltaTime() : deltaTime;
    if (dt == 0.0f) dt = engine::Time::unscaledDeltaTime();
    // Damps the distance in powers of two, so that equal ratios count as equal steps: 1 towards 8
    // starts at 3, and when 2 is left the result is 8 / 4 = 2. Both values must be nonzero and of
    // the same sign. The caller keeps scaleSpeed between calls.
    const auto x = static_cast<float>(std::log2(target / current));
    const float moved = engine::Mathf::SmoothDamp(x, 0.0f, scaleSpeed, smoothTime, maxSpeed, dt);
    return target / std::exp2(static_cast<double>(moved));
}

// ---- clamping, wrapping, rounding ----

float MathHelper::Clamp(float value, float min, float max, bool clampMin, bool clampMax) {
    // The upper limit is applied last, so it wins when both limits are on and crossed: 5 with 10
    // and 0 gives 0.
    if (clampMin && value < min) value = min;
    if (clampMax && value > max) value = max;
    return value;
}

double MathHelper::Clamp(double x, double min, double max) {
    if (x < min) x = min;
    if (x > max) x = max;
    return x;
}

float MathHelper::Clamp0Infinity(float value) { return value <= 0.0f ? 0.0f : value; }
int MathHelper::Clamp0Infinity(int value) { return value < 0 ? 0 : value; }
float MathHelper::Clamp1Infinity(float value) { return value < 1.0f ? 1.0f : value; }
int MathHelper::Clamp1Infinity(int value) { return value > 1 ? value : 1; }

float MathHelper::ClampMagnitude(float value, float unsignedMax) {
    // The sign is taken from the value and put back after the sizes are compared, so -7 with a
    // limit of 5, or of -5, gives -5.
    const float sign = value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
    const float a = std::fabs(value), m = std::fabs(unsignedMax);
    return sign * (a < m ? a : m);
}

float MathHelper::ClampAngle(float angle, float minimumAngle, float maximumAngle) {
    // At most one turn is removed before the limits apply; 370 becomes 10. ClampDegrees wraps by
    // as many turns as needed.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return ClampF(angle, minimumAngle, maximumAngle);
}

float MathHelper::ClampDegrees(float degrees, float min, float max) { return ClampF(WrapDegrees(degrees), min, max); }

float MathHelper::RepeatInclusive(float val, float min, float max) {
    // Both ends are kept as they are. Whole ranges are taken off until the value fits: in
    // -180..180, 190 becomes -170, while 540 becomes 180 and -540 becomes -180.
    const float range = max - min;
    if (range == 0.0f) return val;
    if (val > max) return val - range * std::ceil((val - max) / range);
    if (val < min) return val + range * std::ceil((min - val) / range);
    return val;
}

int MathHelper::RepeatInclusive(int val, int min, int max) {
    // In 64 bits: the distances near the ends of int do not fit in one.
    const int64_t v = val, lo = min, hi = max;
    const int64_t range = hi - lo;
    if (range == 0) return val;
    // Adding range - 1 before the division rounds the count of ranges up. In 0..5, 7 gives (2 + 4)
    // / 5 = 1 and so 2; the range is 5, not 6, so 6 becomes 1.
    if (v > hi) return static_cast<int>(v - range * ((v - hi + range - 1) / range));
    if (v < lo) return static_cast<int>(v + range * ((lo - v + range - 1) / range));
    return val;
}

float MathHelper::WrapDegrees(float degrees) { return RepeatInclusive(degrees, -180.0f, 180.0f); }

float MathHelper::RepeatInRange(float a, float b, float val) {
    if (a == b) return val;
    const float len = b - a;
    // Unlike the inclusive repeat, the upper end maps to the lower: in 0..10, 10 gives 0 and -3
    // gives 7. The clamp catches rounding at the edges.
    const float r = ClampF((val - a) - len * std::floor((val - a) / len), 0.0f, len);
    return a + r;
}

float MathHelper::DeltaRepeating(float a, float b, float val, float target) {
    const float len = b - a;
    // The signed short way from val to target on a loop of length b - a. On 0..360, 350 to 10
    // gives 20 and 10 to 350 gives -20; exactly half the loop stays positive.
    float d = (target - a) - (val - a);
    d = ClampF(d - len * std::floor(d / len), 0.0f, len);
    return d > len * 0.5f ? d - len : d;
}

float MathHelper::RoundToNearestHalf(float a) { return a - std::fmod(a, 0.5f); }

float MathHelper::RoundToDecimal(float value, int numberOfDecimals) {
    if (numberOfDecimals <= 0) return RoundWhole(value);
    // Scaled in double to limit rounding errors from the power of ten. With two decimals 0.125
    // becomes 12.5, then 12, and gives 0.12.
    const double scale = std::pow(10.0, numberOfDecimals);
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
}

float MathHelper::RoundToClosest(float value, std::span<const float> possibleValues, bool pickSmallestDistance) {
    if (possibleValues.empty()) return 0.0f;
    float best = possibleValues[0];
    for (float candidate : possibleValues) {
        const float db = std::fabs(best - value);
        const float dc = std::fabs(candidate - value);
        if (db > dc) {
            best = candidate;
        } else if (db == dc && value >= 0.0f) {
            if (pickSmallestDistance ? candidate < best : candidate > best) best = candidate;
        }
    }
    return best;
}

Vector3 MathHelper::RoundVector3(Vector3 v) { return {RoundWhole(v.x), RoundWhole(v.y), RoundWhole(v.z)}; }

float MathHelper::Difference(float a, float b) { return std::fabs(a - b); }

int MathHelper::Difference(int a, int b) {
    // Whole numbers wrap around on overflow, as the original arithmetic does.
    const auto d = static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    // Negated in unsigned arithmetic because the lowest int has no positive counterpart; that one
    // difference comes back unchanged and negative.
    return d < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(d)) : d;
}

bool MathHelper::NearlyEqual(float a, float b, float maxDifference) {
    // The equality test lets equal infinities match, whose difference is NaN, and equal values
    // pass with a tolerance of 0.
    return a == b || std::fabs(a - b) < maxDifference;
}

float MathHelper::LargestDifference(std::span<const float> values) {
    if (values.empty()) return 0.0f;
    float mn = values[0], mx = values[0];
    for (float v : values) {
        if (v < mn) mn = v;
        if (v > mx) mx = v;
    }
    return mx - mn;
}

float MathHelper::Min(std::span<const float> values) {
    if (values.empty()) throw std::invalid_argument("Sequence contains no elements");
    float m = values[0];
    for (float v : values)
        if (v < m) m = v;
    return m;
}

float MathHelper::Max(std::span<const float> values) {
    if (values.empty()) throw std::invalid_argument("Sequence contains no elements");
    float m = values[0];
    for (float v : values)
        if (v > m) m = v;
    return m;
}

int MathHelper::Sum(std::span<const int> thingsToAdd) {
    // Unsigned addition wraps on overflow, where signed addition would be undefined.
    uint32_t sum = 0;
    for (int v : thingsToAdd) sum += static_cast<uint32_t>(v);
    return static_cast<int32_t>(sum);
}

bool MathHelper::QuadraticSolver(float a, float b, float c, float& x1, float& x2) {
    // A negative discriminant means no real root, and both outputs become NaN. Otherwise x1 takes
    // the positive square root: 1, -3, 2 gives 2 and 1. a must not be zero.
    const float d = b * b + a * -4.0f * c;
    if (d < 0.0f) {
        x1 = x2 = std::numeric_limits<float>::quiet_NaN();
        return false;
    }
    const float root = std::sqrt(d);
    x1 = (root - b) / (2.0f * a);
    x2 = (-b - root) / (2.0f * a);
    return true;
}

float MathHelper::HashString(const std::string& sourceString) {
    // FNV-1a: the same text gives the same value on every run and machine.
    uint32_t h = 2166136261u;
    // Read as unsigned so that bytes from 128 up are not sign-extended before the exclusive or.
    for (unsigned char c : sourceString) {
        h ^= c;
        h *= 16777619u;
    }
    // The cosine folds the hash into 0..1.
    return std::fabs(std::cos(static_cast<float>(static_cast<int32_t>(h))));
}

std::string MathHelper::ToKMB(int64_t num) { return Utility::ToKMB(num); }

// ---- planar geometry ----

Vector3 MathHelper::DirectionFromAngle(float angle, float additionalAngle) {
    // Angle 0 points along +z and 90 along +x, on the ground plane.
    const float t = (angle + additionalAngle) * kDegToRad;
    return {std::sin(t), 0.0f, std::cos(t)};
}

Vector3 MathHelper::DirectionFromAngle2D(float angle, float additionalAngle) {
    // Here 0 points along +x and 90 along +y, whereas DegreesToVector2 starts at +y and turns
    // towards +x.
    const float t = (angle + additionalAngle) * kDegToRad;
    return {std::cos(t), std::sin(t), 0.0f};
}

Vector2 MathHelper::DegreesToVector2(float degrees) {
    const float t = degrees * kDegToRad;
    return {std::sin(t), std::cos(t)};
}

Vector2 MathHelper::RadiansToVector2(float radians) { return {std::sin(radians), std::cos(radians)}; }

Vector2 MathHelper::CircleToSquare(float radians) {
    const float s = std::sin(radians), c = std::cos(radians);
    // Dividing by the larger part moves the point out to a square reaching from -1 to 1; 45
    // degrees gives (1, 1). Sine and cosine are never both zero, so m is not zero.
    const float m = std::fabs(s) > std::fabs(c) ? std::fabs(s) : std::fabs(c);
    return {s / m, c / m};
}

Vector3 MathHelper::RotatePointAroundPivot(Vector3 point, Vector3 pivot, float angle) {
    const float a = angle * kDegToRad, c = std::cos(a), s = std::sin(a);
    const float dx = point.x - pivot.x, dy = point.y - pivot.y;
    // Turns counterclockwise in the xy plane and sets z to 0; the two overloads below rotate in
    // space.
    return {pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c, 0.0f};
}

Vector3 MathHelper::RotatePointAroundPivot(Vector3 point, Vector3 pivot, Vector3 eulerAngles) {
    return pivot + Quaternion::Euler(eulerAngles) * (point - pivot);
}

Vector3 MathHelper::RotatePointAroundPivot(Vector3 point, Vector3 pivot, Quaternion rotation) {
    return pivot + rotation * (point - pivot);
}

Vector2 MathHelper::RotateVector2(Vector2 v, float angle) {
    if (angle == 0.0f) return v;
    const float a = angle * kDegToRad, c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float MathHelper::AngleBetween(Vector2 a, Vector2 b) {
    const float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    float alpha = 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp. Vectors too
    // short to divide by leave alpha at 0.
    if (denom >= 1e-15f) alpha = std::acos(ClampF(Vector2::Dot(a, b) / denom, -1.0f, 1.0f)) * kRadToDeg;
    // Measures clockwise from a to b: (0, 1) to (1, 0) gives 90, and the reverse gives 270.
    return a.x * b.y - a.y * b.x > 0.0f ? 360.0f - alpha : alpha;
}

Vector3 MathHelper::ProjectPointOnLine(Vector3 point, Vector3 lineStart, Vector3 lineEnd) {
    Vector3 dir = lineEnd - lineStart;
    const float len = dir.magnitude();
    if (len > 1e-6f) dir = dir / len;
    // Clamped to the segment: on (0,0,0)..(10,0,0) the point (12,3,0) lands on the end. Equal ends
    // give a length of 0 and so the start point.
    const float t = ClampF(Vector3::Dot(point - lineStart, dir), 0.0f, len);
    return lineStart + dir * t;
}

float MathHelper::DistanceBetweenPointAndLine(Vector3 point, Vector3 lineStart, Vector3 lineEnd) {
    return Vector3::Distance(point, ProjectPointOnLine(point, lineStart, lineEnd));
}

// ---- random draws ----

Vector2 MathHelper::RandomVector2(Vector2 minimum, Vector2 maximum) {
    const float x = engine::Random::Range(minimum.x, maximum.x);
    const float y = engine::Random::Range(minimum.y, maximum.y);
    return {x, y};
}

Vector3 MathHelper::RandomVector3(Vector3 minimum, Vector3 maximum) {
    const float x = engine::Random::Range(minimum.x, maximum.x);
    const float y = engine::Random::Range(minimum.y, maximum.y);
    const float z = engine::Random::Range(minimum.z, maximum.z);
    return {x, y, z};
}

Vector2 MathHelper::RandomPointOnCircle(float circleRadius) {
    // Normalizing moves a point drawn inside the disc out to its rim.
    return engine::Random::insideUnitCircle().normalized() * circleRadius;
}

Vector3 MathHelper::RandomPointOnSphere(float sphereRadius) { return engine::Random::onUnitSphere() * sphereRadius; }

// The upper bound of a whole-number draw is excluded, so six sides need Range(1, 7).
int MathHelper::RollADice(int numberOfSides) { return engine::Random::Range(1, numberOfSides + 1); }

// A percent of 0 or less never passes, and 100 or more always does.
bool MathHelper::Chance(int percent) {
    // r is 0..99, so exactly `percent` of the hundred draws pass.
    return engine::Random::Range(0, 100) < percent;
}

Quaternion RandomHelper::GetRandomRotation() {
    // Drawn into locals because the evaluation order of function arguments is not fixed; this
    // keeps the draws in x, y, z order.
    const float x = engine::Random::Range(0.0f, 360.0f);
    const float y = engine::Random::Range(0.0f, 360.0f);
    const float z = engine::Random::Range(0.0f, 360.0f);
    return Quaternion::Euler(x, y, z);
}

}  // namespace Brindle::Helpers
