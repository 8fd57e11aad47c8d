/*
 * Checks the screen pointers at two levels. The first three tests feed numbers straight into the
 * static geometry functions and need no scene. The others use a fixture with a canvas, a camera,
 * an owner and a user, and go through the controller to see pointers created, hidden, moved and
 * removed. Both levels use a 1080 x 1920 screen and mostly the default settings, so the inset
 * rectangle is the same throughout.
 */
#include "interface/indicators/dynamic_screen_indicator.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace {

using engine::Vector3;
using engine::testing::UiBuilder;
using Pointer = DynamicScreenIndicator;

constexpr float kW = 1080.0f;
constexpr float kH = 1920.0f;

// Each edge is tried with a point exactly on the border, which is off, and one a pixel further in,
// which is not. The last point is out on both axes.
TEST(DynamicScreenIndicatorGeometry, TheInsetBorderCountsAsOffScreen) {
    const DynamicScreenIndicatorSettings s;
    struct Case {
        float x, y;
        bool off;
    };
    const Case cases[] = {
        {540, 960, false}, {150, 960, true},  {151, 960, false}, {930, 960, true}, {929, 960, false},
        {540, 150, true},  {540, 151, false}, {540, 1770, true}, {540, 1769, false}, {-20, 3000, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pointer::IsIndicatorOwnerOffScreen({c.x, c.y, 5}, s, kW, kH), c.off) << c.x << "," << c.y;
}

TEST(DynamicScreenIndicatorGeometry, TheEdgePointIsWhereTheRayFromTheCentreLeavesTheInsetRectangle) {
    const DynamicScreenIndicatorSettings s;  // inner rectangle x 150..930, y 150..1770, centre (540, 960)
    struct Case {
        Vector3 p;
        Vector3 edge;
    };
    // The top case in numbers: (740, 2960) is (200, 2000) from the centre, the top is reached at
    // 810/2000 = 0.405, and 200 * 0.405 = 81 gives x = 621.
    const Case cases[] = {
        {{2000, 960, 1}, {930, 960, 0}},     // right
        {{-500, 960, 1}, {150, 960, 0}},     // left
        {{540, 5000, 1}, {540, 1770, 0}},    // top
        {{540, -100, 1}, {540, 150, 0}},     // bottom
        {{1320, 1350, 1}, {930, 1155, 0}},   // a side, sloping up
        {{740, 2960, 1}, {621, 1770, 0}},    // the top, leaning right
        {{-270, 150, 1}, {150, 570, 0}},     // the left side, sloping down
        {{1350, 1770, 1}, {930, 1350, 0}},   // slope 1: the side comes before the top
    };
    for (const Case& c : cases) {
        const Vector3 e = Pointer::CalculatePointerPos(c.p, s, kW, kH);
        EXPECT_NEAR(e.x, c.edge.x, 1e-3f) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(e.y, c.edge.y, 1e-3f) << c.p.x << "," << c.p.y;
        EXPECT_EQ(e.z, 0.0f);
    }
}

TEST(DynamicScreenIndicatorGeometry, ThePointerTurnsByTheGroundHeadingFromUserToOwner) {
    struct Case {
        Vector3 owner;
        Vector3 user;
        float angle;
    };
    // The owner at (5, 40, 5) shows that height is ignored: a heading of 45 less 90 is -45. With
    // (1, 0, 1) against (1, 7, 1) just the height differs, so the heading is 0 and the result -90.
    // The last case passes through the wrap: -45 becomes 315, then 225.
    const Case cases[] = {
        {{10, 0, 0}, {0, 0, 0}, -90},    {{0, 0, 10}, {0, 0, 0}, 0},     {{-10, 0, 0}, {0, 0, 0}, 90},
        {{0, 0, -10}, {0, 0, 0}, 180},   {{5, 40, 5}, {0, 0, 0}, -45},   {{1, 0, 1}, {1, 7, 1}, -90},
        {{1, -1, -1}, {0, 0, 0}, 225},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Pointer::PointerAngleTowards(c.owner, c.user), c.angle, 1e-3f)
            << c.owner.x << "," << c.owner.y << "," << c.owner.z;
}

// The controller gets a prefab but no settings asset, so its pointers run on the defaults. The
// template is deactivated before its component is added and stays under the canvas, where it
// counts as a child.
class DynamicScreenIndicatorTest : public engine::testing::EngineTest {
protected:
    DynamicScreenIndicatorTest() {
        engine::Screen::SetResolution(1080, 1920);
        canvas = UiBuilder::MakeOverlayCanvas("Pointers");
        engine::RectTransform* tpl = UiBuilder::MakeRect(canvas->transform(), "Pointer", {0, 0}, {80, 80});
        tpl->gameObject()->SetActive(false);
        engine::GameObject* go = engine::GameObject::Create("Indicators", nullptr, false);
        controller = go->AddComponent<DynamicScreenIndicatorsController>();
        controller->indicatorPrefab = tpl->gameObject()->AddComponent<DynamicScreenIndicator>();
        go->SetActive(true);
        engine::GameObject* camObject = engine::GameObject::Create("Camera");
        // Set back along z, so that an owner at the origin is in view.
        camObject->transform()->SetPosition({0, 0, -10});
        cam = camObject->AddComponent<engine::Camera>();
        owner = engine::GameObject::Create("Owner");
        user = engine::GameObject::Create("User");
    }

    engine::Canvas* canvas = nullptr;
    DynamicScreenIndicatorsController* controller = nullptr;
    engine::Camera* cam = nullptr;
    engine::GameObject* owner = nullptr;
    engine::GameObject* user = nullptr;
};

TEST_F(DynamicScreenIndicatorTest, AnOwnerHasAtMostOnePointerAndRemovingAnUnknownOwnerDoesNothing) {
    Pointer* first = controller->CreateIndicator(owner, user, cam, canvas->transform());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(controller->CreateIndicator(owner, user, cam, canvas->transform()), nullptr);
    EXPECT_EQ(controller->IndicatorCount(), 1);
    EXPECT_TRUE(controller->IsIndicatorAlreadyCreated(owner));
    engine::GameObject* other = engine::GameObject::Create("Other");
    EXPECT_FALSE(controller->IsIndicatorAlreadyCreated(other));
    controller->RemoveIndicator(other);
    EXPECT_EQ(controller->IndicatorCount(), 1);
    // A second owner's pointer exists before the first is removed, so the remaining count of 1
    // shows that the right entry went.
    controller->CreateIndicator(other, user, cam, canvas->transform());
    controller->RemoveIndicator(owner);
    EXPECT_EQ(controller->IndicatorCount(), 1);
    EXPECT_FALSE(controller->IsIndicatorAlreadyCreated(owner));
    Step();
    controller->RemoveAllIndicators();
    EXPECT_EQ(controller->IndicatorCount(), 0);
    // The children are counted after a further step, once the destroyed pointers have left the
    // canvas.
    Step();
    EXPECT_TRUE(canvas->transform()->children().size() == 1u) << "only the template stays";
}

TEST_F(DynamicScreenIndicatorTest, OnScreenTheOwnerHidesThePointerOrHasItHoveringAboveTurnedOver) {
    DynamicScreenIndicatorSettings keep;
    keep.hideWhenIndicatorOwnerOnScreen = false;
    Pointer* pointer = controller->CreateIndicator(owner, user, cam, canvas->transform());
    owner->transform()->SetPosition({0, 0, 0});
    Step();
    EXPECT_FALSE(pointer->IsShown()) << "in view, hidden by default";
    // Far enough along x to leave the view on the right, at the camera's own height, so the
    // pointer lands on the right inset edge at 1080 - 150 = 930.
    owner->transform()->SetPosition({500, 0, 0});
    Step();
    EXPECT_TRUE(pointer->IsShown()) << "shown again once it left the view";
    EXPECT_NEAR(pointer->PointerPosition().x, 930.0f, 1e-2f);

    // Initializing the same pointer again swaps its settings and leaves the controller's entry as
    // it is.
    pointer->InitializeDynamicScreenIndicator(owner, user, cam, keep);
    owner->transform()->SetPosition({0, 0, 0});
    Step();
    const Vector3 p = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_TRUE(pointer->IsShown());
    EXPECT_NEAR(pointer->PointerPosition().x, p.x, 1e-2f);
    EXPECT_NEAR(pointer->PointerPosition().y, p.y + 300.0f, 1e-2f);
    EXPECT_FLOAT_EQ(pointer->PointerAngle(), 180.0f);
}

TEST_F(DynamicScreenIndicatorTest, AnOwnerBehindTheCameraIsPointedAtFromTheMirroredPoint) {
    Pointer* pointer = controller->CreateIndicator(owner, user, cam, canvas->transform());
    // Called directly, so the test chooses the depth; a negative z is what triggers the sign
    // change.
    pointer->Indicate({2000, 1200, -5});
    // (-2000, -1200) from the centre (540, 960): down and to the left, meeting the left side.
    const Vector3 expected = Pointer::CalculatePointerPos({-2000, -1200, 0}, DynamicScreenIndicatorSettings{}, 1080, 1920);
    EXPECT_NEAR(pointer->PointerPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(pointer->PointerPosition().y, expected.y, 1e-3f);
    // Checked as a plain number too, so the test doesn't rest on CalculatePointerPos alone. The
    // offset is (-2540, -2160): the side is reached at about 0.15 and the bottom at 0.375, so the
    // left edge at 150 wins.
    EXPECT_NEAR(pointer->PointerPosition().x, 150.0f, 1e-3f);
}

}  // namespace
