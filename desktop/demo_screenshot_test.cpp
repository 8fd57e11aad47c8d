/*
 * Renders the demo template in a test window, saves a screenshot as a PNG, reads it back and
 * checks single pixels. The places to look at come from the live scene: corners of interface
 * rectangles, or world points bent and projected through the main camera. Flat interface colours
 * are compared with values blended by hand, lit objects by which channel dominates, and the
 * particles by the difference between two pictures. The fixture's set-up has to succeed first,
 * since the tests find the demo's parts by path.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <set>

#include "desktop/run.h"
#include "desktop/testing/window_fixture.h"
#include "engine/content/content_library.h"
#include "engine/content/content_root.h"
#include "engine/core/game_object.h"
#include "engine/render/curved_world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace desktop {
namespace {

using testing::ColorNear;
using testing::Over;
using testing::PixelAt;
using testing::ToBytes;

// Returns a value, so it cannot use a fatal assertion: a bad string marks the test as failed and
// the colour is still returned.
engine::Color Html(const char* text) {
    engine::Color c;
    EXPECT_TRUE(engine::Color::TryParseHtml(text, c)) << text;
    return c;
}

// The demo the game scene shows for now (content/templates/demo.json), a second after it appears.
class DemoScreenshotTest : public testing::WindowTest {
protected:
    void SetUp() override {
        testing::WindowTest::SetUp();
        // The root must be set before the template is loaded by its relative path. The tests then
        // work on the instance, not on the loaded template.
        engine::ContentLibrary::Current().SetRoot(engine::FindContentRoot());
        engine::GameObject* demo = engine::ContentLibrary::Current().LoadTemplate("templates/demo.json");
        ASSERT_NE(demo, nullptr);
        _demo = engine::Instantiate(demo);
        RunSeconds(1.0f);
    }

    // Takes the screenshot as the app does and reads the file back.
    PixelImage Screenshot() {
        const std::string path = dataDir() + "/demo.png";
        std::string error;
        auto file = PngFile::Create(path, error);
        EXPECT_TRUE(file) << error;
        // Failures return an empty image, which callers must check for before they read pixels.
        if (!file) return {};
        const StepFunction step = [this](float dt) {
            engine().Step(dt);
            return true;
        };
        EXPECT_TRUE(TakeScreenshot(engine(), window(), *file, 0.0, step, error)) << error;
        // Let go of the file before it is opened again for reading.
        file.reset();
        int w = 0, h = 0, n = 0;
        // This stb_image setting is global, so it is set here to get the top row first whatever
        // ran before.
        stbi_set_flip_vertically_on_load(0);
        // The last argument asks for three channels even if the file holds another number; `n`
        // receives the file's own count.
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
        EXPECT_NE(data, nullptr) << stbi_failure_reason();
        if (!data) return {};
        // The pixels are copied because stb_image owns `data` until it is freed below. The cast
        // comes first so that the size is multiplied as size_t, not int.
        PixelImage img{w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 3)};
        stbi_image_free(data);
        return img;
    }

    engine::Transform* Part(const std::string& path) { return _demo->transform()->Find(path); }
    engine::RectTransform* Rect(const std::string& path) { return engine::AsRectTransform(Part(path)); }
    // Bends the point before projecting it, so that the pixel is the one where the curved world
    // shows it.
    static engine::Vector2 ScreenOf(engine::Vector3 world) {
        return engine::Vector2(engine::Camera::main()->WorldToScreenPoint(engine::CurvedWorld::Bend(world)));
    }
    // A point of a rectangle given in fractions of its size (0, 0 bottom-left).
    static engine::Vector2 Inside(const engine::RectTransform* rt, float fx, float fy) {
        // Corners 0 and 2 are opposite ends of the diagonal, which is enough as long as the
        // rectangle is not rotated on the screen.
        const auto c = rt->GetWorldCorners();
        return {c[0].x + (c[2].x - c[0].x) * fx, c[0].y + (c[2].y - c[0].y) * fy};
    }

    engine::GameObject* _demo = nullptr;
};

TEST_F(DemoScreenshotTest, HasTheWindowSizeAndIsNotBlank) {
    const PixelImage img = Screenshot();
    EXPECT_EQ(img.width, 540);
    EXPECT_EQ(img.height, 960);
    ASSERT_FALSE(img.rgb.empty());
    std::set<int> colours;
    // Keeps the top five bits of each channel, so near shades count once: 200 and 207 both become
    // 25. Slight noise therefore cannot pass for many colours.
    for (size_t i = 0; i + 2 < img.rgb.size(); i += 3)
        colours.insert((img.rgb[i] >> 3) << 10 | (img.rgb[i + 1] >> 3) << 5 | (img.rgb[i + 2] >> 3));
    EXPECT_GT(colours.size(), 200u) << "a picture has many colours";
}

TEST_F(DemoScreenshotTest, ShowsTheSkyTheGroundAndThePrimitivesInTheirColours) {
    const PixelImage img = Screenshot();
    ASSERT_FALSE(img.rgb.empty());
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);

    // Between the panel and the bent far edge of the ground lies the sky.
    const float panelBottom = Rect("HUD/Panel")->GetWorldCorners()[0].y;
    const float horizon = ScreenOf({0, 0, 46}).y;
    // Makes sure there is a strip of more than 20 pixels, so that the midpoint sampled next is
    // clear of both edges.
    ASSERT_LT(horizon + 20, panelBottom);
    EXPECT_TRUE(ColorNear(PixelAt(img, {270, (horizon + panelBottom) / 2}), ToBytes(camera->backgroundColor), 2));

    const auto hue = [&](engine::Vector3 world) { return PixelAt(img, ScreenOf(world)); };
    // Shading changes the exact values of lit objects, so these checks ask for a dominant channel
    // by a margin.
    const engine::Color32 ground = hue({2, 0, -3});
    EXPECT_GT(ground.g, ground.r + 40) << testing::Describe(ground);
    EXPECT_GT(ground.g, ground.b + 40) << testing::Describe(ground);
    const engine::Color32 box = hue(Part("Red Box")->position());
    EXPECT_GT(box.r, 2 * box.g) << testing::Describe(box);
    EXPECT_GT(box.r, 2 * box.b) << testing::Describe(box);
    const engine::Color32 ball = hue(Part("Blue Ball")->position());
    EXPECT_GT(ball.b, ball.r + 60) << testing::Describe(ball);
    // The sign over the box is a world-space canvas: its plate, near a corner, is unlit.
    const engine::Vector3 plate = Part("Sign")->TransformPoint({-120, -30, 0});
    EXPECT_TRUE(ColorNear(hue(plate), ToBytes(Html("#1E2A44")), 3));
}

TEST_F(DemoScreenshotTest, ThePanelShowsItsBarTimerIconAndTitleThroughItsGroupAlpha) {
    const PixelImage img = Screenshot();
    ASSERT_FALSE(img.rgb.empty());
    const float a = 0.92f;  // the panel's canvas group
    const engine::Color32 sky = ToBytes(engine::Camera::main()->backgroundColor);
    // The alpha acts on each element, so each colour is blended over the result beneath it, in
    // drawing order: panel on sky, bar on panel, fill on bar. The fill's green of 224 gives about
    // 206, plus 8 percent of the bar's green.
    const engine::Color32 panel = Over(Html("#1E2A44"), a, sky);
    const engine::Color32 bar = Over(Html("#0B1220"), a, panel);
    const engine::Color32 fill = Over(Html("#6EE06E"), a, bar);
    const engine::Color32 timer = Over(Html("#FFB347"), a, panel);

    EXPECT_TRUE(ColorNear(PixelAt(img, Inside(Rect("HUD/Panel"), 0.5f, 0.05f)), panel, 3)) << "panel";
    // Filled to 0.65 from the left.
    const engine::RectTransform* fillRect = Rect("HUD/Panel/Bar/Fill");
    EXPECT_TRUE(ColorNear(PixelAt(img, Inside(fillRect, 0.3f, 0.5f)), fill, 3)) << "filled part";
    // This sample and the next stand on either side of the edge at 0.65, which pins the fill
    // amount to between 0.6 and 0.7.
    EXPECT_TRUE(ColorNear(PixelAt(img, Inside(fillRect, 0.6f, 0.5f)), fill, 3)) << "filled part";
    EXPECT_TRUE(ColorNear(PixelAt(img, Inside(fillRect, 0.7f, 0.5f)), bar, 3)) << "empty part";
    EXPECT_TRUE(ColorNear(PixelAt(img, Inside(fillRect, 0.95f, 0.5f)), bar, 3)) << "empty part";
    // Seven tenths of a turn clockwise from the top: right and bottom are covered, left is not yet.
    const engine::RectTransform* timerRect = Rect("HUD/Panel/Timer");
    // The sweep ends at 252 degrees. In a square rectangle the covered samples lie at 90, 180 and
    // about 233 degrees, the uncovered ones at 270 and about 338.
    EXPECT_TRUE(ColorNear(PixelAt(img, Inside(timerRect, 0.75f, 0.5f)), timer, 3)) << "right";
    EXPECT_TRUE(ColorNear(PixelAt(img, Inside(timerRect, 0.5f, 0.25f)), timer, 3)) << "bottom";
    EXPECT_TRUE(ColorNear(PixelAt(img, Inside(timerRect, 0.3f, 0.35f)), timer, 3)) << "lower left";
    EXPECT_TRUE(ColorNear(PixelAt(img, Inside(timerRect, 0.25f, 0.5f)), panel, 3)) << "left";
    EXPECT_TRUE(ColorNear(PixelAt(img, Inside(timerRect, 0.4f, 0.75f)), panel, 3)) << "upper left";
    // The icon's sprite: a teal planet in the middle, nothing drawn in its corners.
    const engine::Color32 planet = PixelAt(img, Inside(Rect("HUD/Panel/Icon"), 0.5f, 0.5f));
    EXPECT_GT(planet.g, planet.r + 40) << testing::Describe(planet);
    EXPECT_TRUE(ColorNear(PixelAt(img, Inside(Rect("HUD/Panel/Icon"), 0.03f, 0.97f)), panel, 3)) << "icon corner";
    // The title's glyphs: some white ink, most of its rectangle still the panel.
    const engine::RectTransform* title = Rect("HUD/Panel/Title");
    int ink = 0, total = 0;
    // Samples a grid of about a hundred columns by some nineteen rows. The lower limit of a
    // fortieth shows that glyphs were drawn, and the upper limit of a half that they are not a
    // solid block.
    for (float fx = 0.0f; fx < 1.0f; fx += 0.01f)
        for (float fy = 0.05f; fy < 1.0f; fy += 0.05f, ++total) {
            const engine::Color32 p = PixelAt(img, Inside(title, fx, fy));
            if (ColorNear(p, Over(engine::Color::white(), a, panel), 12)) ++ink;
        }
    EXPECT_GT(ink, total / 40) << ink << " of " << total;
    EXPECT_LT(ink, total / 2) << ink << " of " << total;
}

TEST_F(DemoScreenshotTest, TheBurstIsDrawnWhileItsParticlesLive) {
    auto* burst = Part("Burst")->gameObject()->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(burst, nullptr);
    // Without live particles the two pictures could not differ because of the burst.
    ASSERT_GT(burst->particleCount(), 0);
    const PixelImage with = Screenshot();
    // Clear removes the living particles and Stop keeps new ones from being emitted before the
    // second picture.
    burst->Clear();
    burst->Stop();
    const PixelImage without = Screenshot();
    // Equal sizes are required because the loop uses the first picture's bounds to read both.
    ASSERT_EQ(with.rgb.size(), without.rgb.size());
    int changed = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x)
            if (testing::ColorDistance(PixelAt(with, x, y), PixelAt(without, x, y)) > 8) ++changed;
    // Any other movement between the two pictures would count here too, so the demo has to be
    // otherwise still.
    EXPECT_GT(changed, 100);
}

}  // namespace
}  // namespace desktop
