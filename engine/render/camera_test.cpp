/*
 * Checks the camera's projections, frustum test and choice of main camera against values that can
 * be worked out by hand. Most cases use a 90 degree view on a square screen, where half the view's
 * width equals the depth. Other tests send points to the world and back, or switch cameras on and
 * off to see the registry's order. The fixture supplies the engine, and the screen's size must be
 * set before points are projected, because the camera reads it at each call.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/screen.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

class CameraTest : public testing::EngineTest {
protected:
    // Adds an enabled camera on its own object. The default 90 degrees keeps the arithmetic
    // simple, and the default tag makes it a candidate for Camera::main().
    Camera* MakeCamera(Vector3 position, Vector3 euler, float fov = 90.0f, const char* tag = "MainCamera") {
        GameObject* go = GameObject::Create("Camera");
        go->SetTag(tag);
        go->transform()->SetPositionAndRotation(position, Quaternion::Euler(euler));
        Camera* cam = go->AddComponent<Camera>();
        cam->fieldOfView = fov;
        return cam;
    }
};

void ExpectNear(Vector3 got, Vector3 want, float tol = 1e-2f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST_F(CameraTest, WorldToScreenOfKnownPoints) {
    // A square screen gives aspect 1, so the same numbers hold across and up.
    Screen::SetResolution(1000, 1000);
    struct Case {
        const char* what;
        Vector3 position, euler;
        Vector3 world, screen;
    };
    // A 90 degree view: at depth d the screen spans d to either side.
    const std::vector<Case> table = {
        {"straight ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {500, 500, 10}},
        {"right edge", {0, 0, 0}, {0, 0, 0}, {10, 0, 10}, {1000, 500, 10}},
        {"half way up", {0, 0, 0}, {0, 0, 0}, {0, 5, 10}, {500, 750, 10}},
        {"lower left corner", {0, 0, 0}, {0, 0, 0}, {-4, -4, 4}, {0, 0, 4}},
        {"moved camera", {3, 2, -5}, {0, 0, 0}, {3, 2, 5}, {500, 500, 10}},
        {"looking down: world x is screen x", {0, 10, 0}, {90, 0, 0}, {5, 0, 0}, {750, 500, 10}},
        {"looking down: world z is screen up", {0, 10, 0}, {90, 0, 0}, {0, 0, 5}, {500, 750, 10}},
        {"turned right: world +x ahead", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {500, 500, 10}},
        {"turned right: world -z to the right", {0, 0, 0}, {0, 90, 0}, {10, 0, -10}, {1000, 500, 10}},
    };
    // For "half way up", 5 over depth 10 is 0.5, which is 0.75 of the viewport and pixel 750. In
    // the turned cases the camera's right is world -z, so z -10 at depth 10 reaches the right edge
    // at 1000.
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        Camera* cam = MakeCamera(c.position, c.euler);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        // Viewport values are a thousandth of the pixel values, so the tolerance is tighter.
        ExpectNear(cam->WorldToViewportPoint(c.world), {c.screen.x / 1000, c.screen.y / 1000, c.screen.z}, 1e-4f);
        Destroy(cam->gameObject());
    }
}

// Behind the camera w is negative, which flips the sides: x 5 over w -10 is -0.5, viewport 0.25,
// pixel 250.
TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
    Screen::SetResolution(1000, 1000);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, -10}).z, -10.0f, 1e-3f);
    // A point behind and to the right lands on the left half, mirrored through the centre.
    EXPECT_LT(cam->WorldToScreenPoint({5, 0, -10}).x, 500.0f);
}

TEST_F(CameraTest, ScreenPointsMapBackToTheWorld) {
    // The headless portrait screen: 1080 x 1920.
    Camera* cam = MakeCamera({1, 12, -7}, {50, 20, 0}, 60.0f);
    cam->nearClipPlane = 0.5f;
    // The centre, two opposite corners and an off-centre point; a mix-up of width and height would
    // show away from the centre.
    for (const Vector2 s : {Vector2{540, 960}, Vector2{0, 0}, Vector2{1080, 1920}, Vector2{100, 1700}}) {
        SCOPED_TRACE(::testing::Message() << s.x << "," << s.y);
        const Ray ray = cam->ScreenPointToRay(s);
        // The ray starts on the near plane and every point on it projects back to the screen point.
        EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, 0.5f, 1e-3f);
        for (float d : {1.0f, 10.0f, 80.0f}) {
            const Vector3 back = cam->WorldToScreenPoint(ray.GetPoint(d));
            EXPECT_NEAR(back.x, s.x, 0.05f);
            EXPECT_NEAR(back.y, s.y, 0.05f);
        }
        // The z of 25 is a depth along the camera's forward, not a length along the ray, and it
        // must come back unchanged.
        const Vector3 world = cam->ScreenToWorldPoint({s.x, s.y, 25.0f});
        ExpectNear(cam->WorldToScreenPoint(world), {s.x, s.y, 25.0f}, 0.05f);
    }
}

TEST_F(CameraTest, OrthographicAndAspect) {
    Screen::SetResolution(1000, 500);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;  // 10 units tall, 20 wide on this 2:1 screen
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // x 5 of a half width of 10 is 0.75 of 1000 pixels, and y 2.5 of a half height of 5 is 0.75 of
    // 500. The depth of 30 doesn't enter into either.
    ExpectNear(cam->WorldToScreenPoint({5, 2.5f, 30}), {750, 375, 30});
    const Ray ray = cam->ScreenPointToRay({750, 375});
    ExpectNear(ray.direction, {0, 0, 1}, 1e-4f);
    // Orthographic rays run parallel, so the origin moves with the pixel and lies on the near
    // plane, here at the default 0.3.
    ExpectNear(ray.origin, {5, 2.5f, 0.3f}, 1e-3f);
    cam->SetAspect(1.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    // 0 is refused and doesn't act as a reset; the aspect of 1 stays until ResetAspect.
    cam->SetAspect(0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "aspect must be above 0"));
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST_F(CameraTest, FrustumPlanesAgainstBoxes) {
    Screen::SetResolution(1000, 1000);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Round clip distances, so the near and far planes can be checked at exact points below.
    cam->nearClipPlane = 1.0f;
    cam->farClipPlane = 100.0f;
    const auto planes = GeometryUtility::CalculateFrustumPlanes(*cam);
    // Normals point inwards: the view's centre line is inside all six.
    for (const Plane& p : planes) EXPECT_GT(p.GetDistanceToPoint({0, 0, 50}), 0.0f);
    // The indices rely on the order in which CalculateFrustumPlanes returns its planes.
    EXPECT_NEAR(planes[4].GetDistanceToPoint({0, 0, 1}), 0.0f, 1e-3f);   // near
    EXPECT_NEAR(planes[5].GetDistanceToPoint({0, 0, 100}), 0.0f, 1e-2f);  // far

    struct Case {
        const char* what;
        Bounds box;
        bool visible;
    };
    const std::vector<Case> table = {
        {"in the middle", Bounds({0, 0, 20}, {2, 2, 2}), true},
        {"far left", Bounds({-40, 0, 20}, {2, 2, 2}), false},
        {"just over the right edge", Bounds({20.5f, 0, 20}, {2, 2, 2}), true},
        {"above", Bounds({0, 30, 20}, {2, 2, 2}), false},
        {"behind", Bounds({0, 0, -10}, {2, 2, 2}), false},
        {"before the near plane", Bounds({0, 0, 0.2f}, {0.2f, 0.2f, 0.2f}), false},
        {"across the near plane", Bounds({0, 0, 1}, {1, 1, 1}), true},
        {"beyond the far plane", Bounds({0, 0, 120}, {4, 4, 4}), false},
        {"around the camera", Bounds({0, 0, 0}, {500, 500, 500}), true},
    };
    // At depth 20 the view reaches 20 to the side, so a box centred at 20.5 is outside by its
    // centre but reaches in. The box around the camera passes though none of its corners is in
    // view, because the test looks at one furthest corner per plane.
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box), c.visible);
    }
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera({}, {}, 60.0f, "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({}, {});
    Camera* second = MakeCamera({}, {});
    // Both carry the tag, and the one enabled earlier wins.
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);  // enabled again it comes after the second
    EXPECT_EQ(Camera::main(), second);
    // Switching off the object takes its camera out just as disabling the component does.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    // The second is still inactive and the remaining camera isn't tagged, so no main camera is
    // left.
    Destroy(first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);

    other->depth = 5.0f;
    // Enabled again, the second stands behind the untagged camera in the registry; coming first in
    // the list below therefore proves the sort by depth, 0 before 5.
    second->gameObject()->SetActive(true);
    const std::vector<Camera*> all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], second);
    EXPECT_EQ(all[1], other);
}

}  // namespace
}  // namespace engine
