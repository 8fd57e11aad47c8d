/*
 * Checks the fog grid on a 10 by 10 area, where a cell's centre sits at its index plus one half,
 * which makes expected cells easy to work out by hand. Tests clear circles, then compare the set
 * of clear cells, the returned count and the revision. Later tests change area and resolution on
 * the live component and rely on the next query to rebuild the grid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "engine/core/engine.h"
#include "engine/render/fog_of_war.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using testing::EngineTest;
using Cells = std::set<std::pair<int, int>>;

// A 10 x 10 grid of 1-unit cells over x and z from 0 to 10.
class FogGrid : public EngineTest {
protected:
    // The object stays inactive until area and resolution are set, so Awake builds the small grid
    // and not the default one.
    void SetUp() override {
        GameObject* go = GameObject::Create("fog", nullptr, false);
        fog = go->AddComponent<FogOfWarVolume>();
        fog->area = Rect(0, 0, 10, 10);
        fog->resolution = {10, 10};
        go->SetActive(true);
    }
    Cells Clear() const {
        Cells out;
        for (int z = 0; z < fog->height(); ++z)
            for (int x = 0; x < fog->width(); ++x)
                if (fog->CellAlpha(x, z) == 0) out.insert({x, z});
        return out;
    }
    FogOfWarVolume* fog = nullptr;
};

TEST_F(FogGrid, StartsFullyFogged) {
    EXPECT_EQ(fog->width(), 10);
    EXPECT_EQ(fog->height(), 10);
    ASSERT_EQ(fog->cells().size(), 100u);
    for (uint8_t a : fog->cells()) EXPECT_EQ(a, 255);
}

TEST_F(FogGrid, ACircleClearsTheCellsWhoseCentresItCovers) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vector3 at;
        float radius;
        Cells expected;
    };
    // A centre exactly on the rim counts, so 0.5 from a border reaches both neighbours. From a
    // corner the centres are about 0.707 away, so 0.71 takes all four and 0.70 none. From x = -0.5
    // the centre of cell 0 is 1 away, but its neighbours along Z are about 1.41 away, so a radius
    // of 1.2 clears one cell.
    const std::vector<Case> cases = {
        {"on a cell centre, half a cell", {0.5f, 0, 0.5f}, 0.5f, {{0, 0}}},
        {"on a border between two cells reaches both centres", {1.0f, 0, 0.5f}, 0.5f, {{0, 0}, {1, 0}}},
        {"on a border, short of both centres", {1.0f, 0, 0.5f}, 0.49f, {}},
        {"on a corner of four cells", {1.0f, 0, 1.0f}, 0.71f, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"on a corner, short of the centres", {1.0f, 0, 1.0f}, 0.70f, {}},
        {"height does not matter", {4.5f, 30.0f, 4.5f}, 1.0f, {{4, 4}, {3, 4}, {5, 4}, {4, 3}, {4, 5}}},
        {"on the far edge of the area", {10.0f, 0, 5.5f}, 0.6f, {{9, 5}}},
        {"partly outside the area", {-0.5f, 0, 5.5f}, 1.2f, {{0, 5}}},
        {"wholly outside the area", {-5.0f, 0, -5.0f}, 2.0f, {}},
        {"zero radius", {4.5f, 0, 4.5f}, 0.0f, {}},
        {"negative radius", {4.5f, 0, 4.5f}, -3.0f, {}},
        {"not a number", {nan, 0, 4.5f}, 3.0f, {}},
        {"an endless radius is refused", {4.5f, 0, 4.5f}, inf, {}},
    };
    for (const Case& c : cases) {
        // Without fresh fog, cells cleared by an earlier case would be missing from the count and
        // show up in the set.
        fog->ResetFog();
        const int cleared = fog->ClearCircle(c.at, c.radius);
        EXPECT_EQ(Clear(), c.expected) << c.name;
        EXPECT_EQ(cleared, static_cast<int>(c.expected.size())) << c.name;
    }
}

TEST_F(FogGrid, AHugeCircleFromFarAwayClearsEverythingSafely) {
    // The grid is about 1.4e30 from the centre, well within the radius. Cell indices this large do
    // not fit an int and the squares do not fit a float, so both the clamping and the double
    // arithmetic are put to use.
    EXPECT_EQ(fog->ClearCircle({-1e30f, 0, 1e30f}, 1e31f), 100);
    EXPECT_EQ(Clear().size(), 100u);
}

TEST_F(FogGrid, OverlappingCirclesClearTheirUnionAndCountOnlyNewCells) {
    // Radius 1 from a cell's centre takes that cell and its four side neighbours; the diagonal
    // ones are about 1.41 away.
    EXPECT_EQ(fog->ClearCircle({2.5f, 0, 2.5f}, 1.0f), 5);
    const uint64_t afterFirst = fog->revision();
    // The second circle covers (3, 2), (2, 2), (4, 2), (3, 1) and (3, 3), of which the first two
    // were cleared before.
    EXPECT_EQ(fog->ClearCircle({3.5f, 0, 2.5f}, 1.0f), 3) << "two of its five cells were already clear";
    EXPECT_EQ(Clear(), Cells({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {2, 1}, {2, 3}, {3, 1}, {3, 3}}));
    EXPECT_GT(fog->revision(), afterFirst);

    const uint64_t before = fog->revision();
    EXPECT_EQ(fog->ClearCircle({2.5f, 0, 2.5f}, 1.0f), 0);
    EXPECT_EQ(fog->revision(), before) << "nothing changed, nothing to upload";
}

TEST_F(FogGrid, ResetCoversEverythingAgain) {
    fog->ClearCircle({5, 0, 5}, 3.0f);
    ASSERT_FALSE(Clear().empty());
    const uint64_t before = fog->revision();
    fog->ResetFog();
    EXPECT_TRUE(Clear().empty());
    for (uint8_t a : fog->cells()) EXPECT_EQ(a, 255);
    EXPECT_GT(fog->revision(), before);
}

TEST_F(FogGrid, WorldPositionsMapOntoCellsWithTheFarEdgesOutside) {
    fog->ClearCircle({7.5f, 0, 2.5f}, 0.1f);
    // 7.9 floors to 7, and a z of exactly 2 belongs to the cell that starts there.
    EXPECT_EQ(fog->CellAt({7.9f, 5, 2.0f}), (Vector2Int{7, 2}));
    EXPECT_EQ(fog->AlphaAt({7.9f, 5, 2.0f}), 0);
    EXPECT_EQ(fog->AlphaAt({6.9f, 0, 2.0f}), 255);
    EXPECT_EQ(fog->CellAt({0, 0, 0}), (Vector2Int{0, 0}));
    EXPECT_FALSE(fog->CellAt({10, 0, 5}).has_value());
    // Truncating -0.01 would give cell 0; flooring gives -1, which is outside.
    EXPECT_FALSE(fog->CellAt({5, 0, -0.01f}).has_value());
    EXPECT_EQ(fog->AlphaAt({-3, 0, 5}), 255) << "outside the area is fogged";
    EXPECT_EQ(fog->CellAlpha(10, 0), 255);
    EXPECT_EQ(fog->CellCenter(7, 2), Vector3(7.5f, 0, 2.5f));
}

TEST_F(FogGrid, CellsThatAreNotSquareFollowTheArea) {
    fog->area = Rect(-20, 10, 40, 10);  // x from -20 to 20, z from 10 to 20
    fog->resolution = {4, 2};            // cells 10 wide, 5 deep
    fog->ResetFog();
    // Cell (0, 0) runs from -20 to -10 in x and 10 to 15 in z, so this position is its exact
    // centre.
    EXPECT_EQ(fog->ClearCircle({-15, 0, 12.5f}, 1.0f), 1);
    EXPECT_EQ(Clear(), Cells({{0, 0}}));
    // (19 + 20) / 10 = 3.9 gives column 3, and (19 - 10) / 5 = 1.8 gives row 1.
    EXPECT_EQ(fog->CellAt({19, 0, 19}), (Vector2Int{3, 1}));
}

TEST_F(FogGrid, ASettingChangeRebuildsTheGridFogged) {
    fog->ClearCircle({5, 0, 5}, 2.0f);
    fog->resolution = {20, 20};
    // No reset is called: this query notices the new resolution and rebuilds the grid.
    EXPECT_EQ(fog->width(), 20);
    EXPECT_TRUE(Clear().empty());
    EXPECT_EQ(fog->ClearCircle({0.25f, 0, 0.25f}, 0.1f), 1) << "cells are half a unit now";
}

TEST_F(FogGrid, BadSettingsAreReportedAndHeld) {
    fog->resolution = {0, 100000};
    // The fields take any value as assigned; the clamping and its warning happen in this first
    // query.
    EXPECT_EQ(fog->width(), 1);
    EXPECT_EQ(fog->height(), FogOfWarVolume::kMaxResolution);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "resolution 0 x 100000 held to 1 x 4096"));

    fog->area = Rect(0, 0, 0, 10);
    EXPECT_EQ(fog->ClearCircle({0, 0, 5}, 100.0f), 0);
    EXPECT_EQ(fog->AlphaAt({0, 0, 5}), 255);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "area 0 x 10 has no size"));
    // The clear and the lookup above both met the bad area, yet only the first of them logged.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    fog->ClearCircle({0, 0, 5}, 100.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "reported once";
}

}  // namespace
}  // namespace engine
