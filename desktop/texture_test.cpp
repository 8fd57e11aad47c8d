/*
 * Checks textures end to end by drawing them and reading pixels back: orientation, cropping,
 * flipping, the white fallback for a missing file, and the interface's independence from the
 * render scale. SetUp writes a small four-colour PNG into the content folder, tests put it on UI
 * images and sprites, Step advances the engine, and Capture's picture is sampled at chosen points.
 */
#include "desktop/texture_cache.h"

#include <gtest/gtest.h>

#include "desktop/png_file.h"
#include "desktop/testing/window_fixture.h"
#include "engine/content/content_library.h"
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/render_quality.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/image.h"

namespace desktop {
namespace {

using engine::testing::UiBuilder;
using testing::ColorNear;
using testing::PixelAt;

const engine::Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// Sprites come from a content folder of the test's own: a 4 x 4 image of 2 x 2 blocks, red and green
// on top, blue and white below (blocks, so that filtering inside a block keeps its colour).
class TextureTest : public testing::WindowTest {
protected:
    void SetUp() override {
        testing::WindowTest::SetUp();
        // The root is the folder the PNG is written to, so the plain name quad.png resolves to it.
        engine::ContentLibrary::Current().SetRoot(dataDir());
        std::string error;
        auto png = PngFile::Create(dataDir() + "/quad.png", error);
        ASSERT_TRUE(png) << error;
        PixelImage quad{4, 4, {}};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // Row 0 is the top of the picture, so y 0 and 1 hold red and green, y 2 and 3 blue
                // and white.
                const engine::Color32 c = y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite);
                quad.rgb.insert(quad.rgb.end(), {c.r, c.g, c.b});
            }
        ASSERT_TRUE(png->Write(quad, error)) << error;
    }
    static engine::AssetRef<engine::Sprite> Sprite(const std::string& texture, engine::Rect rect) {
        auto s = std::make_shared<engine::Sprite>();
        s->texture = texture;
        s->rect = rect;
        // One pixel per world unit makes the 4 x 4 picture 4 units wide before the object's scale.
        s->pixelsPerUnit = 1.0f;
        return engine::AssetRef<engine::Sprite>(s, texture);
    }
    // The four quarters of a square of `half` pixels around `c`: top-left, top-right, bottom-left, bottom-right.
    static std::array<engine::Color32, 4> Quarters(const PixelImage& img, engine::Vector2 c, float half) {
        // Samples the middle of each quarter: with half 100 the points lie 50 pixels from the
        // centre on both axes. In the whole picture drawn 200 wide, that is where texels of one
        // block meet, so linear filtering mixes equal colours.
        const float q = half / 2;
        return {PixelAt(img, c + engine::Vector2(-q, q)), PixelAt(img, c + engine::Vector2(q, q)),
                PixelAt(img, c + engine::Vector2(-q, -q)), PixelAt(img, c + engine::Vector2(q, -q))};
    }
    static void ExpectQuarters(const std::array<engine::Color32, 4>& got, const std::array<engine::Color32, 4>& want,
                               const char* what) {
        for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(ColorNear(got[i], want[i], 3)) << what << " quarter " << i;
    }
};

TEST_F(TextureTest, ImagesAndSpritesShowTheirPictureTheRightWayUp) {
    engine::GameObject* canvasObject = engine::CreateUIObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    engine::Image* image = UiBuilder::MakeImage(canvas->transform(), "Picture", {-150, 250}, {200, 200});
    image->SetSprite(Sprite("quad.png", {}));  // the whole image
    // A sprite cut from the bottom half only: blue and white.
    engine::Image* cut = UiBuilder::MakeImage(canvas->transform(), "Cut", {150, 250}, {200, 200});
    // The rect counts from the bottom, so height 2 takes the two lower rows. Stretched over the
    // square, blue fills the left half and white the right, hence the same pair twice in the
    // expectation.
    cut->SetSprite(Sprite("quad.png", {0, 0, 4, 2}));

    MakeCamera({0, 0, -10}, {0, 0, 0}, engine::Color::black());
    engine::GameObject* board = engine::GameObject::Create("Board");
    board->transform()->SetPosition({0, -2, 0});
    auto* sprite = board->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(Sprite("quad.png", {0, 0, 4, 4}));
    board->transform()->SetLocalScale({0.5f, 0.5f, 1});  // 2 x 2 world units
    Step();

    const PixelImage img = Capture();
    const engine::Vector2 mid{static_cast<float>(engine::Screen::width()) / 2, static_cast<float>(engine::Screen::height()) / 2};
    ExpectQuarters(Quarters(img, mid + engine::Vector2(-150, 250), 100), {kRed, kGreen, kBlue, kWhite}, "image");
    ExpectQuarters(Quarters(img, mid + engine::Vector2(150, 250), 100), {kBlue, kWhite, kBlue, kWhite}, "cut");
    const engine::Vector2 centre(engine::Camera::main()->WorldToScreenPoint({0, -2, 0}));
    // The board is 2 units wide around (0, -2), so this is its top right corner, and the x
    // distance in pixels is half its drawn width.
    const engine::Vector2 corner(engine::Camera::main()->WorldToScreenPoint({1, -1, 0}));
    ExpectQuarters(Quarters(img, centre, corner.x - centre.x), {kRed, kGreen, kBlue, kWhite}, "sprite renderer");

    sprite->flipX = true;
    // No Step comes between, so the flip has to show in the next capture by itself. Left and right
    // swap while top and bottom stay.
    ExpectQuarters(Quarters(Capture(), centre, corner.x - centre.x), {kGreen, kRed, kWhite, kBlue}, "flipped");
}

TEST_F(TextureTest, AMissingPictureIsReportedOnceAndDrawnAsItsTint) {
    engine::GameObject* canvasObject = engine::CreateUIObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    const engine::Color tint{0.2f, 0.6f, 0.4f, 1};
    for (const char* name : {"A", "B"}) {
        engine::Image* i = UiBuilder::MakeImage(canvas->transform(), name, {name[0] == 'A' ? -100.0f : 100.0f, 0}, {100, 100});
        i->SetSprite(Sprite("sprites/missing.png", {0, 0, 8, 8}));
        i->SetColor(tint);
    }
    Step();
    PixelImage img = Capture();
    // Another frame draws the same images again, which would raise the error count below if the
    // failure weren't remembered.
    img = Capture();
    const engine::Vector2 mid{static_cast<float>(engine::Screen::width()) / 2, static_cast<float>(engine::Screen::height()) / 2};
    // White times the tint is the tint: (0.2, 0.6, 0.4) comes out as (51, 153, 102).
    EXPECT_TRUE(ColorNear(PixelAt(img, mid + engine::Vector2(-100, 0)), testing::ToBytes(tint), 1));
    EXPECT_TRUE(ColorNear(PixelAt(img, mid + engine::Vector2(100, 0)), testing::ToBytes(tint), 1));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Texture 'sprites/missing.png' could not be read"));
}

// The 3D image shrinks with the render scale and is stretched over the screen; the interface is
// drawn afterwards at full size, so a one-pixel line stays one pixel.
TEST_F(TextureTest, RenderScaleShrinksTheSceneButNotTheInterface) {
    MakeCamera({0, 0, -10}, {0, 0, 0}, engine::Color::black());
    const engine::Color red{1, 0, 0, 1};
    MakeMesh("Box", engine::PrimitiveMesh::Box, {0, 0, 0}, {2, 2, 2}, red);
    engine::GameObject* canvasObject = engine::CreateUIObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    // A width of 1 centred on -200.5 runs from -201 to -200 off the middle and fills one pixel
    // column; centred on a whole number it would straddle two.
    UiBuilder::MakeImage(canvas->transform(), "Hairline", {-200.5f, 0}, {1, 400})->SetColor(engine::Color::white());
    engine::RenderQuality::SetRenderScale(0.5f);
    Step();

    const PixelImage img = Capture();
    EXPECT_EQ(img.width, engine::Screen::width());
    const engine::Vector2 box(engine::Camera::main()->WorldToScreenPoint({0, 0, 0}));
    EXPECT_TRUE(ColorNear(PixelAt(img, box), kRed, 2));
    // The hairline's column: on a screen 1280 wide, 640 - 201 = 439.
    const int x = engine::Screen::width() / 2 - 201, y = engine::Screen::height() / 2;
    // Zero tolerance catches any blending: a line drawn at half size and stretched would spill
    // into its neighbours or lose its pure white.
    EXPECT_TRUE(ColorNear(PixelAt(img, x, y), kWhite, 0));
    EXPECT_TRUE(ColorNear(PixelAt(img, x - 1, y), engine::Color32{0, 0, 0, 255}, 0));
    EXPECT_TRUE(ColorNear(PixelAt(img, x + 1, y), engine::Color32{0, 0, 0, 255}, 0));
}

}  // namespace
}  // namespace desktop
