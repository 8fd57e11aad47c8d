#pragma once

#include <cstdint>
#include <string>

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {
class Transform;
class GameObject;
}  // namespace engine

// Small stateless helpers the whole game calls: number and countdown texts, scatter points, turns
// about the vertical axis. The random ones draw from the shared generator, a fixed number of times.
class Utility {
public:
    // Linear remap, unclamped: a value outside the input range maps outside the output range.
    static float MapValue(float valueToMap, float inValueMin, float inValueMax, float outValueMin, float outValueMax);
    // Always three draws (X, Y, Z); an axis switched off takes 0 instead of its draw.
    static engine::Quaternion GetRandomRotation(bool rotateX, bool rotateY, bool rotateZ);
    // The interface's short number: 1500 -> "1.5K", 1234567 -> "1.23M". Independent of the locale.
    static std::string ToKMB(int64_t num);
    // "mm:ss"; minutes are not capped below the most an int holds, where longer times (infinity too)
    // stop. Negative times show as zero.
    static std::string ConvertSecondsToMinSecString(float seconds);
    // "hh:mm:ss"; hours are not capped below the most an int holds, where longer times (infinity too)
    // stop. Negative times show as zero.
    static std::string ConvertSecondsToHourMinSecString(float seconds);
    // A point on the horizontal plane through `center`, between the radii and inside the sector measured
    // from +Z towards +X. Draws the radius, then the angle; a bound pair that is not a range draws nothing.
    static engine::Vector3 GetRandomPositionFromPartialDonut(engine::Vector3 center, float minAngle, float maxAngle,
                                                             float minRadius, float maxRadius);
    // A point around and above `position` whose Y is `height` itself; one draw inside the unit sphere.
    static engine::Vector3 GetUpDirectionWithNoise(engine::Vector3 position, float radius, float height);
    // The transform's forward, or `currentDir`, turned about the vertical axis; not normalized.
    static engine::Vector3 GetDirectionFromAngle(float angle, const engine::Transform& t);
    static engine::Vector3 GetDirectionFromAngle(float angle, engine::Vector3 currentDir);
    // A unit horizontal direction at the transform's heading plus `angle`, whatever its pitch or roll.
    static engine::Vector3 GetDirectionFromAngle2(float angle, const engine::Transform& t);
    // The folder of the running program.
    static std::string GetAssemblyDirectory();
    // A small sphere at the position, for looking at points while debugging.
    static engine::GameObject* CreateDebugSphere(engine::Vector3 position);
};
