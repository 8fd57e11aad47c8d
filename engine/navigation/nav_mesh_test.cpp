/*
 * Checks what a built nav mesh contains by sampling points near its expected edges, and which
 * surface's mesh answers those samples. Planets put together by hand are created inactive, given
 * their sources and then activated, because enabling the surface is what builds the mesh from what
 * is under it. Expected edges come from each shape's half size plus the agent radius of 0.5. Other
 * tests cover builds that fail, switching between surfaces and rebuilding in place.
 */
#include "engine/navigation/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh_ground.h"
#include "engine/navigation/nav_mesh_static_obstacle.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/nav_planet.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::MakeNavPlanet;
using testing::NavBox;

// Distance on the ground plane alone, so that a height error is reported by its own check.
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavMeshTest : public EngineTest {};

// A planet of radius 20 with a 4 x 4 rock at (10, 0, 0): with the agent radius the mesh keeps 2.5
// from the rock's centre line on each side.
TEST_F(NavMeshTest, SamplePositionFindsTheNearestWalkablePointWithinReach) {
    MakeNavPlanet(20.0f, {{{10.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 4.0f}}});
    struct Case {
        const char* name;
        Vector3 point;
        float maxDistance;
        bool found;
        std::function<void(Vector3)> check;  // on the hit, when found
    };
    // The rock's margin begins at x = 10 - 2.5 = 7.5. From 7.7 a reach of 0.1 gets only to 7.6 and
    // finds nothing, while 7.3 is already on the mesh. From the rock's centre the nearest mesh is
    // 2.5 away, so a reach of 1 fails and 3 succeeds.
    const std::vector<Case> cases = {
        {"on the mesh", {3.0f, 0.0f, -4.0f}, 0.2f, true,
         [](Vector3 p) { EXPECT_LT(Vector3::Distance(p, {3.0f, 0.0f, -4.0f}), 0.02f); }},
        {"above the ground within reach", {-6.0f, 1.2f, 2.0f}, 1.5f, true,
         [](Vector3 p) {
             // The point is 1.2 up with a reach of 1.5, so the hit should be straight below it.
             EXPECT_LT(Flat(p, {-6.0f, 0.0f, 2.0f}), 0.02f);
             EXPECT_NEAR(p.y, 0.0f, 0.02f);  // the mesh lies on the ground, not a voxel above it
         }},
        {"above the ground out of reach", {-6.0f, 2.0f, 2.0f}, 1.5f, false, nullptr},
        {"just past the planet's edge", {21.0f, 0.0f, 0.0f}, 2.5f, true,
         [](Vector3 p) {
             // The ground ends at x = 20, and a reach of 2.5 from x = 21 gets no further in than
             // 18.5.
             EXPECT_LT(p.x, 20.0f);
             EXPECT_GT(p.x, 18.5f);
         }},
        {"far past the edge", {30.0f, 0.0f, 0.0f}, 5.0f, false, nullptr},
        {"inside the rock, short reach", {10.0f, 0.0f, 0.0f}, 1.0f, false, nullptr},
        {"inside the rock, long reach", {10.0f, 0.0f, 0.0f}, 3.0f, true,
         [](Vector3 p) {
             // Clear of the rock along either axis is enough; 2.4 is the 2.5 margin less 0.1 of
             // slack.
             const bool outside = std::fabs(p.x - 10.0f) >= 2.4f || std::fabs(p.z) >= 2.4f;
             EXPECT_TRUE(outside) << p.x << ", " << p.z;
         }},
        {"beside the rock, in its margin", {7.7f, 0.0f, 0.0f}, 0.1f, false, nullptr},
        {"beside the rock, clear of its margin", {7.3f, 0.0f, 0.0f}, 0.1f, true, nullptr},
        {"a negative reach", {0.0f, 0.0f, 0.0f}, -1.0f, false, nullptr},
        {"a point that is not a number", {NAN, 0.0f, 0.0f}, 1.0f, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Vector3> hit = NavMesh::SamplePosition(c.point, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.found);
        // A miss that was expected has no point to check further.
        if (!hit) continue;
        // The reach limits the full distance, height included; the small extra absorbs rounding.
        EXPECT_LE(Vector3::Distance(*hit, c.point), c.maxDistance + 1e-3f);
        // What comes back is itself on the mesh.
        const std::optional<Vector3> again = NavMesh::SamplePosition(*hit, 0.01f);
        // Sampling the hit again with a tiny reach would fail if the first answer lay beside the
        // mesh or above it.
        ASSERT_TRUE(again.has_value());
        EXPECT_LT(Vector3::Distance(*again, *hit), 0.01f);
        if (c.check) c.check(*hit);
    }
}

TEST_F(NavMeshTest, SamplePositionFindsNothingWithoutAnActiveMesh) {
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 5.0f).has_value());
    NavMeshSurface* planet = MakeNavPlanet(10.0f);
    // No step is needed first: the mesh is in use as soon as the planet is enabled.
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 1.0f).has_value());
    Destroy(planet->gameObject());
    // The mesh must be out of use straight after Destroy, and still be so once a frame has run.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 5.0f).has_value());
    Step();
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 5.0f).has_value());
}

TEST_F(NavMeshTest, AStaticBoxIsCutAlongItsTurnedSides) {
    // An 8 x 1 wall turned a quarter about the vertical lies along z.
    MakeNavPlanet(20.0f, {{{0.0f, 0.0f, -10.0f}, {8.0f, 2.0f, 1.0f}, 90.0f}});
    // Turned, the wall's hole spans z from -14.5 to -5.5 and x from -1 to 1. Had the turn been
    // ignored, these two points would be free and the two at x = 3 and x = -3 blocked.
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, -13.0f}, 0.3f).has_value());
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, -7.0f}, 0.3f).has_value());
    EXPECT_TRUE(NavMesh::SamplePosition({3.0f, 0.0f, -10.0f}, 0.3f).has_value());
    EXPECT_TRUE(NavMesh::SamplePosition({-3.0f, 0.0f, -10.0f}, 0.3f).has_value());
}

TEST_F(NavMeshTest, AnObstacleFloatingAboveHeadHeightLeavesTheGroundWalkable) {
    // Created inactive so that the surface does not build before its ground and obstacles exist.
    GameObject* planet = GameObject::Create("planet", nullptr, false);
    planet->AddComponent<NavMeshSurface>();
    planet->AddComponent<NavMeshGround>()->size = {20.0f, 20.0f};
    GameObject* low = GameObject::Create("low", planet->transform());
    low->transform()->SetPosition({-4.0f, 1.5f, 0.0f});  // spans 1 to 2: an agent 2 tall hits it
    low->AddComponent<NavMeshStaticObstacle>();
    GameObject* high = GameObject::Create("high", planet->transform());
    high->transform()->SetPosition({4.0f, 3.0f, 0.0f});  // spans 2.5 to 3.5: agents walk under it
    high->AddComponent<NavMeshStaticObstacle>();
    // Activating the planet enables the surface, which builds from everything added above.
    planet->SetActive(true);
    EXPECT_FALSE(NavMesh::SamplePosition({-4.0f, 0.0f, 0.0f}, 0.3f).has_value());
    // The gap under the high box is 2.5, more than the agent height of 2; under the low one it is
    // only 1.
    EXPECT_TRUE(NavMesh::SamplePosition({4.0f, 0.0f, 0.0f}, 0.3f).has_value());
}

TEST_F(NavMeshTest, GroundsFollowTheirObjectAndOnlyEnabledSourcesCount) {
    GameObject* planet = GameObject::Create("planet", nullptr, false);
    planet->AddComponent<NavMeshSurface>();
    // A 10 x 4 strip turned to run along z, moved to x = 30.
    GameObject* strip = GameObject::Create("strip", planet->transform());
    strip->transform()->SetPosition({30.0f, 2.0f, 0.0f});
    strip->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
    // After the quarter turn the strip covers x from 28 to 32 and z from -5 to 5.
    strip->AddComponent<NavMeshGround>()->size = {10.0f, 4.0f};
    // A disc scaled to twice its radius, upside down: still walked from above.
    GameObject* disc = GameObject::Create("disc", planet->transform());
    disc->transform()->SetPosition({-30.0f, 0.0f, 0.0f});
    disc->transform()->SetLocalScale({2.0f, -1.0f, 2.0f});
    auto* d = disc->AddComponent<NavMeshGround>();
    d->shape = NavMeshGroundShape::Disc;
    d->radius = 3.0f;
    // Switched off: adds nothing.
    GameObject* off = GameObject::Create("off", planet->transform());
    off->transform()->SetPosition({0.0f, 0.0f, 30.0f});
    off->AddComponent<NavMeshGround>()->SetEnabled(false);
    planet->SetActive(true);

    // Only the turned strip reaches z = 3.5; unturned it would end at z = 2.
    const std::optional<Vector3> onStrip = NavMesh::SamplePosition({30.0f, 2.0f, 3.5f}, 0.3f);
    ASSERT_TRUE(onStrip.has_value());
    // The mesh has to lie at the strip's own height, not at that of the planet's origin.
    EXPECT_NEAR(onStrip->y, 2.0f, 0.02f);
    // An unturned strip would run to x = 35 and cover this point.
    EXPECT_FALSE(NavMesh::SamplePosition({33.5f, 2.0f, 0.0f}, 0.3f).has_value());
    // Radius 3 doubled puts the disc's rim at x = -24. Unscaled it would end at -27, and this
    // point would be out of reach.
    EXPECT_TRUE(NavMesh::SamplePosition({-25.0f, 0.0f, 0.0f}, 0.3f).has_value());
    // A reach of 3 from x = -20 stops at -23, short of the rim, so the disc is not larger than its
    // scale makes it.
    EXPECT_FALSE(NavMesh::SamplePosition({-20.0f, 0.0f, 0.0f}, 3.0f).has_value());
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, 30.0f}, 1.0f).has_value());
}

TEST_F(NavMeshTest, BadInputBuildsNothingAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(GameObject*, NavMeshSurface*)> setup;
        const char* expected;  // part of the logged error
    };
    auto floor = [](GameObject* planet) { planet->AddComponent<NavMeshGround>()->size = {10.0f, 10.0f}; };
    // Each setup breaks one thing and leaves the rest at its default. With cellHeight 0.1 an
    // agentHeight of 0.2 is only two voxels, a tileSize of 300 exceeds the 255 a byte holds, and a
    // tilt of 60 degrees is past the 45 degree slope limit.
    const std::vector<Case> cases = {
        {"no sources", [](GameObject*, NavMeshSurface*) {}, "nothing walkable"},
        {"zero cell size",
         [&](GameObject* p, NavMeshSurface* s) {
             floor(p);
             s->settings.cellSize = 0.0f;
         },
         "cellSize"},
        {"agent lower than three voxels",
         [&](GameObject* p, NavMeshSurface* s) {
             floor(p);
             s->settings.agentHeight = 0.2f;
         },
         "agentHeight"},
        {"tile too large for a byte",
         [&](GameObject* p, NavMeshSurface* s) {
             floor(p);
             s->settings.tileSize = 300;
         },
         "tileSize"},
        {"a ground too steep to walk",
         [](GameObject* p, NavMeshSurface*) {
             p->transform()->SetEulerAngles({60.0f, 0.0f, 0.0f});
             p->AddComponent<NavMeshGround>()->size = {10.0f, 10.0f};
         },
         "no walkable surface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the errors of earlier cases, which could otherwise satisfy the checks below.
        log.Clear();
        GameObject* planet = GameObject::Create("planet", nullptr, false);
        auto* surface = planet->AddComponent<NavMeshSurface>();
        // Runs before activation, as the settings and sources are read when the surface is
        // enabled.
        c.setup(planet, surface);
        planet->SetActive(true);
        EXPECT_EQ(surface->navMesh(), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.expected)) << (log.Messages().empty() ? "" : log.Messages().back());
        // The message names the object, so the failing surface can be found in a scene that holds
        // several.
        EXPECT_TRUE(log.Contains(LogLevel::Error, "NavMeshSurface on planet"));
        EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 20.0f).has_value());
        // Removed so that the next case starts without this surface.
        Destroy(planet);
    }
}

TEST_F(NavMeshTest, TheLastEnabledSurfaceIsTheActiveMesh) {
    NavMeshSurface* first = MakeNavPlanet(5.0f);
    GameObject* second = GameObject::Create("second", nullptr, false);
    second->AddComponent<NavMeshSurface>();
    second->transform()->SetPosition({100.0f, 0.0f, 0.0f});
    second->AddComponent<NavMeshGround>()->size = {6.0f, 6.0f};
    second->SetActive(true);
    // The first surface is still enabled and covers the origin, but its mesh no longer answers
    // samples.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 0.5f).has_value());
    EXPECT_TRUE(NavMesh::SamplePosition({100, 0, 0}, 0.5f).has_value());

    second->SetActive(false);
    // Disabling the newest surface hands the role back to the one enabled before it, with its mesh
    // intact.
    EXPECT_EQ(NavMesh::Active(), first->navMesh());
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 0.5f).has_value());

    second->SetActive(true);  // built again on the way in
    EXPECT_TRUE(NavMesh::SamplePosition({100, 0, 0}, 0.5f).has_value());

    // A surface that builds nothing takes nothing away.
    NavMeshAgent* agent = testing::MakeNavAgent({100.0f, 0.0f, 1.0f});
    ASSERT_TRUE(agent->isOnNavMesh());
    GameObject* empty = GameObject::Create("empty", nullptr, false);
    empty->AddComponent<NavMeshSurface>();
    // The build fails for want of sources, but OnEnable still adds the surface, now the latest and
    // without a mesh. The second planet's mesh must stay active and keep its agent.
    empty->SetActive(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NavMeshSurface on empty"));
    EXPECT_TRUE(NavMesh::SamplePosition({100, 0, 0}, 0.5f).has_value());
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavMeshTest, RebuildingPicksUpNewSourcesAndAFailedRebuildKeepsTheOldMesh) {
    NavMeshSurface* planet = MakeNavPlanet(10.0f);
    GameObject* rock = GameObject::Create("rock", planet->transform());
    rock->AddComponent<NavMeshStaticObstacle>()->size = {3.0f, 2.0f, 3.0f};
    // Adding a source does not change a mesh that is already built; the rock counts only from the
    // next build on.
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 0.3f).has_value());
    ASSERT_TRUE(planet->BuildNavMesh());
    // The rock sits at the centre, where its hole reaches 1.5 + 0.5 = 2 each way.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 0.3f).has_value());

    // A cell size that is not above 0 makes the build fail before the mesh is replaced.
    planet->settings.cellSize = -1.0f;
    EXPECT_FALSE(planet->BuildNavMesh());
    EXPECT_NE(planet->navMesh(), nullptr);
    // This point is outside the rock's hole, so finding it shows that the kept mesh is still the
    // active one.
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 0}, 0.3f).has_value());
}

}  // namespace
}  // namespace engine
