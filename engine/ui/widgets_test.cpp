#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/testing/engine_fixture.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"

namespace engine {
namespace {

using testing::PointerScript;
using testing::UiBuilder;

RectTransform* Stretch(RectTransform* rt) {
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

// A 400 x 40 slider across the middle of the screen: x from 340 to 740 pixels.
class SliderTest : public testing::EngineTest {
protected:
    void SetUp() override {
        Canvas* canvas = UiBuilder::MakeOverlayCanvas();
        Image* back = UiBuilder::MakeImage(canvas->transform(), "Slider", {0, 0}, {400, 40});
        slider = back->gameObject()->AddComponent<Slider>();
        RectTransform* fillArea = Stretch(UiBuilder::MakeRect(back->transform(), "Fill Area", {}, {}));
        fill = Stretch(UiBuilder::MakeImage(fillArea, "Fill", {}, {})->rectTransform());
        RectTransform* slideArea = Stretch(UiBuilder::MakeRect(back->transform(), "Handle Slide Area", {}, {}));
        handle = UiBuilder::MakeImage(slideArea, "Handle", {}, {20, 0})->rectTransform();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.Connect([this](float v) { raised.push_back(v); }, slider);
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> raised;
    PointerScript pointer;
};

TEST_F(SliderTest, ValuesStayInRangeAndNotifyOnlyOnChange) {
    slider->SetMaxValue(10);
    struct Case {
        float set;
        bool whole;
        float value;
    };
    const std::vector<Case> table = {
        {-3, false, 0}, {12, false, 10}, {3.3f, false, 3.3f}, {3.4f, true, 3}, {3.6f, true, 4},
        {std::numeric_limits<float>::quiet_NaN(), false, 0},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.set);
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(5.5f);
        raised.clear();
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value);
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_FLOAT_EQ(raised[0], c.value);
    }
    slider->SetWholeNumbers(false);
    raised.clear();
    slider->SetValue(slider->value());
    slider->SetValueWithoutNotify(7);
    EXPECT_FLOAT_EQ(slider->value(), 7);
    // A new range set by code clamps silently.
    slider->SetMaxValue(5);
    EXPECT_FLOAT_EQ(slider->value(), 5);
    slider->SetValueWithoutNotify(1);
    slider->SetMinValue(2);
    EXPECT_FLOAT_EQ(slider->value(), 2);
    EXPECT_TRUE(raised.empty());
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    slider->SetMinValue(1);
    slider->SetMaxValue(9);
    slider->SetValue(3);  // a quarter
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    EXPECT_EQ(fill->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(fill->anchorMax(), Vector2(0.25f, 1));
    EXPECT_EQ(handle->anchorMin(), Vector2(0.25f, 0));
    EXPECT_EQ(handle->anchorMax(), Vector2(0.25f, 1));
    EXPECT_NEAR(handle->position().x, 340 + 100, 1e-3f);
    slider->SetDirection(SliderDirection::RightToLeft);
    EXPECT_EQ(fill->anchorMin(), Vector2(0.75f, 0));
    EXPECT_EQ(fill->anchorMax(), Vector2(1, 1));
    EXPECT_NEAR(handle->position().x, 340 + 300, 1e-3f);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValue) {
    pointer.MoveTo({640, 960}).Press().Frames(1);  // three quarters along
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    pointer.MoveTo({442, 960}).Frames(1);  // no drag threshold for sliders
    EXPECT_NEAR(slider->value(), 0.255f, 1e-4f);
    pointer.MoveTo({100, 960}).Frames(1);  // past the end: the minimum
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    pointer.Release().Frames(1);
    ASSERT_EQ(raised.size(), 3u);
    EXPECT_NEAR(raised[0], 0.75f, 1e-4f);

    // Whole numbers in the shop's 1 to 7 range land on whole values.
    slider->SetMinValue(1);
    slider->SetMaxValue(7);
    slider->SetWholeNumbers(true);
    pointer.Click({540, 960});
    EXPECT_FLOAT_EQ(slider->value(), 4);

    raised.clear();
    slider->SetInteractable(false);
    pointer.Drag({700, 960}, {360, 960});
    EXPECT_FLOAT_EQ(slider->value(), 4);
    EXPECT_TRUE(raised.empty());
}

// A 400 x 400 viewport in the middle of the screen (y from 760 to 1160 pixels) with 1000 units of
// content hung from its top.
class ScrollTest : public testing::EngineTest {
protected:
    void SetUp() override {
        Canvas* canvas = UiBuilder::MakeOverlayCanvas();
        Image* view = UiBuilder::MakeImage(canvas->transform(), "View", {0, 0}, {400, 400});
        view->gameObject()->AddComponent<RectMask>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = UiBuilder::MakeRect(view->transform(), "Content", {}, {});
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->viewport = view->rectTransform();
        scroll->onValueChanged.Connect([this](Vector2 p) { positions.push_back(p.y); }, scroll);
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<float> positions;
    PointerScript pointer;
};

TEST_F(ScrollTest, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300.0f);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_NEAR(positions.back(), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);  // horizontal scrolling is off
}

TEST_F(ScrollTest, DraggingMovesTheContentWithTheFinger) {
    scroll->movementType = MovementType::Clamped;
    scroll->inertia = false;
    // Up 300 pixels in steps of 50: the drag starts after the first step, so the content follows 250.
    pointer.Drag({540, 960}, {540, 1260}, 6);
    EXPECT_NEAR(content->anchoredPosition().y, 250.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 250.0f / 600.0f, 1e-4f);
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), scroll->verticalNormalizedPosition(), 1e-5f);
    // Clamped: pulling past the top leaves it at the top.
    pointer.Drag({540, 960}, {540, 400}, 6);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f);
}

TEST_F(ScrollTest, ElasticContentSpringsBackAndInertiaGlides) {
    scroll->inertia = false;
    pointer.MoveTo({540, 960}).Press().Frames(1);
    for (int y = 940; y >= 700; y -= 20) pointer.MoveTo({540, static_cast<float>(y)}).Frames(1);
    const float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);       // pulled below the top
    EXPECT_GT(pulled, -240.0f);    // but less than the finger moved
    pointer.Release().Frames(1);
    RunSeconds(1.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);

    // A quick flick keeps moving after the release and slows down.
    scroll->inertia = true;
    pointer.MoveTo({540, 900}).Press().Frames(1);
    for (int y = 940; y <= 1100; y += 40) pointer.MoveTo({540, static_cast<float>(y)}).Frames(1);
    pointer.Release().Frames(1);
    const float atRelease = content->anchoredPosition().y;
    const float speed = scroll->velocity().y;
    EXPECT_GT(speed, 100.0f);
    Step(10);
    EXPECT_GT(content->anchoredPosition().y, atRelease);
    EXPECT_LT(scroll->velocity().y, speed);
    RunSeconds(5.0f);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    EXPECT_LE(content->anchoredPosition().y, 600.0f + 0.5f);  // never left past the bottom
}

TEST_F(ScrollTest, RowsScrolledOutOfTheViewportCannotBeTouched) {
    Button* row = UiBuilder::MakeButton(content, "Row", {}, {});
    RectTransform* rt = row->targetGraphic()->rectTransform();
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, 100});
    rt->SetAnchoredPosition({0, 0});
    int clicks = 0;
    row->onClick.Connect([&clicks] { ++clicks; }, row);
    pointer.Click({540, 1110});  // the row sits at the top of the view
    EXPECT_EQ(clicks, 1);
    // A drag that starts on the row scrolls and does not click.
    scroll->inertia = false;
    pointer.Drag({540, 1110}, {540, 1210}, 4);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(content->anchoredPosition().y, 50.0f);
    // Scrolled up by 300 the row lies above the viewport: its pixels there are clipped away.
    scroll->movementType = MovementType::Clamped;
    content->SetAnchoredPosition({0, 300});
    pointer.Click({540, 1190});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
