/*
 * Checks the scene pass by its pixels: each rendering test builds a small scene, captures a frame
 * and compares chosen points with expected colours. World points go through the main camera to
 * find their pixel, so a camera must exist before any lookup. Sample points are picked to separate
 * causes, such as inside a mask against outside it. The bounds test alone needs no window and
 * checks the bend's arithmetic directly.
 */
#include "desktop/scene_renderer.h"

#include <gtest/gtest.h>

#include "desktop/bend.h"
#include "desktop/testing/window_fixture.h"
#include "engine/core/game_object.h"
#include "engine/render/curved_world.h"
#include "engine/render/fog_of_war.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/image.h"
#include "engine/platform/screen.h"
#include "engine/ui/rect_mask.h"

namespace desktop {
namespace {

using testing::ColorNear;
using testing::Over;
using testing::PixelAt;
using testing::ToBytes;

// Far enough from the colours drawn in these tests that a missing shape cannot pass within the
// small tolerances.
const engine::Color kBackground{0.1f, 0.1f, 0.1f, 1.0f};
const engine::Color kRed{0.9f, 0.1f, 0.1f, 1.0f};

// Adds the level camera and the screen lookups the tests share. stats() describes the latest
// Render, so it is read after Capture.
class SceneRenderTest : public testing::WindowTest {
protected:
    // A camera at eye height 5 looking along +Z, level.
    engine::Camera* LevelCamera() { return MakeCamera({0, 5, -10}, {0, 0, 0}, kBackground); }
    // Applies no bend: a caller that wants the drawn place of a curved point must bend it first.
    engine::Vector2 ScreenOf(engine::Vector3 world) const {
        return engine::Vector2(engine::Camera::main()->WorldToScreenPoint(world));
    }
    // Lower edges count as on screen and upper edges do not, matching pixel indices from 0 to size
    // - 1.
    bool OnScreen(engine::Vector2 p) const {
        return p.x >= 0 && p.y >= 0 && p.x < engine::Screen::width() && p.y < engine::Screen::height();
    }
    const SceneRenderer::Stats& stats() { return window().renderer().scene().stats(); }
};

// A point drops by the amount times its squared horizontal distance from the pivot. In the first
// case the top falls by 0.5 * 4 to -1 and the bottom by 0.5 * 17 to -9.5.
TEST(BentBoundsTest, GrowsDownByTheNearestAndFarthestDrop) {
    struct Case {
        engine::Vector3 center, size;
        float amount;
        engine::Vector3 pivot;
        float wantMinY, wantMaxY;
    };
    const Case cases[] = {
        // Box x in [2, 4], z in [-1, 1]: nearest ground point 2 away, farthest corner sqrt(17).
        {{3, 0, 0}, {2, 2, 2}, 0.5f, {0, 0, 0}, -1.0f - 0.5f * 17.0f, 1.0f - 0.5f * 4.0f},
        // Around the pivot: the top stays, the bottom drops by the corner's distance.
        {{0, 0, 0}, {2, 2, 2}, 1.0f, {0, 0, 0}, -1.0f - 2.0f, 1.0f},
        // A pivot elsewhere: only the horizontal distance counts, not the height.
        {{0, 10, 0}, {2, 2, 2}, 1.0f, {0, -50, 5}, 9.0f - 1.0f * (1 + 36), 11.0f - 1.0f * 16},
        // A negative bend lifts.
        {{3, 0, 0}, {2, 2, 2}, -0.5f, {0, 0, 0}, -1.0f + 0.5f * 4.0f, 1.0f + 0.5f * 17.0f},
        {{3, 0, 0}, {2, 2, 2}, 0.0f, {0, 0, 0}, -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const engine::Bounds b = BentBounds(engine::Bounds(c.center, c.size), {c.amount, c.pivot});
        EXPECT_FLOAT_EQ(b.min().y, c.wantMinY) << c.center.x << " " << c.amount;
        EXPECT_FLOAT_EQ(b.max().y, c.wantMaxY) << c.center.x << " " << c.amount;
        // The bend moves points only in height, so the sides of the box must stay put.
        EXPECT_FLOAT_EQ(b.min().x, c.center.x - c.size.x / 2);
        EXPECT_FLOAT_EQ(b.max().z, c.center.z + c.size.z / 2);
        // Every bent corner lies inside.
        const engine::Bounds plain(c.center, c.size);
        // The three bits of i choose the corner: i = 5 takes the largest x, the smallest y and the
        // largest z.
        for (int i = 0; i < 8; ++i) {
            const engine::Vector3 mn = plain.min(), mx = plain.max();
            const engine::Vector3 corner((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
            const engine::Vector3 bent = BendParameters{c.amount, c.pivot}.Apply(corner);
            EXPECT_GE(bent.y, b.min().y - 1e-4f);
            EXPECT_LE(bent.y, b.max().y + 1e-4f);
        }
    }
}

// The shader bends as CurvedWorld::Bend says, and culling keeps what the bend brings into view.
TEST_F(SceneRenderTest, MeshesAreDrawnWhereTheBendPutsThemAndCulledOnlyWhenOutOfSight) {
    struct Case {
        const char* name;
        engine::Vector3 position;
        float curvature;
        bool drawn;
    };
    // The second and third cases share a position, so only the curvature can explain why one is
    // culled and the other drawn.
    const Case cases[] = {
        {"ahead, bent down a little", {0, 5, 30}, 5.0f, true},
        {"above the view, unbent", {0, 40, 40}, 0.0f, false},
        {"above the view, bent into it", {0, 40, 40}, 20.0f, true},
        {"behind the camera", {0, 5, -30}, 0.0f, false},
    };
    LevelCamera();
    for (const Case& c : cases) {
        engine::MeshRenderer* box = MakeMesh("Box", engine::PrimitiveMesh::Box, c.position, {2, 2, 2}, kRed);
        // The curvature belongs to the world and not to the box, so each case sets its own, zero
        // included.
        engine::CurvedWorld::SetCurvature(c.curvature);
        const PixelImage img = Capture();
        // One box exists at a time, so the two counters must read 1 and 0, or the reverse.
        EXPECT_EQ(stats().meshesDrawn, c.drawn ? 1 : 0) << c.name;
        EXPECT_EQ(stats().meshesCulled, c.drawn ? 0 : 1) << c.name;
        const engine::Vector2 bent = ScreenOf(engine::CurvedWorld::Bend(c.position));
        const engine::Vector2 plain = ScreenOf(c.position);
        if (c.drawn) {
            // A point off the screen has no pixel to read, so the test stops here before sampling.
            ASSERT_TRUE(OnScreen(bent)) << c.name;
            EXPECT_TRUE(ColorNear(PixelAt(img, bent), ToBytes(kRed), 2)) << c.name;
            // Within 20 pixels the box may cover both places, and the background check would fail
            // although the bend is right.
            if (OnScreen(plain) && (plain - bent).magnitude() > 20.0f) {
                EXPECT_TRUE(ColorNear(PixelAt(img, plain), ToBytes(kBackground), 2)) << c.name << ": not bent";
            }
        }
        // The expected counts need this box gone before the next case adds its own.
        engine::Destroy(box->gameObject());
        Step();
    }
}

// The expected shade is the ambient plus the sun times the cosine of its angle to the ground's
// normal: 0.45 + 0.6 * 0.848 is about 0.959, which turns the grey of 0.5 into about 0.479.
TEST_F(SceneRenderTest, LitSurfacesTakeTheAmbientAndTheSunByTheirFacing) {
    MakeCamera({0, 20, 0}, {90, 0, 0}, kBackground);  // looking straight down
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    MakeMesh("Ground", engine::PrimitiveMesh::Plane, {0, 0, 0}, {3, 1, 3}, grey, "Lit");
    const Lighting& light = window().renderer().scene().lighting;
    const float facing = engine::Vector3::Dot(engine::Vector3::up(), light.towardsLight.normalized());
    const float shade = light.ambient.r + light.color.r * facing;
    const engine::Color32 want = ToBytes({0.5f * shade, 0.5f * shade, 0.5f * shade, 1});
    const PixelImage img = Capture();
    EXPECT_TRUE(ColorNear(PixelAt(img, ScreenOf({0, 0, 0})), want, 2));
    // The plane reaches 15 units each way, so this point is still on it; a flat surface under a
    // distant sun has one shade throughout.
    EXPECT_TRUE(ColorNear(PixelAt(img, ScreenOf({8, 0, -8})), want, 2));
}

// Captures three times with the same volume, so a texture kept from an earlier frame would show up
// as a stale colour.
TEST_F(SceneRenderTest, FogCoversTheGroundUntilClearedAndFollowsEveryClearing) {
    MakeCamera({0, 20, 0}, {90, 0, 0}, kBackground);
    const engine::Color green{0.2f, 0.7f, 0.3f, 1.0f};
    MakeMesh("Ground", engine::PrimitiveMesh::Plane, {0, 0, 0}, {2, 1, 2}, green);
    engine::GameObject* go = engine::GameObject::Create("Fog");
    // Slightly above the ground, so the fog passes the depth test against it.
    go->transform()->SetPosition({0, 0.05f, 0});
    auto* fog = go->AddComponent<engine::FogOfWarVolume>();
    fog->area = engine::Rect(-10, -10, 20, 20);
    fog->resolution = {20, 20};
    fog->ResetFog();
    fog->ClearCircle({0, 0, 0}, 3.0f);

    const engine::Color fogColor = window().renderer().scene().fogColor;
    // The fog's alpha of 0.94 lets 6 % of the ground through: red is 0.11 * 0.94 + 0.2 * 0.06,
    // about 0.115.
    const engine::Color32 fogged = Over(fogColor, fogColor.a, ToBytes(green));
    // About 9.2 units from the centre, well outside the first clearing of radius 3 but still over
    // the ground, which reaches 10.
    const engine::Vector3 corner{6.5f, 0, 6.5f};
    PixelImage img = Capture();
    EXPECT_TRUE(ColorNear(PixelAt(img, ScreenOf({0.5f, 0, 0.5f})), ToBytes(green), 2)) << "cleared";
    EXPECT_TRUE(ColorNear(PixelAt(img, ScreenOf(corner)), fogged, 3)) << "still fogged";

    fog->ClearCircle(corner, 2.0f);
    img = Capture();
    EXPECT_TRUE(ColorNear(PixelAt(img, ScreenOf(corner)), ToBytes(green), 2)) << "the new clearing shows";
    fog->ResetFog();
    img = Capture();
    EXPECT_TRUE(ColorNear(PixelAt(img, ScreenOf({0.5f, 0, 0.5f})), fogged, 3)) << "fogged again";
}

TEST_F(SceneRenderTest, LinesTrailsAndParticlesDrawInTheirColours) {
    // Looking along +Z from the origin, so the shapes at z = 10 face the camera and stay apart by
    // height.
    MakeCamera({0, 0, 0}, {0, 0, 0}, kBackground);
    const engine::Color yellow{1, 0.85f, 0.1f, 1}, cyan{0.1f, 0.9f, 0.9f, 1}, magenta{0.9f, 0.1f, 0.8f, 1};

    auto* line = engine::GameObject::Create("Line")->AddComponent<engine::LineRenderer>();
    line->SetPositions({{-3, 2, 10}, {3, 2, 10}});
    line->startWidth = line->endWidth = 0.5f;
    line->startColor = line->endColor = yellow;

    engine::GameObject* mover = engine::GameObject::Create("Mover");
    mover->transform()->SetPosition({-3, -2, 10});
    auto* trail = mover->AddComponent<engine::TrailRenderer>();
    trail->time = 1.0f;
    trail->startWidth = trail->endWidth = 0.5f;
    trail->startColor = trail->endColor = cyan;
    // Moves from x = -3 to x = 3 in steps of 0.2, leaving a trail across the point sampled at x =
    // 0.
    for (int i = 0; i <= 30; ++i) {
        mover->transform()->SetPosition({-3.0f + 0.2f * static_cast<float>(i), -2, 10});
        Step();
    }

    // Created inactive so that every setting is in place before the system first runs.
    engine::GameObject* spark = engine::GameObject::Create("Spark", nullptr, false);
    spark->transform()->SetPosition({0, 0, 10});
    auto* ps = spark->AddComponent<engine::ParticleSystem>();
    ps->shape = engine::ParticleShape::Point;
    // Without speed the particle stays at the centre, where the pixel is read.
    ps->startSpeed = 0;
    ps->startSize = 2;
    ps->startLifetime = 10;
    ps->startColor = magenta;
    ps->fadeOut = false;
    ps->emissionRate = 0;
    ps->bursts = {{0.0f, 1, 1, 0.01f}};
    ps->simulationSpace = engine::ParticleSimulationSpace::World;
    spark->SetActive(true);
    Step();
    // The pixel checks below count on exactly one particle, so a wrong count ends the test here.
    ASSERT_EQ(ps->particleCount(), 1);

    PixelImage img = Capture();
    EXPECT_TRUE(ColorNear(PixelAt(img, ScreenOf({0, 2, 10})), ToBytes(yellow), 2)) << "line";
    // The line is 0.5 wide and ends at y = 2.25, so 2.6 lies clear of it.
    EXPECT_TRUE(ColorNear(PixelAt(img, ScreenOf({0, 2.6f, 10})), ToBytes(kBackground), 2)) << "beside the line";
    EXPECT_TRUE(ColorNear(PixelAt(img, ScreenOf({0, -2, 10})), ToBytes(cyan), 2)) << "trail";
    EXPECT_TRUE(ColorNear(PixelAt(img, ScreenOf({0, 0, 10})), ToBytes(magenta), 2)) << "particle centre";
    // Particles are round: the corner of the quad shows what is behind.
    EXPECT_TRUE(ColorNear(PixelAt(img, ScreenOf({0.9f, 0.9f, 10})), ToBytes(kBackground), 2)) << "particle corner";

    // The trail's points fade out once the mover rests.
    RunSeconds(1.5f);
    // The 1.5 s of rest outlast the trail's time of 1 s. The point at x = -1 was on the path, far
    // from where the mover stopped at x = 3.
    img = Capture();
    EXPECT_TRUE(ColorNear(PixelAt(img, ScreenOf({-1, -2, 10})), ToBytes(kBackground), 2)) << "trail gone";
}

// Mask and image overlap only in part, so each sample tells which of the two bounds the drawing.
TEST_F(SceneRenderTest, WorldSpaceCanvasesDrawInTheSceneClippedByTheirMasks) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, kBackground);
    const engine::Color green{0.2f, 0.8f, 0.3f, 1};
    // 200 x 100 canvas units, a hundredth of a world unit each: 2 x 1 in the world, 10 ahead.
    engine::Canvas* canvas = engine::testing::UiBuilder::MakeWorldCanvas("Sign", {0, 0, 10}, {200, 100}, 0.01f);
    // 100 units at 0.01 each: the mask reaches 0.5 world units from the centre both ways.
    engine::RectTransform* mask = engine::testing::UiBuilder::MakeRect(canvas->transform(), "Mask", {0, 0}, {100, 100});
    mask->gameObject()->AddComponent<engine::RectMask>();
    // 400 x 50 units reach 2 world units sideways and 0.25 up, so the mask cuts the sides and the
    // image's own edge ends it above.
    engine::Image* wide = engine::testing::UiBuilder::MakeImage(mask, "Wide", {0, 0}, {400, 50});
    wide->SetColor(green);
    Step();

    const PixelImage img = Capture();
    EXPECT_TRUE(ColorNear(PixelAt(img, ScreenOf({0, 0, 10})), ToBytes(green), 2)) << "inside the mask";
    EXPECT_TRUE(ColorNear(PixelAt(img, ScreenOf({0.4f, 0, 10})), ToBytes(green), 2)) << "inside the mask";
    // 0.8 is inside the image but beyond the mask's 0.5, so only the mask can remove it.
    EXPECT_TRUE(ColorNear(PixelAt(img, ScreenOf({0.8f, 0, 10})), ToBytes(kBackground), 2)) << "masked away";
    // 0.4 is inside the mask but above the image's 0.25, so the mask itself must paint nothing.
    EXPECT_TRUE(ColorNear(PixelAt(img, ScreenOf({0, 0.4f, 10})), ToBytes(kBackground), 2)) << "above the image";
}

}  // namespace
}  // namespace desktop
