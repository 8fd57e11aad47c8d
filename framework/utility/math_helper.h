#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace Brindle::Helpers {

using engine::Color;
using engine::Color32;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Scalar and vector math of the framework library.
struct MathHelper {
    // ---- interpolation and smoothing ----

    // The fraction of the distance left after `deltaTime` when `rate` of it is covered per 1/60 s frame.
    static float LerpRate(float rate, float deltaTime);
    // Frame-rate independent approach of value towards target; zero frame time changes nothing.
    static float Lerp(float value, float target, float rate, float deltaTime);
    static Vector2 Lerp(Vector2 value, Vector2 target, float rate, float deltaTime);
    static Vector3 Lerp(Vector3 value, Vector3 target, float rate, float deltaTime);
    static Vector4 Lerp(Vector4 value, Vector4 target, float rate, float deltaTime);
    static Color Lerp(Color value, Color target, float rate, float deltaTime);
    static Quaternion Lerp(Quaternion value, Quaternion target, float rate, float deltaTime);
    static Color32 Lerp(Color32 value, Color32 target, float rate, float deltaTime);

    // Blends of a base f1 and a layer f2: f1 + (blend - f1) * clamp01(lerp).
    static float LerpAdditive(float float1, float float2, float lerp);
    static float LerpMultiply(float float1, float float2, float lerp);
    static float LerpScreen(float float1, float float2, float lerp);
    static float LerpOverlay(float float1, float float2, float lerp);
    static float LerpLighten(float float1, float float2, float lerp);
    static float LerpDarken(float float1, float float2, float lerp);
    static float LerpDifference(float float1, float float2, float lerp);

    static double LerpD(double v1, double v2, double lerp);
    // The short way round, t not clamped.
    static float LerpAngleUnclamped(float a, float b, float t);
    static double InverseLerp(double a, double b, double val);
    static float InverseLerpUnclamped(float from, float to, float value);
    // A trapezoid: rises from a to b, holds 1 to c, falls to 0 at d.
    static float DoubleInverseLerp(float a, float b, float c, float d, float value);
    static float MapValue(float x, float A, float B, float C, float D);
    static float Approach(float from, float to, float amount);
    static float LinearMultipler(float normalizedValue, float strength);
    static float Oscellate(float value);
    static float Oscellate(float value, float min, float max);
    // Damped approach of a scale towards target on a logarithmic scale; deltaTime -1 is the frame time.
    static double SmoothDampPowerCurveD(double current, double target, float& scaleSpeed, float smoothTime,
                                        float maxSpeed, float deltaTime = -1.0f);

    // ---- clamping, wrapping, rounding, comparison ----

    static float Clamp(float value, float min, float max, bool clampMin, bool clampMax);
    static double Clamp(double x, double min, double max);
    static float Clamp0Infinity(float value);
    static int Clamp0Infinity(int value);
    static float Clamp1Infinity(float value);
    static int Clamp1Infinity(int value);
    static float ClampMagnitude(float value, float unsignedMax);
    // Removes at most one turn, then clamps.
    static float ClampAngle(float angle, float minimumAngle, float maximumAngle);
    static float ClampDegrees(float degrees, float min, float max);
    static float RepeatInclusive(float val, float min, float max);
    static int RepeatInclusive(int val, int min, int max);
    // Into [-180, 180]; both ends stay as they are.
    static float WrapDegrees(float degrees);
    static float RepeatInRange(float a, float b, float val);
    // The shortest signed step from val to target on the cycle [a, b).
    static float DeltaRepeating(float a, float b, float val, float target);
    static float RoundToNearestHalf(float a);
    // Rounded to `numberOfDecimals` decimals (exact halves to the even neighbour).
    static float RoundToDecimal(float value, int numberOfDecimals);
    static float RoundToClosest(float value, std::span<const float> possibleValues, bool pickSmallestDistance);
    static Vector3 RoundVector3(Vector3 vector);
    static float Difference(float a, float b);
    static int Difference(int a, int b);
    static bool NearlyEqual(float a, float b, float maxDifference);
    static float LargestDifference(std::span<const float> values);
    // An empty sequence is an error: there is nothing to return.
    static float Min(std::span<const float> values);
    static float Max(std::span<const float> values);
    static int Sum(std::span<const int> thingsToAdd);
    static bool QuadraticSolver(float a, float b, float c, float& x1, float& x2);
    static float DegreesFromRange(float val, float max) { return val / max * 360.0f; }
    static float RadiansFromRange(float val, float max) { return val / max * 2.0f * 3.1415927f; }
    // A stable value in [0, 1] for a text.
    static float HashString(const std::string& sourceString);
    static std::string ToKMB(int64_t num);

    // ---- planar geometry and directions ----

    static Vector2 Vector3ToVector2(Vector3 target) { return {target.x, target.y}; }
    static Vector3 Vector2ToVector3(Vector2 target) { return {target.x, target.y, 0.0f}; }
    static Vector3 Vector2ToVector3(Vector2 target, float newZValue) { return {target.x, target.y, newZValue}; }
    // Sine first: 0 degrees is +Z, 90 is +X.
    static Vector3 DirectionFromAngle(float angle, float additionalAngle);
    // Cosine first: 0 degrees is +X, 90 is +Y.
    static Vector3 DirectionFromAngle2D(float angle, float additionalAngle);
    static Vector2 DegreesToVector2(float degrees);
    static Vector2 RadiansToVector2(float radians);
    static Vector2 CircleToSquare(float radians);
    // A turn in the XY plane; the result's Z is 0.
    static Vector3 RotatePointAroundPivot(Vector3 point, Vector3 pivot, float angle);
    static Vector3 RotatePointAroundPivot(Vector3 point, Vector3 pivot, Vector3 eulerAngles);
    static Vector3 RotatePointAroundPivot(Vector3 point, Vector3 pivot, Quaternion rotation);
    static Vector2 RotateVector2(Vector2 vector, float angle);
    // Clockwise from A to B, in [0, 360).
    static float AngleBetween(Vector2 vectorA, Vector2 vectorB);
    // The nearest point on the segment.
    static Vector3 ProjectPointOnLine(Vector3 point, Vector3 lineStart, Vector3 lineEnd);
    static float DistanceBetweenPointAndLine(Vector3 point, Vector3 lineStart, Vector3 lineEnd);

    // ---- random draws from the shared generator ----

    static Vector2 RandomVector2(Vector2 minimum, Vector2 maximum);
    static Vector3 RandomVector3(Vector3 minimum, Vector3 maximum);
    static Vector2 RandomPointOnCircle(float circleRadius);
    static Vector3 RandomPointOnSphere(float sphereRadius);
    // 1 to numberOfSides, each equally likely.
    static int RollADice(int numberOfSides);
    // True with `percent` chances in a hundred.
    static bool Chance(int percent);
};

struct RandomHelper {
    // Three draws between 0 and 360 degrees, for X, Y and Z in that order.
    static Quaternion GetRandomRotation();
};

}  // namespace Brindle::Helpers
