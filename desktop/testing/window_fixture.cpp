/*
 * Gives pixel tests one hidden window, small scene builders and colour arithmetic for judging what
 * was drawn. The first suite opens the window, and SetUp makes its context current before each
 * test. A test then builds a scene, steps the engine, reads a frame back with Capture and compares
 * pixels through PixelAt and ColorNear.
 */
#include "desktop/testing/window_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/game_object.h"

namespace desktop::testing {

std::unique_ptr<Window>& WindowTest::Shared() {
    static std::unique_ptr<Window> window;
    return window;
}

std::string& WindowTest::OpenError() {
    static std::string error;
    return error;
}

void WindowTest::SetUpTestSuite() {
    // Runs once per suite, so later suites find the window already open. If opening yielded
    // nothing, the next suite tries again.
    if (Shared()) return;
    Shared() = Window::Open({.visible = false}, OpenError());
}

// Nothing is closed here, so the window carries over to the suites that follow.
void WindowTest::TearDownTestSuite() {}

void WindowTest::SetUp() {
    ASSERT_TRUE(Shared()) << "no window for drawing: " << OpenError();
    // A test with a window of its own leaves that one's context current, or none once it is gone.
    Shared()->MakeCurrent();
    // Hidden so that it can't cover the pixels a test reads.
    if (DevOverlay* o = Shared()->overlay()) o->SetVisible(false);
}

PixelImage WindowTest::Capture() {
    PixelImage image;
    std::string error;
    EXPECT_TRUE(window().Capture(image, error)) << error;
    return image;
}

engine::Camera* WindowTest::MakeCamera(engine::Vector3 position, engine::Vector3 euler, engine::Color background) {
    engine::GameObject* go = engine::GameObject::Create("Camera");
    go->SetTag(engine::Camera::kMainCameraTag);
    go->transform()->SetPositionAndRotation(position, engine::Quaternion::Euler(euler));
    auto* cam = go->AddComponent<engine::Camera>();
    cam->backgroundColor = background;
    return cam;
}

engine::MeshRenderer* WindowTest::MakeMesh(const std::string& name, engine::PrimitiveMesh mesh, engine::Vector3 position,
                                           engine::Vector3 scale, engine::Color color, const std::string& shader) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    auto m = std::make_shared<engine::Material>(name, shader);
    m->SetColor(color);
    r->SetSharedMaterial(engine::AssetRef<engine::Material>(m));
    return r;
}

engine::Color32 PixelAt(const PixelImage& image, int x, int yUp) {
    x = std::clamp(x, 0, image.width - 1);
    // Image rows run from the top, screen y from the bottom: in a picture 720 high, yUp 0 is row
    // 719. Points outside land on the nearest edge pixel.
    const int y = std::clamp(image.height - 1 - yUp, 0, image.height - 1);
    const uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2], 255};
}

engine::Color32 PixelAt(const PixelImage& image, engine::Vector2 screenPoint) {
    return PixelAt(image, static_cast<int>(std::floor(screenPoint.x)), static_cast<int>(std::floor(screenPoint.y)));
}

engine::Color32 ToBytes(engine::Color c) {
    // Rounds to nearest, so 0.5 gives 127.5 and then 128. Clamping comes first because a byte
    // can't hold values outside the range.
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

engine::Color32 Over(engine::Color top, float alpha, engine::Color32 below) {
    auto mix = [&](float t, uint8_t u) {
        // White at alpha 0.25 over 100 gives 63.75 + 75 = 138.75, stored as 139.
        return static_cast<uint8_t>(std::lround(std::clamp(t, 0.0f, 1.0f) * 255.0f * alpha + u * (1.0f - alpha)));
    };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 255};
}

int ColorDistance(engine::Color32 a, engine::Color32 b) {
    // Taking the largest difference rather than the sum makes a tolerance apply to each channel by
    // itself; alpha is ignored.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string Describe(engine::Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

::testing::AssertionResult ColorNear(engine::Color32 got, engine::Color32 want, int tolerance) {
    if (ColorDistance(got, want) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Describe(got) << ", want " << Describe(want) << " within "
                                         << tolerance;
}

}  // namespace desktop::testing
