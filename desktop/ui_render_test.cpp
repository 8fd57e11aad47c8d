#include "desktop/ui_geometry.h"

#include <gtest/gtest.h>

#include <limits>

#include "desktop/testing/window_fixture.h"
#include "engine/content/content_library.h"
#include "engine/content/content_root.h"
#include "engine/core/game_object.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/platform/screen.h"
#include "engine/ui/text.h"

namespace desktop {
namespace {

using engine::testing::UiBuilder;
using testing::ColorNear;
using testing::Over;
using testing::PixelAt;
using testing::ToBytes;

const engine::Color32 kBlack{0, 0, 0, 255};

// Overlays with no camera: the screen starts black, and canvas units are pixels (no scaler).
class UiRenderTest : public testing::WindowTest {
protected:
    engine::Canvas* Overlay(const std::string& name, int sortingOrder = 0) {
        engine::GameObject* go = engine::CreateUIObject(name);
        auto* c = go->AddComponent<engine::Canvas>();
        c->SetSortingOrder(sortingOrder);
        return c;
    }
    // Screen point of a local point of a rectangle.
    static engine::Vector2 At(const engine::RectTransform* rt, engine::Vector2 local) {
        return engine::Vector2(rt->TransformPoint({local.x, local.y, 0}));
    }
    engine::Vector2 centre() const {
        return {static_cast<float>(engine::Screen::width()) / 2, static_cast<float>(engine::Screen::height()) / 2};
    }
};

TEST(GlyphPixelSizeTest, FollowsTheScaleWithinBounds) {
    EXPECT_EQ(GlyphPixelSize(40, 0.5f), 20);
    EXPECT_EQ(GlyphPixelSize(14, 1.0f), 14);
    EXPECT_EQ(GlyphPixelSize(100, 10.0f), 256);  // one glyph never outgrows an atlas page
    EXPECT_EQ(GlyphPixelSize(40, 0.0f), 1);
    EXPECT_EQ(GlyphPixelSize(40, std::numeric_limits<float>::quiet_NaN()), 1);
}

TEST(ShelfPackerTest, FillsRowsThenRefusesWhatDoesNotFit) {
    ShelfPacker p(10, 1);
    EXPECT_EQ(p.Insert(4, 3), engine::Vector2Int(0, 0));
    EXPECT_EQ(p.Insert(4, 2), engine::Vector2Int(5, 0));
    EXPECT_EQ(p.Insert(4, 2), engine::Vector2Int(0, 4));  // next row above the tallest of the first
    EXPECT_FALSE(p.Insert(10, 1).has_value());              // wider than the page with its padding
    EXPECT_FALSE(p.Insert(8, 4).has_value());               // no room left above the rows
    p.Clear();
    EXPECT_EQ(p.Insert(9, 9), engine::Vector2Int(0, 0));
    EXPECT_FALSE(p.Insert(1, 1).has_value());
}

TEST_F(UiRenderTest, ImagesDrawTheirColourTimesGroupAlphaInSortOrder) {
    const engine::Color blue{0.2f, 0.4f, 0.9f, 1}, red{0.9f, 0.2f, 0.1f, 1};
    // The red canvas is made first but sorts above.
    engine::Canvas* top = Overlay("Top", 5);
    engine::Canvas* bottom = Overlay("Bottom", 0);
    UiBuilder::MakeImage(top->transform(), "Red", {-100, 0}, {100, 100})->SetColor(red);
    UiBuilder::MakeImage(bottom->transform(), "Blue", {-100, 0}, {300, 100})->SetColor(blue);
    engine::Image* faded = UiBuilder::MakeImage(bottom->transform(), "Faded", {150, 200}, {100, 100});
    faded->SetColor(red);
    faded->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    Step();

    const PixelImage img = Capture();
    ASSERT_EQ(img.width, engine::Screen::width());
    ASSERT_EQ(img.height, engine::Screen::height());
    const engine::Vector2 c = centre();
    EXPECT_TRUE(ColorNear(PixelAt(img, c + engine::Vector2(-100, 0)), ToBytes(red), 1)) << "higher sort order on top";
    EXPECT_TRUE(ColorNear(PixelAt(img, c + engine::Vector2(20, 0)), ToBytes(blue), 1));
    EXPECT_TRUE(ColorNear(PixelAt(img, c + engine::Vector2(150, 200)), Over(red, 0.5f, kBlack), 2)) << "group alpha";
    EXPECT_TRUE(ColorNear(PixelAt(img, c + engine::Vector2(150, 0)), kBlack, 0));
}

TEST_F(UiRenderTest, RectMasksScissorTheirChildren) {
    const engine::Color green{0.1f, 0.8f, 0.3f, 1};
    engine::Canvas* canvas = Overlay("Canvas");
    engine::RectTransform* outer = UiBuilder::MakeRect(canvas->transform(), "Outer", {0, 0}, {200, 200});
    outer->gameObject()->AddComponent<engine::RectMask>();
    engine::RectTransform* inner = UiBuilder::MakeRect(outer, "Inner", {50, 0}, {200, 200});
    inner->gameObject()->AddComponent<engine::RectMask>();
    UiBuilder::MakeImage(inner, "Wide", {0, 0}, {600, 40})->SetColor(green);
    Step();

    const PixelImage img = Capture();
    const engine::Vector2 c = centre();
    // The image runs from -250 to 350 across; the masks overlap from -50 to 100.
    EXPECT_TRUE(ColorNear(PixelAt(img, c + engine::Vector2(0, 0)), ToBytes(green), 1));
    EXPECT_TRUE(ColorNear(PixelAt(img, c + engine::Vector2(95, 0)), ToBytes(green), 1));
    EXPECT_TRUE(ColorNear(PixelAt(img, c + engine::Vector2(-70, 0)), kBlack, 0)) << "outside the inner mask";
    EXPECT_TRUE(ColorNear(PixelAt(img, c + engine::Vector2(130, 0)), kBlack, 0)) << "outside the outer mask";
}

// The content's panel sprite: a white square with corners rounded 16 pixels, borders of 18.
TEST_F(UiRenderTest, SlicedSpritesKeepTheirCornersWhileSimpleOnesStretch) {
    engine::ContentLibrary::Current().SetRoot(engine::FindContentRoot());
    auto sprite = engine::ContentLibrary::Current().LoadAsset<engine::Sprite>("sprites/ui/panel.json");
    ASSERT_TRUE(sprite);
    engine::Canvas* canvas = Overlay("Canvas");
    engine::Image* simple = UiBuilder::MakeImage(canvas->transform(), "Simple", {-130, 0}, {240, 240});
    engine::Image* sliced = UiBuilder::MakeImage(canvas->transform(), "Sliced", {130, 0}, {240, 240});
    for (engine::Image* i : {simple, sliced}) i->SetSprite(sprite);
    sliced->SetType(engine::ImageType::Sliced);
    Step();

    const PixelImage img = Capture();
    // 12 pixels in from a corner: inside the sliced corner's 16-pixel curve, outside the stretched one.
    const engine::Vector2 in{-120 + 12, -120 + 12};
    const engine::Color32 white{255, 255, 255, 255};
    EXPECT_TRUE(ColorNear(PixelAt(img, At(sliced->rectTransform(), in)), white, 2)) << "sliced";
    EXPECT_TRUE(ColorNear(PixelAt(img, At(simple->rectTransform(), in)), kBlack, 2)) << "simple";
    // The very corner is outside the curve for both.
    EXPECT_TRUE(ColorNear(PixelAt(img, At(sliced->rectTransform(), {-119, -119})), kBlack, 8));
    EXPECT_TRUE(ColorNear(PixelAt(img, At(sliced->rectTransform(), {0, 0})), white, 2));
}

TEST_F(UiRenderTest, TextDrawsEachGlyphAtItsPenPositionAndNothingElsewhere) {
    engine::Canvas* canvas = Overlay("Canvas");
    engine::RectTransform* rt = UiBuilder::MakeRect(canvas->transform(), "Label", {0, 0}, {400, 160});
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->SetText("I I");
    text->SetFontSize(120);
    text->SetColor(engine::Color::white());
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    Step();

    const PixelImage img = Capture();
    const engine::TextLayout& layout = text->layout();
    ASSERT_EQ(layout.glyphs.size(), 2u);
    const engine::Color32 white{255, 255, 255, 255};
    for (const engine::TextGlyph& g : layout.glyphs) {
        // The stem of an I: half its advance along, a third of the font size up from the baseline.
        const engine::Vector2 stem{g.position.x + g.advance / 2, g.position.y + 40};
        EXPECT_TRUE(ColorNear(PixelAt(img, At(rt, stem)), white, 10)) << "glyph at " << g.position.x;
        EXPECT_TRUE(ColorNear(PixelAt(img, At(rt, stem + engine::Vector2(0, -60))), kBlack, 0)) << "below the baseline";
    }
    // Between the two stems lies the space.
    const float between = (layout.glyphs[0].position.x + layout.glyphs[1].position.x + layout.glyphs[1].advance) / 2;
    EXPECT_TRUE(ColorNear(PixelAt(img, At(rt, {between, layout.glyphs[0].position.y + 40})), kBlack, 0));
    // No ink outside the rectangle.
    for (int x = 0; x < img.width; x += 3)
        for (int y = 0; y < img.height; y += 3) {
            const engine::Vector3 local = rt->InverseTransformPoint({static_cast<float>(x), static_cast<float>(y), 0});
            if (rt->rect().Contains(engine::Vector2(local))) continue;
            ASSERT_EQ(testing::ColorDistance(PixelAt(img, x, y), kBlack), 0) << x << "," << y;
        }
}

}  // namespace
}  // namespace desktop
