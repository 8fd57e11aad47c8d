/*
 * Gathers stateless float and int helpers for interpolation, wrapping, angles and damping. The
 * larger ones are built from the small ones: interpolation clamps its factor, angle helpers wrap
 * through Repeat, and the damping variants adjust their arguments and end in one SmoothDamp. Angle
 * helpers work in degrees and may return values outside 0 to 360.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Single-precision helpers in the engine's conventions: degrees in, radians inside, and the
// constants the game's formulas are written against.
struct Mathf {
    static constexpr float PI = 3.14159274f;
    static constexpr float Deg2Rad = 0.017453292f;
    static constexpr float Rad2Deg = 57.29578f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // The smallest positive float the engine treats as distinct from zero.
    static constexpr float Epsilon = 1.401298e-45f;

    static float Abs(float v) { return std::fabs(v); }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Pow(float v, float p) { return std::pow(v, p); }
    static float Exp(float v) { return std::exp(v); }
    static float Log(float v) { return std::log(v); }
    // The trigonometric functions take or return radians like the std ones; multiply degrees by
    // Deg2Rad before calling them.
    static float Sin(float v) { return std::sin(v); }
    static float Cos(float v) { return std::cos(v); }
    static float Tan(float v) { return std::tan(v); }
    static float Asin(float v) { return std::asin(v); }
    static float Acos(float v) { return std::acos(v); }
    static float Atan(float v) { return std::atan(v); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }
    // Rounds half to even, as the engine the game was written for does.
    static float Round(float v) { return std::nearbyint(v); }
    // Floors before the cast, because a cast alone cuts towards zero: -0.5 gives -1 here, not 0.
    // The value must fit in an int, as for the other two conversions.
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    // Sign of zero is 1.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

    // Expects lo <= hi. NaN fails both comparisons and comes back unchanged.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

    // Clamps t, so the result stays between the ends; rounding can leave it slightly off b at t =
    // 1.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Also works for a falling range: from 5 to 2, the value 4 gives 1/3.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    // Returns target itself once it is within reach, so repeated calls settle exactly. A negative
    // maxDelta moves away from the target.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // The cubic has zero slope at both ends, which eases in and out: t = 0.25 becomes 0.15625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger magnitude, about 0.001 near 1000. The Epsilon term
        // keeps it above zero, since the comparison is strict and 0 against 0 would otherwise
        // fail.
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // floor makes negative input wrap upwards: -1 with length 360 gives -1 + 360 = 359. The clamp
    // catches rounding, and a tiny negative t can return length itself. length divides t, so it
    // must not be zero.
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    static float PingPong(float t, float length) {
        // One period goes up and back, so it spans twice the length: 3 with length 2 stays 3, then
        // 2 - |3 - 2| = 1.
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // Shortest signed difference between two angles in degrees, in [-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        // Takes the short way round: 10 to 350 wraps to 340, then becomes -20. Exactly half a turn
        // stays +180.
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    static float LerpAngle(float a, float b, float t) {
        float delta = Repeat(b - a, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        // Not wrapped again: halfway from 350 to 10 is 360.
        return a + delta * Clamp01(t);
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        // Aims at current + delta instead of target, so the step goes the short way: 350 towards
        // 10 by 5 heads for 370 and gives 355.
        return MoveTowards(current, current + delta, maxDelta);
    }
    // Critically damped spring towards target; velocity is carried between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime) {
        // Moves the target to the equivalent angle nearest current, so the spring doesn't swing
        // the long way round.
        target = current + DeltaAngle(current, target);
        return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
    }
    // v & (v - 1) clears the lowest set bit, leaving 0 when there was only one: 8 & 7 is 0, but 6
    // & 5 is 4.
    static bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
    static int ClosestPowerOfTwo(int v);
    static int NextPowerOfTwo(int v);
};

}  // namespace engine
