#pragma once

#include <array>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"

namespace Brindle::Extensions {

using engine::Quaternion;
using engine::Space;
using engine::Transform;
using engine::Vector3;

// Helpers on a scene object's transform.
struct TransformExtensions {
    static void ResetTransform(Transform& trans);
    // Moves to a world position while the direct children keep their world positions.
    static void SetPositionSelf(Transform& t, Vector3 newPosition);
    // Moves by `translation` while the direct children stay where they are in the world.
    static void TranslateSelf(Transform& t, Vector3 translation, Space relativeTo = Space::Self);
    static void SetPositionX(Transform& t, float newX);
    static void SetPositionY(Transform& t, float newY);
    static void SetPositionZ(Transform& t, float newZ);
    static void SetLocalPositionX(Transform& t, float newX);
    static void SetLocalPositionY(Transform& t, float newY);
    static void SetLocalPositionZ(Transform& t, float newZ);
    static void SetEulerAnglesX(Transform& t, float newX);
    static void SetEulerAnglesY(Transform& t, float newY);
    static void SetEulerAnglesZ(Transform& t, float newZ);
    static void SetLocalEulerAnglesX(Transform& t, float newX);
    static void SetLocalEulerAnglesY(Transform& t, float newY);
    static void SetLocalEulerAnglesZ(Transform& t, float newZ);
    static void SetLocalScaleX(Transform& t, float newX);
    static void SetLocalScaleY(Transform& t, float newY);
    static void SetLocalScaleZ(Transform& t, float newZ);
    static Quaternion TransformRotation(const Transform& transform, Quaternion localRotation);
    static Quaternion InverseTransformRotation(const Transform& transform, Quaternion worldRotation);

    // The item whose transform is nearest; the first of equals; null and the largest float for none.
    template <class T>
    static T* Nearest(const Transform& current, const std::vector<T*>& objectList, float& distance) {
        T* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        const Vector3 here = current.position();
        for (T* item : objectList) {
            const float d = Vector3::Distance(here, item->transform()->position());
            if (!best || d < bestDistance) {
                best = item;
                bestDistance = d;
            }
        }
        distance = bestDistance;
        return best;
    }
    template <class T>
    static T* Nearest(const Transform& current, const std::vector<T*>& objectList) {
        float ignored = 0.0f;
        return Nearest(current, objectList, ignored);
    }

    // The 8 corners of the box the transform spans (its local scale, world position and rotation).
    static std::array<Vector3, 8> GetVertices(const Transform& transform);
};

}  // namespace Brindle::Extensions
