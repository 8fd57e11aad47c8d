/*
 * Writes a small HUD template into a fresh content folder, instantiates it and forces a canvas
 * pass, then compares the anchored positions and the world corners with values worked out by hand.
 * The loop repeats this for a canvas object without and with its own RectTransform entry, and both
 * must give the same numbers. Each assertion prints the inserted JSON, so a failure shows which
 * variant broke.
 */
#include <gtest/gtest.h>

#include "engine/content/content_library.h"
#include "engine/platform/screen.h"
#include "engine/testing/content_fixture.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

using TemplateLayout = testing::ContentTest;

// A template never wakes, so its rectangles never placed their transforms; a copy must still sit
// where the anchored positions say, whether the canvas object names its RectTransform or gets one
// when it wakes.
TEST_F(TemplateLayout, CopiesOfInterfaceTemplatesKeepTheirAnchoredPositions) {
    // The second string ends in a comma because it is spliced in just before the Canvas entry of
    // the components array.
    const char* canvasTransforms[] = {"", R"({"type": "RectTransform"},)"};
    for (const char* canvasTransform : canvasTransforms) {
        NewContentFolder();
        WriteContent("templates/hud.json", std::string(R"({"root": {"name": "HUD", "components": [)") +
                                               canvasTransform + R"({"type": "Canvas"}],
            "children": [{"name": "Panel", "components": [
                {"type": "RectTransform", "settings": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                       "anchoredPosition": [0, -40], "sizeDelta": [-80, 380]}}],
                "children": [{"name": "Icon", "components": [
                    {"type": "RectTransform", "settings": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                                           "anchoredPosition": [40, 0], "sizeDelta": [100, 100]}}]}]}]}})");
        // The expected corners follow from this size. The panel stretches across the top edge: its
        // width is 540 - 80 = 460, so x runs from 40 to 500, and its top is 960 - 40 = 920, which
        // with a height of 380 puts the bottom at 540.
        Screen::SetResolution(540, 960);
        GameObject* hud = Instantiate(ContentLibrary::Current().LoadTemplate("templates/hud.json"));
        ASSERT_NE(hud, nullptr) << canvasTransform;
        Canvas::ForceUpdateCanvases();

        const auto* panel = AsRectTransform(hud->transform()->Find("Panel"));
        const auto* icon = AsRectTransform(hud->transform()->Find("Panel/Icon"));
        ASSERT_TRUE(panel && icon) << canvasTransform;
        EXPECT_EQ(panel->anchoredPosition(), Vector2(0, -40)) << canvasTransform;
        EXPECT_EQ(icon->anchoredPosition(), Vector2(40, 0)) << canvasTransform;
        // Bottom-left and top-right corners in screen pixels.
        EXPECT_EQ(panel->GetWorldCorners()[0], Vector3(40, 540, 0)) << canvasTransform;
        EXPECT_EQ(panel->GetWorldCorners()[2], Vector3(500, 920, 0)) << canvasTransform;
        // The icon hangs from the middle of the panel's left edge, (40, 730). Moved 40 to the
        // right and 100 on a side, it spans 80 to 180 across and 680 to 780 upwards.
        EXPECT_EQ(icon->GetWorldCorners()[0], Vector3(80, 680, 0)) << canvasTransform;
        EXPECT_EQ(icon->GetWorldCorners()[2], Vector3(180, 780, 0)) << canvasTransform;
        Destroy(hud);
        Step();
    }
}

}  // namespace
}  // namespace engine
