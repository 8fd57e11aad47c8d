/*
 * Checks canvases mostly by what UISystem hands out to draw: order, colours and clip rectangles,
 * then the fit to the screen and to the safe area. Each test builds its own tree with UiBuilder,
 * and the expected positions count on a starting screen of 1080 x 1920. Changes to the tree are
 * read back directly, while changes to the screen need a Step before they show in the rectangles.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/screen.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/safe_area_fitter.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

using testing::UiBuilder;

class CanvasTest : public testing::EngineTest {
protected:
    // The names in drawing order, so a later name covers an earlier one.
    std::vector<std::string> DrawOrder(RenderMode mode = RenderMode::ScreenSpaceOverlay) {
        std::vector<std::string> out;
        for (const UIDrawItem& item : engine().System<UISystem>().DrawList(mode)) out.push_back(item.graphic->name());
        return out;
    }
    UIDrawItem ItemOf(const Graphic* g, RenderMode mode = RenderMode::ScreenSpaceOverlay) {
        for (const UIDrawItem& item : engine().System<UISystem>().DrawList(mode))
            if (item.graphic.get() == g) return item;
        // This marks the test as failed without ending it; the caller goes on with a default item,
        // so further checks may fail in its wake.
        ADD_FAILURE() << "not drawn";
        return {};
    }
};

TEST_F(CanvasTest, GraphicsDrawByCanvasOrderThenHierarchy) {
    Canvas* popups = UiBuilder::MakeOverlayCanvas("Popups", 20);
    Canvas* hud = UiBuilder::MakeOverlayCanvas("Hud", 0);
    Image* panel = UiBuilder::MakeImage(popups->transform(), "Panel", {}, {100, 100});
    UiBuilder::MakeImage(panel->transform(), "PanelIcon", {}, {10, 10});
    UiBuilder::MakeImage(hud->transform(), "Bar", {}, {100, 100});
    Image* row = UiBuilder::MakeImage(hud->transform(), "Row", {}, {100, 100});
    UiBuilder::MakeImage(row->transform(), "RowIcon", {}, {10, 10});
    Image* hidden = UiBuilder::MakeImage(hud->transform(), "Hidden", {}, {10, 10});
    // Deactivating the object and disabling only the component, as with Off below, must both take
    // the graphic out of the list.
    hidden->gameObject()->SetActive(false);
    Image* off = UiBuilder::MakeImage(hud->transform(), "Off", {}, {10, 10});
    off->SetEnabled(false);
    UiBuilder::MakeImage(off->transform(), "ChildOfOff", {}, {10, 10});  // still drawn
    // A canvas inside the HUD that sorts on its own goes above the popups.
    RectTransform* fade = UiBuilder::MakeRect(hud->transform(), "Fade", {}, {10, 10});
    Canvas* fadeCanvas = fade->gameObject()->AddComponent<Canvas>();
    fadeCanvas->SetOverrideSorting(true);
    fadeCanvas->SetSortingOrder(100);
    UiBuilder::MakeImage(fade, "FadeImage", {}, {10, 10});

    // Hud (0) comes before Popups (20), and Fade (100) comes last although it sits inside Hud.
    // Within a canvas a parent comes before its children, and siblings follow in the order they
    // were made.
    const std::vector<std::string> expected = {"Bar", "Row", "RowIcon", "ChildOfOff", "Panel", "PanelIcon", "FadeImage"};
    EXPECT_EQ(DrawOrder(), expected);

    // Switching a canvas off hides its whole branch.
    fadeCanvas->SetEnabled(false);
    // At -1 Popups drops below Hud, which shows that the order is read anew for each list.
    // FadeImage must not fall back into Hud's own graphics.
    popups->SetSortingOrder(-1);
    const std::vector<std::string> after = {"Panel", "PanelIcon", "Bar", "Row", "RowIcon", "ChildOfOff"};
    EXPECT_EQ(DrawOrder(), after);
    EXPECT_TRUE(DrawOrder(RenderMode::WorldSpace).empty());
}

TEST_F(CanvasTest, GroupAlphaMultipliesDownTheTree) {
    Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    Image* panel = UiBuilder::MakeImage(canvas->transform(), "Panel", {}, {100, 100});
    Image* icon = UiBuilder::MakeImage(panel->transform(), "Icon", {}, {10, 10});
    // The icon's own alpha of 0.8 is a third factor beside the two groups: 0.8 * 0.5 * 0.5 = 0.2.
    // Red stays at 1, so the groups touch nothing but alpha.
    icon->SetColor({1, 0, 0, 0.8f});
    auto* outer = panel->gameObject()->AddComponent<CanvasGroup>();
    auto* inner = icon->gameObject()->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(icon->drawColor().a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(ItemOf(icon).color.a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(ItemOf(icon).color.r, 1.0f);
    EXPECT_FLOAT_EQ(ItemOf(panel).color.a, 0.5f);

    // Only the inner group counts now, giving 0.8 * 0.5 = 0.4.
    inner->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(ItemOf(icon).color.a, 0.8f * 0.5f);
    // The same 0.4 by another way: the inner group listens to its parents again, but the outer one
    // is disabled and so skipped.
    outer->SetEnabled(false);
    inner->SetIgnoreParentGroups(false);
    EXPECT_FLOAT_EQ(icon->drawColor().a, 0.4f);

    inner->SetAlpha(3.0f);
    EXPECT_FLOAT_EQ(inner->alpha(), 1.0f);
    inner->SetAlpha(-1.0f);
    EXPECT_FLOAT_EQ(inner->alpha(), 0.0f);
}

TEST_F(CanvasTest, ButtonsThatCannotBePressedLookDisabled) {
    Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    Button* button = UiBuilder::MakeButton(canvas->transform(), "Buy", {}, {100, 100});
    Graphic* g = button->targetGraphic();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->tint(), Color::white());
    // No frame is stepped between a change and its check, so the tint has to follow at once.
    button->SetInteractable(false);
    EXPECT_EQ(g->tint(), button->colors.disabledColor);
    EXPECT_EQ(ItemOf(g).color, button->colors.disabledColor);
    button->SetInteractable(true);
    // The button itself is interactable again, so the disabled colour can come only from the group
    // on the canvas above it.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    EXPECT_EQ(g->tint(), button->colors.disabledColor);
    // The group still forbids interaction here; without a transition that must not show in the
    // colour.
    button->transition = SelectableTransition::None;
    EXPECT_EQ(g->tint(), Color::white());
    // A switched-off button leaves its graphic alone.
    button->transition = SelectableTransition::ColorTint;
    button->SetEnabled(false);
    EXPECT_EQ(g->tint(), Color::white());
}

TEST_F(CanvasTest, MasksGiveScreenClipRects) {
    Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    Image* view = UiBuilder::MakeImage(canvas->transform(), "View", {}, {400, 400});
    view->gameObject()->AddComponent<RectMask>();
    Image* inner = UiBuilder::MakeImage(view->transform(), "Inner", {150, 0}, {200, 100});
    inner->gameObject()->AddComponent<RectMask>();
    Image* icon = UiBuilder::MakeImage(inner->transform(), "Icon", {}, {10, 10});
    Image* free = UiBuilder::MakeImage(canvas->transform(), "Free", {}, {10, 10});

    const UIDrawItem v = ItemOf(view);
    ASSERT_TRUE(v.clipped);
    // View is 400 wide and high around the screen's centre (540, 960), so it starts at (340, 760).
    // A mask clips the graphic on its own object too.
    EXPECT_EQ(v.clipRect, Rect(340, 760, 400, 400));
    const UIDrawItem i = ItemOf(icon);
    ASSERT_TRUE(i.clipped);
    // Inner lies 150 to the right of View's centre and spans 590 to 790 by 910 to 1010. View ends
    // at x = 740, which cuts off the right side.
    EXPECT_EQ(i.clipRect, Rect::MinMaxRect(590, 910, 740, 1010));  // the overlap of both masks
    EXPECT_FALSE(ItemOf(free).clipped);
}

TEST_F(CanvasTest, OverlayCanvasesFollowTheScreen) {
    Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    RectTransform* root = canvas->rectTransform();
    EXPECT_EQ(root->rect().size(), Vector2(1080, 1920));
    EXPECT_EQ(root->position(), Vector3(540, 960, 0));
    Screen::SetResolution(1920, 1080);  // a landscape window
    // The canvas is fitted again during the frame; until then it keeps the old size.
    Step();
    const float s = canvas->scaleFactor();
    // At scale 1 the rectangle has to take on the new screen's 1920 x 1080 units, which the
    // upper-right corner below confirms.
    EXPECT_NEAR(s, 1.0f, 1e-5f);  // matching half and half
    EXPECT_EQ(root->position(), Vector3(960, 540, 0));
    const auto corners = root->GetWorldCorners();
    EXPECT_NEAR(corners[2].x, 1920, 1e-2f);
    EXPECT_NEAR(corners[2].y, 1080, 1e-2f);
    // A world-space canvas keeps its own size and place.
    Canvas* sign = UiBuilder::MakeWorldCanvas("Sign", {5, 2, 0}, {200, 100}, 0.01f);
    Step();
    EXPECT_EQ(sign->rectTransform()->rect().size(), Vector2(200, 100));
    EXPECT_EQ(sign->rectTransform()->position(), Vector3(5, 2, 0));
    // A factor of 1 in spite of the 0.01 the sign was built with: the factor of a world canvas
    // does not depend on its transform.
    EXPECT_FLOAT_EQ(sign->scaleFactor(), 1.0f);
}

TEST_F(CanvasTest, SafeAreaFitterAnchorsToTheSafeArea) {
    Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    RectTransform* panel = UiBuilder::MakeRect(canvas->transform(), "Panel", {}, {});
    panel->SetAnchors({0, 0}, {1, 1});
    panel->gameObject()->AddComponent<SafeAreaFitter>();
    // While the safe area is the whole screen, the fitter leaves the panel stretched over all of
    // it.
    EXPECT_EQ(panel->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(panel->anchorMax(), Vector2(1, 1));

    Screen::SetSafeArea({0, 96, 1080, 1728});  // a notch at the top, a bar at the bottom
    Step();
    // The lower edge is 96 / 1920 = 0.05. The upper one is (96 + 1728) / 1920 = 0.95, which is
    // pixel 1824 in the corner check below.
    EXPECT_EQ(panel->anchorMin(), Vector2(0, 0.05f));
    EXPECT_EQ(panel->anchorMax(), Vector2(1, 0.95f));
    const auto corners = panel->GetWorldCorners();
    EXPECT_NEAR(corners[0].y, 96, 1e-3f);
    EXPECT_NEAR(corners[1].y, 1824, 1e-3f);
}

}  // namespace
}  // namespace engine
