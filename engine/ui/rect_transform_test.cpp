/*
 * Checks the layout arithmetic of RectTransform by building small hierarchies, changing settings
 * and comparing the resulting rectangles with numbers worked out by hand. Several tests start from
 * the fixture's 400 x 200 parent, add children to it and read a child's rectangle in the parent's
 * space, so expected values can be checked against edges at plus or minus 200 and 100. Results are
 * read straight after a setter, without running a frame; the overlay test alone forces a canvas
 * update, after it changes the screen size. The last test calls the canvas scaler directly and
 * needs no layout.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/screen.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

using testing::UiBuilder;

class RectTransformTest : public testing::EngineTest {
protected:
    // A 400 x 200 parent centred on its pivot: x from -200 to 200, y from -100 to 100.
    RectTransform* MakeParent() {
        GameObject* go = CreateUIObject("Parent");
        auto* rt = static_cast<RectTransform*>(go->transform());
        // The default anchors coincide, so they add no span and the size delta is the whole size.
        rt->SetSizeDelta({400, 200});
        return rt;
    }
    static RectTransform* Child(RectTransform* parent, const char* name = "Child") {
        // The cast relies on CreateUIObject giving the new object a RectTransform as its
        // transform.
        return static_cast<RectTransform*>(CreateUIObject(name, parent)->transform());
    }
    // The child's rectangle in its parent's space (no rotation or scale involved).
    static Rect InParent(const RectTransform* rt) {
        const Rect r = rt->rect();
        const Vector3 p = rt->localPosition();
        // rect() is measured from the pivot, and the local position says where that pivot lies in
        // the parent, so the sum is the rectangle in the parent's space. A 50 x 50 child with
        // pivot (0, 0) at local (-190, -90) gives x -190 and y -90.
        return {p.x + r.x, p.y + r.y, r.width, r.height};
    }
};

// The tolerance absorbs float rounding from anchor and pivot fractions.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

TEST_F(RectTransformTest, AnchorsAndPivotsGiveRectangles) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;  // in the parent's space
    };
    // For "middle half, pivot left" the anchors span x from -100 to 100, which gives the width of
    // 200. The pivot x of 0 picks the left end of that span as the reference point, and the
    // position moves it 5 to the right, to -95. In y the anchors meet at 0, so the height is the
    // size delta of 40, centred from -20 to 20. A negative size delta shrinks a stretched axis:
    // the right column is 200 - 20 = 180 high.
    const std::vector<Case> table = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
        {"pivot at the lower left", {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}, {-190, -90, 50, 50}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}, {140, 70, 50, 20}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, -5}, {0, 30}, {-200, 65, 400, 30}},
        {"middle half, pivot left", {.25f, .5f}, {.75f, .5f}, {0, .5f}, {5, 0}, {0, 40}, {-95, -20, 200, 40}},
        {"right column hung from the top", {1, 0}, {1, 1}, {1, 1}, {0, 0}, {80, -20}, {120, -80, 80, 180}},
    };
    RectTransform* parent = MakeParent();
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        // A new child for each case starts from the default settings, so nothing carries over from
        // the previous row.
        RectTransform* rt = Child(parent);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.size);
        rt->SetAnchoredPosition(c.position);
        ExpectRect(InParent(rt), c.expected);
        // The setters must hand back the position exactly as given, not one recomputed from the
        // local position with rounding.
        EXPECT_EQ(rt->anchoredPosition(), c.position);
        // The pivot is where the local position puts it.
        const Rect own = rt->rect();
        // A pivot of (1, 1) on a 50 x 20 rectangle puts the local origin at its upper-right
        // corner, so x is -50 and y is -20.
        EXPECT_NEAR(own.x, -c.pivot.x * own.width, 1e-3f);
        EXPECT_NEAR(own.y, -c.pivot.y * own.height, 1e-3f);
        Destroy(rt->gameObject());
    }
}

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchors) {
    RectTransform* parent = MakeParent();
    RectTransform* rt = Child(parent);
    rt->SetAnchors({0, 0}, {1, 1});
    // Offsets are measured from the matching anchor corner. With the parent's corners at (-200,
    // -100) and (200, 100), the rectangle runs from (-190, -80) to (170, 60).
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectRect(InParent(rt), Rect::MinMaxRect(-190, -80, 170, 60));
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));

    // Stretched: the size asked for is reached by a size delta against the parent's span.
    rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, 50);
    EXPECT_NEAR(rt->rect().height, 50.0f, 1e-4f);
    // The anchors span the parent's height of 200, so a height of 50 needs a size delta of 50 -
    // 200 = -150. The width stays at 400 - 10 - 30 = 360.
    EXPECT_NEAR(rt->sizeDelta().y, -150.0f, 1e-4f);
    EXPECT_NEAR(rt->rect().width, 360.0f, 1e-4f);

    // The top edge lands at 100 - 15 = 85 and the bottom at 85 - 40 = 45, while the horizontal
    // axis keeps its stretch.
    rt->SetInsetAndSizeFromParentEdge(RectEdge::Top, 15, 40);
    ExpectRect(InParent(rt), Rect::MinMaxRect(-190, 45, 170, 85));
    // Only x changes now: the left edge sits on the parent's at -200 and the right one follows at
    // -100.
    rt->SetInsetAndSizeFromParentEdge(RectEdge::Left, 0, 100);
    ExpectRect(InParent(rt), Rect::MinMaxRect(-200, 45, -100, 85));
}

TEST_F(RectTransformTest, ResizingTheParentMovesAndStretchesChildren) {
    RectTransform* parent = MakeParent();
    RectTransform* corner = Child(parent, "Corner");
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({50, 20});
    corner->SetAnchoredPosition({-10, -10});
    RectTransform* fill = Child(parent, "Fill");
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetSizeDelta({-20, -20});
    RectTransform* grandchild = Child(fill, "Grandchild");
    grandchild->SetAnchors({0, 0}, {0, 0});
    grandchild->SetPivot({0, 0});
    grandchild->SetSizeDelta({10, 10});

    // The parent now reaches from (-300, -150) to (300, 150). The children are read without
    // touching them again, so the change has to pass down the hierarchy by itself, including to
    // the grandchild, whose own parent was resized only by stretching.
    parent->SetSizeDelta({600, 300});
    ExpectRect(InParent(corner), {240, 120, 50, 20});  // still 10 from the upper-right corner
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10));
    ExpectRect(InParent(fill), {-290, -140, 580, 280});
    ExpectRect(InParent(grandchild), {-290, -140, 10, 10});  // follows its stretched parent's corner

    parent->SetPivot({0, 0});  // the parent's rectangle now starts at its pivot
    // With the pivot at its corner the parent's rectangle runs from (0, 0) to (600, 300), so the
    // child starts at 600 - 10 - 50 = 540 and 300 - 10 - 20 = 270.
    ExpectRect(InParent(corner), {540, 270, 50, 20});
}

TEST_F(RectTransformTest, MovingTheTransformUpdatesTheAnchoredPosition) {
    RectTransform* parent = MakeParent();
    parent->SetPosition({1000, 500, 0});
    RectTransform* rt = Child(parent);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition({30, 40});
    EXPECT_EQ(rt->position(), Vector3(1000 - 200 + 30, 500 - 100 + 40, 0));

    rt->SetPosition({900, 450, 0});
    // The new local position is (-100, -50). Seen from the anchors at the parent's lower-left
    // corner (-200, -100), that is (100, 50).
    EXPECT_EQ(rt->anchoredPosition(), Vector2(100, 50));
    rt->SetLocalPosition({0, 0, 5});
    // The parent's centre is (200, 100) away from its lower-left corner. Depth has no part in the
    // anchored position and must pass through unchanged.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(200, 100));
    EXPECT_EQ(rt->localPosition().z, 5.0f);

    // A size change keeps the anchored position and the depth.
    rt->SetSizeDelta({10, 10});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(200, 100));
    EXPECT_EQ(rt->localPosition(), Vector3(0, 0, 5));
}

TEST_F(RectTransformTest, ReparentingKeepsTheAnchoredPositionOrTheWorldPosition) {
    RectTransform* a = MakeParent();
    RectTransform* b = static_cast<RectTransform*>(CreateUIObject("B")->transform());
    b->SetSizeDelta({100, 100});
    b->SetPosition({3000, 0, 0});
    RectTransform* rt = Child(a);
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetAnchoredPosition({-10, -20});

    // Without the world pose the rectangle keeps its place relative to its new parent's anchors.
    rt->SetParent(b, false);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-10, -20));
    // The upper-right corner of the 100 x 100 parent is at (50, 50) from its centre, and the
    // anchored position is added to that.
    EXPECT_EQ(rt->localPosition(), Vector3(50 - 10, 50 - 20, 0));

    // Keeping the world pose, the anchored position follows from where it now is.
    const Vector3 world = rt->position();
    rt->SetParent(a, true);
    EXPECT_EQ(rt->position(), world);
    // The world position is (3040, 30). The anchors are now at the upper-right corner of the first
    // parent, (200, 100), which leaves (2840, -70).
    EXPECT_EQ(rt->anchoredPosition(), Vector2(3040 - 200, 30 - 100));
}

TEST_F(RectTransformTest, InstantiatedTemplatesKeepTheirAnchoredLayout) {
    RectTransform* parent = MakeParent();
    RectTransform* row = Child(parent, "Row");
    row->SetAnchors({0, 1}, {1, 1});
    row->SetPivot({.5f, 1});
    row->SetSizeDelta({-40, 60});
    row->SetAnchoredPosition({0, -30});
    RectTransform* label = Child(row, "Label");
    label->SetAnchors({0, 0}, {1, 1});
    label->SetSizeDelta({-10, -10});

    RectTransform* list = Child(parent, "List");
    list->SetSizeDelta({200, 500});  // a different size from the template's parent
    GameObject* copy = Instantiate(row->gameObject(), list, false);
    auto* crow = static_cast<RectTransform*>(copy->transform());
    EXPECT_EQ(crow->anchoredPosition(), Vector2(0, -30));
    EXPECT_EQ(crow->sizeDelta(), Vector2(-40, 60));
    // The copy is measured against the 200 x 500 list: its width is 200 - 40 = 160, its top is at
    // 250 - 30 = 220 and its bottom 60 lower at 160.
    ExpectRect(InParent(crow), {-80, 160, 160, 60});
    auto* clabel = static_cast<RectTransform*>(crow->GetChild(0));
    // The label stretches inside a row that spans (-80, -60) to (80, 0) around its top-centre
    // pivot, so a margin of 5 on each side gives 150 x 50 starting at (-75, -55).
    ExpectRect(InParent(clabel), {-75, -55, 150, 50});
}

TEST_F(RectTransformTest, ARectTransformTakesOverAPlainTransform) {
    GameObject* parent = CreateUIObject("Parent");
    static_cast<RectTransform*>(parent->transform())->SetSizeDelta({400, 200});
    GameObject* go = GameObject::Create("Plain", parent->transform());
    go->transform()->SetLocalPosition({30, 40, 2});
    go->transform()->SetLocalScale({2, 2, 2});
    GameObject* kid = GameObject::Create("Kid", go->transform());

    // The old transform is replaced, so the test fetches it again through the object and checks
    // the links in both directions: the parent's child entry and the child's parent must both name
    // the new one.
    auto* rt = go->AddComponent<RectTransform>();
    EXPECT_EQ(go->transform(), rt);
    EXPECT_EQ(rt->parent(), parent->transform());
    EXPECT_EQ(parent->transform()->GetChild(0), rt);
    EXPECT_EQ(kid->transform()->parent(), rt);
    EXPECT_EQ(rt->localPosition(), Vector3(30, 40, 2));
    EXPECT_EQ(rt->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(30, 40));  // centre anchors on a centred parent
}

TEST_F(RectTransformTest, OverlayWorldCornersAreScreenPixels) {
    Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    RectTransform* rt = Child(canvas->rectTransform());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({100, 50});
    rt->SetAnchoredPosition({10, 20});
    auto corners = rt->GetWorldCorners();
    EXPECT_EQ(corners[0], Vector3(10, 20, 0));
    EXPECT_EQ(corners[1], Vector3(10, 70, 0));
    EXPECT_EQ(corners[2], Vector3(110, 70, 0));
    EXPECT_EQ(corners[3], Vector3(110, 20, 0));

    // On a screen twice the size the canvas keeps its 1080 x 1920 units, each two pixels wide.
    Screen::SetResolution(2160, 3840);
    // The new scale reaches the canvas through this update, so it comes before the reads below.
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    EXPECT_EQ(canvas->rectTransform()->rect().size(), Vector2(1080, 1920));
    corners = rt->GetWorldCorners();
    EXPECT_EQ(corners[0], Vector3(20, 40, 0));
    // The corner at canvas units (110, 70) is doubled to pixels (220, 140).
    EXPECT_EQ(corners[2], Vector3(220, 140, 0));
}

TEST_F(RectTransformTest, ScalerMatchesWidthAndHeight) {
    struct Case {
        const char* what;
        int w, h;
        float match;
        float expected;
    };
    // The width and height ratios to 1080 x 1920 are blended as powers, not averaged. At half the
    // height they are 1 and 0.5, and match 0.5 gives the square root of 0.5, about 0.7071, where a
    // plain average would give 0.75. In the landscape window 1.778 and 0.5625 multiply to 1, so
    // the factor is 1.
    const std::vector<Case> table = {
        {"the reference screen", 1080, 1920, 0.5f, 1.0f},
        {"twice as large", 2160, 3840, 0.5f, 2.0f},
        {"half the height, match half", 1080, 960, 0.5f, 0.70710678f},
        {"half the height, match width", 1080, 960, 0.0f, 1.0f},
        {"half the height, match height", 1080, 960, 1.0f, 0.5f},
        {"a landscape window", 1920, 1080, 0.5f, 1.0f},
    };
    GameObject* go = CreateUIObject("Canvas");
    auto* scaler = go->AddComponent<CanvasScaler>();
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler->ComputeScaleFactor(c.w, c.h), c.expected, 1e-5f);
    }
    scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(100, 100), 1.5f);
    scaler->scaleFactor = 0.0f;
    // A factor of zero falls back to 1 and is reported as an error.
    EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(100, 100), 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scale factor must be above 0"));
}

}  // namespace
}  // namespace engine
