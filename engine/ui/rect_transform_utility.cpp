/*
 * Converts between screen points and layout rectangles by turning a screen point into a ray and
 * meeting it with the rectangle's plane. The ray comes from the camera, or from OverlayRay when
 * there is none; RayToLocalPoint does the intersection that the point and containment queries
 * share. When a query returns false its output is left unwritten.
 */
#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include "engine/ui/canvas.h"

namespace engine {

Ray RectTransformUtility::OverlayRay(Vector2 screen, float nearZ) {
    // Starting 1000 units before the given depth leaves room for a tilted rectangle whose plane
    // comes nearer than its pivot.
    return Ray(Vector3(screen.x, screen.y, nearZ - 1000.0f), Vector3::forward());
}

bool RectTransformUtility::RayToLocalPoint(const RectTransform& rect, const Ray& ray, Vector2& local, float* distance) {
    const Vector3 normal = rect.TransformDirection(Vector3::forward());
    const float denom = Vector3::Dot(normal, ray.direction);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::fabs(denom) < 1e-6f) return false;
    // For an unrotated overlay rectangle at depth 0 the ray starts at -1000, so t is 1000.
    const float t = Vector3::Dot(normal, rect.position() - ray.origin) / denom;
    if (t < 0.0f) return false;
    // The point lies on the plane, so dropping z loses nothing, and the result is relative to the
    // pivot, as rect() is.
    local = Vector2(rect.InverseTransformPoint(ray.GetPoint(t)));
    if (distance) *distance = t;
    return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                              const Camera* camera, Vector3& world) {
    const Ray ray = camera ? camera->ScreenPointToRay(screen) : OverlayRay(screen, rect.position().z);
    Vector2 local;
    float t = 0.0f;
    if (!RayToLocalPoint(rect, ray, local, &t)) return false;
    world = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                              const Camera* camera, Vector2& local) {
    const Ray ray = camera ? camera->ScreenPointToRay(screen) : OverlayRay(screen, rect.position().z);
    return RayToLocalPoint(rect, ray, local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen,
                                                        const Camera* camera) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera) return Vector2(world);
    return Vector2(camera->WorldToScreenPoint(world));
}

bool RectTransformUtility::ScreenPointOf(const RectTransform& rect, Vector2& screen) {
    const Canvas* canvas = rect.gameObject()->GetComponentInParent<Canvas>(true);
    if (!canvas) return false;
    // The centre differs from the pivot: a 100 x 50 rectangle with pivot (0, 0) has it at local
    // (50, 25).
    const Vector3 centre = rect.TransformPoint(Vector3(rect.rect().center()));
    if (canvas->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay) {
        screen = Vector2(centre);
        return true;
    }
    const Camera* cam = canvas->eventCamera();
    // Going on with a null camera would treat world units as pixels.
    if (!cam) return false;
    screen = WorldToScreenPoint(cam, centre);
    return true;
}

}  // namespace engine
