/*
 * Turns points between world, viewport and screen space, and tests boxes against the view. World
 * points pass through the view matrix, then the projection, then the divide by w; the way back
 * either rebuilds the view point from its depth or inverts the combined matrix for a ray. Enabled
 * cameras are held in a per-engine registry whose order decides the main camera and breaks ties in
 * depth. Pixel sizes come from Screen at each call, so a resize takes effect at once.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/platform/screen.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

namespace {

CameraRegistry& Registry() { return Engine::Current().System<CameraRegistry>(); }

// Drops references whose camera no longer exists.
void Prune(std::vector<Ref<Camera>>& list) {
    std::erase_if(list, [](const Ref<Camera>& c) { return !c; });
}

// Keeps a division by w finite for points on the camera plane.
float SafeW(float w) {
    // Smaller values are replaced by 1e-7 with the sign kept, so a point just behind the plane
    // still lands on the mirrored side.
    if (std::fabs(w) >= 1e-7f) return w;
    return w < 0.0f ? -1e-7f : 1e-7f;
}

}  // namespace

void Camera::OnEnable() {
    auto& list = Registry().cameras;
    Prune(list);
    // Appending puts a camera that is enabled again behind those already on, which can change what
    // main() returns.
    list.emplace_back(this);
}

void Camera::OnDisable() {
    auto& list = Registry().cameras;
    std::erase_if(list, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

Camera* Camera::main() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    for (const Ref<Camera>& c : e->System<CameraRegistry>().cameras) {
        Camera* cam = c.get();
        if (cam && cam->isActiveAndEnabled() && cam->CompareTag(kMainCameraTag)) return cam;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Engine* e = Engine::TryCurrent();
    if (!e) return out;
    for (const Ref<Camera>& c : e->System<CameraRegistry>().cameras)
        if (Camera* cam = c.get(); cam && cam->isActiveAndEnabled()) out.push_back(cam);
    // The sort must be stable: cameras of equal depth keep the order in which they were enabled.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

float Camera::aspect() const {
    if (_aspect > 0.0f) return _aspect;
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

void Camera::SetAspect(float aspect) {
    // Refusing 0 also matters because a stored 0 means "follow the screen"; ResetAspect is the way
    // to get that.
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) {
        Log::Error("Camera '{}': aspect must be above 0 (got {}).", name(), aspect);
        return;
    }
    _aspect = aspect;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // View space looks down -Z, the transform looks down +Z: flip z.
    const Transform* t = transform();
    // The scale is fixed at one, so a scaled object doesn't stretch its camera's view.
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()) * Matrix4x4::Scale({1.0f, 1.0f, -1.0f});
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize;
        // The size is half the height: 5 on a 2:1 screen gives -10 to 10 across and -5 to 5 up.
        const float w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = projectionMatrix() * view;
    const float w = SafeW(clip.w);
    // x and y go from -1..1 to 0..1. The depth is taken from view space rather than clip space, so
    // it stays in world units and can be fed back to ViewportToWorldPoint.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const float nx = v.x * 2.0f - 1.0f;
    const float ny = v.y * 2.0f - 1.0f;
    const float d = v.z;
    Vector3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect(), ny * orthographicSize, -d};
    } else {
        const float halfH = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        // In perspective the half extents grow with depth. At 90 degrees and aspect 1, viewport
        // (1, 0.5) at depth 10 becomes (10, 0, -10) in view space; the minus is there because the
        // view looks down -Z.
        view = {nx * halfH * aspect() * d, ny * halfH * d, -d};
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector2 v) const {
    const Matrix4x4 inv = (projectionMatrix() * worldToCameraMatrix()).inverse();
    const float nx = v.x * 2.0f - 1.0f;
    const float ny = v.y * 2.0f - 1.0f;
    // In clip space -1 is the near plane and 1 the far one. Undoing the projection at both ends
    // gives the ray for perspective and orthographic cameras alike.
    const Vector3 nearPoint = inv.MultiplyPoint({nx, ny, -1.0f});
    const Vector3 farPoint = inv.MultiplyPoint({nx, ny, 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return ViewportPointToRay({screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight())});
}

// ---- frustum ----

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
    return CalculateFrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix());
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
    // Each plane is a sum or difference of the clip matrix's rows (the w row with x, y or z).
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    auto make = [](Vector4 v) {
        Plane p;
        const float len = Vector3(v.x, v.y, v.z).magnitude();
        // Dividing by the normal's length makes plane distances true world distances; a zero
        // length gives a zero plane instead of a division by zero.
        const float k = len > 0.0f ? 1.0f / len : 0.0f;
        p.normal = Vector3(v.x, v.y, v.z) * k;
        p.distance = v.w * k;
        return p;
    };
    // The order is left, right, bottom, top, near, far, and callers may index by it.
    return {make(r3 + r0), make(r3 - r0), make(r3 + r1), make(r3 - r1), make(r3 + r2), make(r3 - r2)};
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& b) {
    for (const Plane& p : planes) {
        // The box corner furthest along the normal; if even it is outside, the whole box is.
        const Vector3 far{b.center.x + (p.normal.x >= 0.0f ? b.extents.x : -b.extents.x),
                          b.center.y + (p.normal.y >= 0.0f ? b.extents.y : -b.extents.y),
                          b.center.z + (p.normal.z >= 0.0f ? b.extents.z : -b.extents.z)};
        // One plane with the whole box behind it is enough to reject. A box touching a plane has
        // distance 0 and still counts as visible.
        if (p.GetDistanceToPoint(far) < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
