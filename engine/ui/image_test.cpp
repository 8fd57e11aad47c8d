/*
 * Checks the fill range, the triangles of sliced and filled images, and the native size. The
 * images sit on an overlay canvas, and their vertices are read in local space with the centre at
 * the origin. Filled shapes are judged by total area and probe points, so how they are split into
 * triangles does not matter; the sliced test reads vertices by index and depends on the order of
 * the quads.
 */
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/testing/engine_fixture.h"
#include "engine/testing/pointer_script.h"

namespace engine {
namespace {

using testing::UiBuilder;

class ImageTest : public testing::EngineTest {
protected:
    Image* MakeImage(Vector2 size) {
        Canvas* canvas = UiBuilder::MakeOverlayCanvas();
        return UiBuilder::MakeImage(canvas->transform(), "Image", {0, 0}, size);
    }
    static AssetRef<Sprite> MakeSprite(Rect rect, Vector4 border = {}, float ppu = 100.0f) {
        auto s = std::make_shared<Sprite>();
        s->texture = "sprites/test.png";
        s->rect = rect;
        s->border = border;
        s->pixelsPerUnit = ppu;
        return AssetRef<Sprite>(s, "sprites/test");
    }
};

// Triangles count as positive whichever way they wind, and overlaps count twice, so a right total
// with overlapping triangles means a gap elsewhere.
float Area(const std::vector<UIVertex>& tris) {
    float a = 0.0f;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vector2 p = tris[i].position, q = tris[i + 1].position, r = tris[i + 2].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

bool Covers(const std::vector<UIVertex>& tris, Vector2 pt) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vector2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
        auto side = [](Vector2 p, Vector2 q, Vector2 r) { return (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y); };
        const float d1 = side(a, b, pt), d2 = side(b, c, pt), d3 = side(c, a, pt);
        // A point is inside when the three signed areas do not have mixed signs, so either winding
        // works and a point on an edge counts as covered.
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST_F(ImageTest, FillAmountStaysBetweenZeroAndOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<float, float>> table = {
        {-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {1.7f, 1.0f}, {inf, 1.0f}, {-inf, 0.0f}, {nan, 0.0f},
    };
    Image* img = MakeImage({100, 100});
    for (const auto& [in, out] : table) {
        SCOPED_TRACE(in);
        img->SetFillAmount(in);
        EXPECT_EQ(img->fillAmount(), out);
    }

    // A value loaded from content is kept in range as the image wakes.
    GameObject* go = CreateUIObject("Loaded", nullptr, false);
    // The object is created inactive so that Awake waits until SetActive. The field is then
    // written directly, past the clamp in SetFillAmount, which is why 2.5 can be seen before
    // waking.
    auto* loaded = go->AddComponent<Image>();
    const TypeInfo& type = loaded->typeInfo();
    for (const auto& f : *type.fields) {
        if (f->name() != "fillAmount") continue;
        JsonReader reader;
        ASSERT_TRUE(f->ReadJson(type.self(loaded), Json(2.5), reader));
    }
    EXPECT_EQ(loaded->fillAmount(), 2.5f);
    go->SetActive(true);
    EXPECT_EQ(loaded->fillAmount(), 1.0f);
}

TEST_F(ImageTest, FilledGeometryCoversTheFilledPart) {
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;           // fraction of the rectangle
        Vector2 in, out;      // fractions of the half size from the centre
    };
    const std::vector<Case> table = {
        {"a quarter from the left", FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {-0.9f, 0}, {0.9f, 0}},
        {"a quarter from the right", FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {0.9f, 0}, {-0.9f, 0}},
        {"half from the top", FillMethod::Vertical, 1, true, 0.5f, 0.5f, {0, 0.5f}, {0, -0.5f}},
        {"a quarter from the top, clockwise", FillMethod::Radial360, 2, true, 0.25f, 0.25f, {0.5f, 0.5f}, {-0.5f, 0.5f}},
        {"a quarter from the top, anticlockwise", FillMethod::Radial360, 2, false, 0.25f, 0.25f, {-0.5f, 0.5f}, {0.5f, 0.5f}},
        {"half from the bottom, clockwise", FillMethod::Radial360, 0, true, 0.5f, 0.5f, {-0.5f, 0.2f}, {0.5f, 0.2f}},
        {"an eighth from the right, clockwise", FillMethod::Radial360, 1, true, 0.125f, 0.125f, {0.8f, -0.3f}, {0.8f, 0.3f}},
        {"three quarters from the left, anticlockwise", FillMethod::Radial360, 3, false, 0.75f, 0.75f, {0.5f, -0.5f}, {-0.5f, 0.5f}},
    };
    // Not square, so the radial fill has to sweep in the image's own proportions.
    Image* img = MakeImage({200, 100});
    img->SetType(ImageType::Filled);
    std::vector<UIVertex> tris;
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillClockwise(c.clockwise);
        img->SetFillAmount(c.amount);
        img->BuildMesh(tris);
        // For example, an eighth from the right, clockwise, sweeps 45 degrees from (1, 0) to (1,
        // -1) in the unit square. That one triangle has area 0.5 out of the square's 4, which is
        // 0.125.
        EXPECT_NEAR(Area(tris) / (200 * 100), c.area, 1e-4f);
        // Scales the fractions by the half size, so {0.8, -0.3} is probed at (80, -15).
        EXPECT_TRUE(Covers(tris, Vector2::Scale(c.in, {100, 50})));
        EXPECT_FALSE(Covers(tris, Vector2::Scale(c.out, {100, 50})));
    }
    // The radial settings of the last case still apply: a full sweep passes all four corners and
    // gives five triangles that must add up to the whole.
    img->SetFillAmount(1.0f);
    img->BuildMesh(tris);
    EXPECT_NEAR(Area(tris), 200 * 100, 1e-2f);
    img->SetFillAmount(0.0f);
    img->BuildMesh(tris);
    EXPECT_TRUE(tris.empty());
}

TEST_F(ImageTest, SlicedBordersKeepTheirSize) {
    Image* img = MakeImage({100, 60});
    img->SetType(ImageType::Sliced);
    // The sprite and the canvas have the same density, so a border pixel is one unit and 10 pixels
    // must measure 10 units.
    img->SetSprite(MakeSprite({0, 0, 30, 30}, {10, 10, 10, 10}));
    std::vector<UIVertex> tris;
    img->BuildMesh(tris);
    // Nine quads of six vertices, none dropped. This has to hold before the indexes below pick out
    // the intended quads.
    ASSERT_EQ(tris.size(), 9u * 6u);
    EXPECT_NEAR(Area(tris), 100 * 60, 1e-2f);
    // The lower-left quad: 10 x 10 units from the corner, a third of the sprite in uv.
    EXPECT_EQ(tris[0].position, Vector2(-50, -30));
    EXPECT_EQ(tris[2].position, Vector2(-40, -20));
    EXPECT_NEAR(tris[2].uv.x, 1.0f / 3.0f, 1e-5f);
    // The middle quad stretches.
    EXPECT_EQ(tris[4 * 6].position, Vector2(-40, -20));
    EXPECT_EQ(tris[4 * 6 + 2].position, Vector2(40, 20));

    // Smaller than its borders: they shrink together and the middle vanishes.
    img->rectTransform()->SetSizeDelta({15, 15});
    img->BuildMesh(tris);
    EXPECT_EQ(tris[2].position, Vector2(0, 0));
    EXPECT_NEAR(Area(tris), 15 * 15, 1e-3f);
}

TEST_F(ImageTest, NativeSizeFollowsPixelsPerUnit) {
    Image* img = MakeImage({10, 10});
    img->SetSprite(MakeSprite({0, 0, 64, 32}, {}, 200.0f));  // twice as dense as the canvas
    EXPECT_EQ(img->nativeSize(), Vector2(32, 16));
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->rect().size(), Vector2(32, 16));
    // Goes through LayoutUtility to show that the native size also reaches layout as the preferred
    // width.
    EXPECT_EQ(LayoutUtility::GetPreferredSize(*img->rectTransform(), 0), 32.0f);

    // Without a sprite the call warns and leaves the rectangle as it was.
    img->SetSprite(AssetRef<Sprite>());
    img->SetNativeSize();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "native size is unknown"));
    EXPECT_EQ(img->rectTransform()->rect().size(), Vector2(32, 16));
}

}  // namespace
}  // namespace engine
