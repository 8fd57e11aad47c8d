#pragma once

#include <array>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/geometry.h"
#include "engine/core/matrix4x4.h"

namespace engine {

// A view into the world. It looks along its transform's forward (+Z) with its up (+Y); screen points
// are pixels of the whole screen with x to the right and y up, and their z is the distance in front of
// the camera along its forward (negative behind it).
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float depth = 0.0f;             // cameras draw in rising depth
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    int cullingMask = -1;  // layers it sees, one bit each

    static void Describe(Settings<Camera>& s) {
        s.Field("fieldOfView", &Camera::fieldOfView);
        s.Field("nearClipPlane", &Camera::nearClipPlane);
        s.Field("farClipPlane", &Camera::farClipPlane);
        s.Field("orthographic", &Camera::orthographic);
        s.Field("orthographicSize", &Camera::orthographicSize);
        s.Field("depth", &Camera::depth);
        s.Field("backgroundColor", &Camera::backgroundColor);
        s.Field("cullingMask", &Camera::cullingMask);
    }

    // The first enabled camera, in the order they were enabled, whose object is tagged "MainCamera".
    static Camera* main();
    // Enabled cameras in rising depth (ties in the order they were enabled).
    static std::vector<Camera*> allCameras();

    // Width over height: the screen's unless set.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { _aspect = 0.0f; }
    int pixelWidth() const;
    int pixelHeight() const;

    // World to view space, where the camera looks down -Z.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // (x, y) in pixels, z the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // A ray from the near plane through the screen point.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float _aspect = 0.0f;  // 0: follow the screen
};

// Cameras of one engine, in the order they were enabled.
class CameraRegistry : public EngineSystem {
public:
    std::vector<Ref<Camera>> cameras;
};

// Frustum tests for culling and "is it on screen".
class GeometryUtility {
public:
    // Left, right, bottom, top, near, far; normals point into the frustum.
    static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
    static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToClip);
    // True when the box is inside or crosses the planes (boxes near a corner may pass while outside,
    // which is the usual price of a cheap test).
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
};

}  // namespace engine
