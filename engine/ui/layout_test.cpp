/*
 * Checks layout groups, the size fitter and text by building small trees of rectangles and
 * comparing where the children end up. A test makes a parent box, adds a group and items, then
 * lets the arrangement run, either at once through Canvas::ForceUpdateCanvases or through Step,
 * which plays a frame with its closing layout pass. Expected values are written as edges measured
 * from the parent's top-left corner, so the sums in a test read like the layout itself. Tests that
 * use Step also show that a change queues its own rebuild.
 */
#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/engine_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Edges in the parent's space: left, top (measured down from the parent's top edge), width, height.
struct Edges {
    // The order matters: the tests fill this with bare braces, as in {10, 85, 120, 60}.
    float left, top, width, height;
};

class LayoutTest : public testing::EngineTest {
protected:
    // A 400 x 400 box centred on its pivot: its edges are at -200 and 200.
    RectTransform* Box() {
        // The cast relies on CreateUIObject having put a RectTransform in place of the plain
        // transform.
        auto* rt = static_cast<RectTransform*>(CreateUIObject("Box")->transform());
        rt->SetSizeDelta({400, 400});
        return rt;
    }
    // Without a controlling group the size given here is the size the item keeps; tests that turn
    // control on pass {1, 1} to show that it gets replaced.
    static RectTransform* Item(RectTransform* parent, const char* name, Vector2 size) {
        auto* rt = static_cast<RectTransform*>(CreateUIObject(name, parent)->transform());
        rt->SetSizeDelta(size);
        return rt;
    }
    // A value below 0 leaves that size without an opinion. The fields are plain data, so SetDirty
    // has to follow the writes. The element is returned so that a test can add minimum sizes.
    static LayoutElement* Prefer(RectTransform* rt, float width, float height, float flexWidth = -1) {
        auto* e = rt->gameObject()->AddComponent<LayoutElement>();
        e->preferredWidth = width;
        e->preferredHeight = height;
        e->flexibleWidth = flexWidth;
        e->SetDirty();
        return e;
    }
    // Local position is where the pivot sits, and rect() is relative to that pivot, so their sum
    // gives an edge in parent space. Subtracting the parent's own edge makes it count from the
    // corner. In the 400 box, a 100 wide item with a central pivot at x = -140 has its left edge
    // at -140 - 50 + 200 = 10. The top is subtracted the other way round because y grows upward.
    static Edges Of(const RectTransform* rt) {
        const Rect r = rt->rect();
        const Vector3 p = rt->localPosition();
        const Rect pr = rt->parentRect()->rect();
        return {p.x + r.x - pr.x, (pr.y + pr.height) - (p.y + r.y + r.height), r.width, r.height};
    }
};

// The tolerance absorbs float rounding from the anchor and pivot arithmetic.
void ExpectEdges(Edges got, Edges want) {
    EXPECT_NEAR(got.left, want.left, 1e-3f);
    EXPECT_NEAR(got.top, want.top, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// The group controls no sizes here, so the items keep theirs and are only placed. Padding is given
// as left, right, top, bottom. The tops follow as 30, then 30 + 50 + 5 = 85, then 85 + 60 + 5 =
// 150.
TEST_F(LayoutTest, VerticalGroupStacksWithPaddingAndSpacing) {
    RectTransform* box = Box();
    auto* group = box->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5);
    RectTransform* a = Item(box, "A", {100, 50});
    RectTransform* b = Item(box, "B", {120, 60});
    RectTransform* c = Item(box, "C", {80, 70});
    Canvas::ForceUpdateCanvases();
    ExpectEdges(Of(a), {10, 30, 100, 50});
    ExpectEdges(Of(b), {10, 85, 120, 60});
    ExpectEdges(Of(c), {10, 150, 80, 70});
    // What the group needs: the tallest stack and the widest child, with the padding.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(*box, 1), 30 + 50 + 5 + 60 + 5 + 70 + 40);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(*box, 0), 10 + 120 + 20);
}

TEST_F(LayoutTest, InactiveAndIgnoredChildrenAreSkipped) {
    RectTransform* box = Box();
    auto* group = box->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    RectTransform* a = Item(box, "A", {50, 20});
    RectTransform* b = Item(box, "B", {60, 20});
    RectTransform* c = Item(box, "C", {70, 20});
    RectTransform* free = Item(box, "Free", {30, 30});
    free->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    free->SetAnchoredPosition({123, 45});
    Step();  // the end-of-frame pass arranges what changed
    // 50 + 10 + 60 + 10 = 130: the ignored child adds neither its width nor a gap.
    ExpectEdges(Of(c), {130, 0, 70, 20});

    b->gameObject()->SetActive(false);
    Step();
    ExpectEdges(Of(a), {0, 0, 50, 20});
    // With B inactive its spacing goes too, leaving 50 + 10 = 60.
    ExpectEdges(Of(c), {60, 0, 70, 20});
    EXPECT_EQ(free->anchoredPosition(), Vector2(123, 45));  // left where it was put

    b->gameObject()->SetActive(true);
    // One step has to cover both changes: B returns to the row, and the destroyed A no longer
    // takes up room.
    Destroy(a->gameObject());
    Step();
    ExpectEdges(Of(b), {0, 0, 60, 20});
    ExpectEdges(Of(c), {70, 0, 70, 20});
}

TEST_F(LayoutTest, SiblingOrderIsLayoutOrder) {
    RectTransform* box = Box();
    box->gameObject()->AddComponent<HorizontalLayoutGroup>();
    RectTransform* a = Item(box, "A", {50, 20});
    RectTransform* b = Item(box, "B", {60, 20});
    Step();
    ExpectEdges(Of(b), {50, 0, 60, 20});
    // No size changes here, so the new order alone has to bring about a new arrangement.
    b->SetAsFirstSibling();
    Step();
    ExpectEdges(Of(b), {0, 0, 60, 20});
    ExpectEdges(Of(a), {60, 0, 50, 20});
    // A child added later goes last.
    RectTransform* c = Item(box, "C", {10, 10});
    Step();
    ExpectEdges(Of(c), {110, 0, 10, 10});
}

// Two children and the gap make a block of 100 + 20 + 100 = 220, leaving 180 of the 400 width:
// centred starts at 90, right-aligned at 180. Of the height 400 - 40 = 360 is left, so middle
// gives 180 and lower gives 360.
TEST_F(LayoutTest, ChildAlignmentPlacesTheBlock) {
    struct Case {
        TextAnchor alignment;
        Edges first;  // the first of two 100 x 40 children with 20 spacing
    };
    const std::vector<Case> table = {
        {TextAnchor::UpperLeft, {0, 0, 100, 40}},
        {TextAnchor::UpperCenter, {90, 0, 100, 40}},
        {TextAnchor::MiddleRight, {180, 180, 100, 40}},
        {TextAnchor::LowerCenter, {90, 360, 100, 40}},
    };
    for (const Case& c : table) {
        // Adds the anchor's number to a failure message, since all cases share the same checks.
        SCOPED_TRACE(static_cast<int>(c.alignment));
        RectTransform* box = Box();
        auto* group = box->gameObject()->AddComponent<HorizontalLayoutGroup>();
        group->SetSpacing(20);
        group->SetChildAlignment(c.alignment);
        RectTransform* first = Item(box, "A", {100, 40});
        Item(box, "B", {100, 40});
        Canvas::ForceUpdateCanvases();
        ExpectEdges(Of(first), c.first);
        Destroy(box->gameObject());
    }
}

// The preferences and gaps take 100 + 50 + 50 + 20 = 220 of 400. B is the only flexible child, so
// the remaining 180 goes to it: 50 + 180 = 230. C then starts at 100 + 10 + 230 + 10 = 350.
TEST_F(LayoutTest, ControlledChildrenTakePreferredAndFlexibleSizes) {
    RectTransform* box = Box();
    auto* group = box->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    RectTransform* a = Item(box, "A", {1, 1});
    RectTransform* b = Item(box, "B", {1, 1});
    RectTransform* c = Item(box, "C", {1, 1});
    Prefer(a, 100, 30);
    Prefer(b, 50, 60, 1);  // takes what is left over
    Prefer(c, 50, -1);     // no height preference: 0
    Canvas::ForceUpdateCanvases();
    ExpectEdges(Of(a), {0, 0, 100, 30});
    ExpectEdges(Of(b), {110, 0, 400 - 100 - 50 - 20, 60});
    ExpectEdges(Of(c), {350, 0, 50, 0});

    // Forced expansion across the row: every child as tall as the box.
    group->SetChildForceExpandHeight(true);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(Of(c).height, 400.0f);
    EXPECT_FLOAT_EQ(Of(a).height, 400.0f);
}

// The minimums add up to 100 and the preferences to 400, so a width of 200 lies (200 - 100) / (400
// - 100) = 1/3 of the way. A gets 100 + 100 / 3 and B gets 0 + 200 / 3, which together fill the
// 200 exactly.
TEST_F(LayoutTest, TooLittleRoomShrinksControlledChildrenTowardTheirMinimum) {
    RectTransform* box = Box();
    box->SetSizeDelta({200, 50});
    auto* group = box->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildControlWidth(true);
    RectTransform* a = Item(box, "A", {1, 1});
    RectTransform* b = Item(box, "B", {1, 1});
    LayoutElement* ea = Prefer(a, 200, 10);
    ea->minWidth = 100;
    LayoutElement* eb = Prefer(b, 200, 10);
    eb->minWidth = 0;
    Canvas::ForceUpdateCanvases();
    // 200 of room between a minimum of 100 and a preference of 400: a third of the way for each.
    EXPECT_NEAR(Of(a).width, 100.0f + 100.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(Of(b).width, 200.0f / 3.0f, 1e-3f);
}

TEST_F(LayoutTest, ContentSizeFitterWrapsItsGroupAndNestedGroupsReport) {
    RectTransform* content = Box();
    // Anchored and pivoted at the top centre, the content keeps its top edge in place when the
    // fitter changes its height.
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->SetPivot({0.5f, 1});
    auto* column = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetPadding({5, 5, 10, 10});
    column->SetSpacing(4);
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);  // rows as wide as the column
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    // The horizontal fit stays Unconstrained, so the width remains the 400 set by Box.
    fitter->SetVerticalFit(FitMode::PreferredSize);

    // A row of two icons reports its own preferred size to the column.
    RectTransform* row = Item(content, "Row", {1, 1});
    auto* rowGroup = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    rowGroup->SetChildControlWidth(true);
    rowGroup->SetChildControlHeight(true);
    Prefer(Item(row, "Icon1", {1, 1}), 40, 40);
    Prefer(Item(row, "Icon2", {1, 1}), 40, 64);
    RectTransform* label = Item(content, "Label", {1, 1});
    Prefer(label, 100, 30);

    Canvas::ForceUpdateCanvases();
    // The row is as tall as its taller icon, 64, which gives 118 in total. This needs sizes
    // gathered from the children up before anything is placed from the parents down.
    EXPECT_FLOAT_EQ(content->rect().height, 10 + 64 + 4 + 30 + 10);
    EXPECT_FLOAT_EQ(content->rect().width, 400.0f);  // not fitted horizontally
    // Forced expansion makes the rows 400 - 5 - 5 = 390 wide, and the label starts at 10 + 64 + 4
    // = 78.
    ExpectEdges(Of(row), {5, 10, 390, 64});
    ExpectEdges(Of(label), {5, 78, 390, 30});

    // A new row grows the content at the end of the frame.
    Prefer(Item(content, "Extra", {1, 1}), 10, 20);
    Step();
    // The extra row adds its height and one more gap: 118 + 4 + 20 = 142.
    EXPECT_FLOAT_EQ(content->rect().height, 10 + 64 + 4 + 30 + 4 + 20 + 10);
}

TEST_F(LayoutTest, TextReportsItsMeasuredSize) {
    RectTransform* box = Box();
    auto* group = box->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Lets the text's measured height replace the 10 given to the item.
    group->SetChildControlHeight(true);
    RectTransform* line = Item(box, "Line", {400, 10});
    auto* text = line->gameObject()->AddComponent<Text>();
    text->SetFontSize(20);
    text->SetText("Sell All");
    Canvas::ForceUpdateCanvases();
    const float oneLine = Of(line).height;
    // lineHeight() is per unit of font size, hence the factor of 20.
    EXPECT_NEAR(oneLine, text->fontFace()->lineHeight() * 20, 1e-3f);
    text->SetText("Sell All\nNothing to sell");  // a second line makes it taller at the next pass
    Step();
    EXPECT_NEAR(Of(line).height, 2 * oneLine, 1e-3f);
}

}  // namespace
}  // namespace engine
