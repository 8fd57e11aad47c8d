#pragma once

#include "engine/core/geometry.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Between screen points and layout rectangles. A null camera means a screen-space overlay, whose
// world units are screen pixels; otherwise the ray through the screen point from the camera is used.
class RectTransformUtility {
public:
    // Where the ray meets the rectangle's plane (false when it runs parallel or the plane is behind).
    static bool RayToLocalPoint(const RectTransform& rect, const Ray& ray, Vector2& local, float* distance = nullptr);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                                   Vector3& world);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                                   Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* camera);
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
    // The ray an overlay uses at a screen point, starting in front of `nearZ`.
    static Ray OverlayRay(Vector2 screen, float nearZ);
    // The screen point at the centre of the rectangle, through its canvas (false when it has none or
    // the canvas has no camera to be seen through).
    static bool ScreenPointOf(const RectTransform& rect, Vector2& screen);
};

}  // namespace engine
