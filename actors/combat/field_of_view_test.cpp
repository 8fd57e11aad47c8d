/*
 * Checks the sensor against real colliders, stepping the physics so that the scan runs as it does
 * in play. Each test builds a sensor with MakeView, places targets round the origin, steps, and
 * then reads the list, the nearest object and the distance. The cases cover the angle limits, the
 * distance reported when nothing qualifies, the query cap, duplicates, a target at the sensor
 * itself and switching off.
 */
#include "actors/combat/field_of_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "actors/combat/testing/combat_fixture.h"
#include "engine/core/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/testing/physics_fixture.h"

namespace {

using combat::testing::kTargetLayer;
using combat::testing::kTargetMask;
using combat::testing::MakeTarget;
using engine::GameObject;
using engine::Vector3;

class FieldOfViewTest : public engine::testing::EngineTest {
protected:
    // The object stays inactive until its fields are set, because Awake reads maxQuerySize to size
    // the query buffer; activating it earlier would fix the buffer at the default size.
    FieldOfView* MakeView(float radius, float viewAngle, float lookAngle = 0.0f, int maxQuerySize = 100) {
        GameObject* go = GameObject::Create("Sensor", nullptr, false);
        auto* fov = go->AddComponent<FieldOfView>();
        fov->radius = radius;
        fov->viewAngle = viewAngle;
        fov->lookAngle = lookAngle;
        fov->maxQuerySize = maxQuerySize;
        fov->layersToConsider = kTargetMask;
        go->SetActive(true);
        return fov;
    }
    // A set drops order and repeats, so this suits comparisons of which objects are seen, not of
    // how often one is listed.
    static std::set<std::string> Names(const FieldOfView& fov) {
        std::set<std::string> out;
        for (const auto& go : fov.ObjectsInFov()) out.insert(go->name());
        return out;
    }
};

TEST_F(FieldOfViewTest, ListsWhatLiesWithinTheAngle) {
    // Targets round the sensor at 3 units, every 45 degrees from +z towards +x.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 45.0f * engine::Mathf::Deg2Rad;
        MakeTarget("t" + std::to_string(i * 45), {3 * std::sin(a), 0, 3 * std::cos(a)}, {.radius = 0.2f});
    }
    // Its near edge is at 7.8, beyond the radius of 5. The next target would be the nearest at 2
    // units if the layer mask let it through, which the distance check of 3 would reveal.
    MakeTarget("far", {0, 0, 8}, {.radius = 0.2f});
    MakeTarget("otherLayer", {0, 0, 2}, {.radius = 0.2f, .layer = 3});
    struct Row {
        const char* what;
        float viewAngle;
        float lookAngle;
        std::set<std::string> expected;
    };
    // Half the angle decides: 100 gives 50 to each side, so 45 is in and 90 is out; 80 gives 40,
    // so 45 is out. Looking 90 to the right moves the centre to t90, with its neighbours 45 away.
    const Row rows[] = {
        {"all round", 360, 0, {"t0", "t45", "t90", "t135", "t180", "t225", "t270", "t315"}},
        {"100 degrees ahead", 100, 0, {"t0", "t45", "t315"}},
        {"100 degrees looking right", 100, 90, {"t45", "t90", "t135"}},
        {"80 degrees ahead", 80, 0, {"t0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FieldOfView* fov = MakeView(5, row.viewAngle, row.lookAngle);
        Step(2);
        EXPECT_EQ(Names(*fov), row.expected);
        ASSERT_NE(fov->NearestObject(), nullptr);
        EXPECT_NEAR(fov->DistanceToNearestObject(), 3.0f, 1e-3f);
        engine::Destroy(fov->gameObject());
    }
}

TEST_F(FieldOfViewTest, NearestAndDistanceWhenNothingOrNothingInsideTheAngle) {
    FieldOfView* fov = MakeView(5, 90);
    Step(2);
    EXPECT_EQ(fov->NearestObject(), nullptr);
    EXPECT_EQ(fov->DistanceToNearestObject(), 0.0f) << "no collider at all";

    MakeTarget("behind", {0, 0, -2});
    Step(2);
    EXPECT_TRUE(fov->ObjectsInFov().empty());
    EXPECT_EQ(fov->NearestObject(), nullptr);
    EXPECT_EQ(fov->DistanceToNearestObject(), 6.0f) << "found but outside the angle: radius + 1";

    GameObject* ahead = MakeTarget("ahead", {0, 0, 4});
    GameObject* nearer = MakeTarget("nearer", {1, 0, 2});
    Step(2);
    // The nearer target lies about 27 degrees off the heading, inside the 45 allowed, at sqrt(1 +
    // 4), about 2.24, against 4 for the one ahead.
    EXPECT_EQ(fov->NearestObject(), nearer);
    EXPECT_NEAR(fov->DistanceToNearestObject(), std::sqrt(5.0f), 1e-3f);
    (void)ahead;
}

TEST_F(FieldOfViewTest, TakesAtMostTheQuerySizeAndListsEveryCollider) {
    for (int i = 0; i < 150; ++i) {
        // Ten columns from x -2 to 2.5 and fifteen rows from z 0 to 4.2 keep all 150 well inside
        // the radius of 20, so only the buffer can limit the count.
        MakeTarget("t" + std::to_string(i), {static_cast<float>(i % 10) * 0.5f - 2, 0, static_cast<float>(i / 10) * 0.3f},
                   {.radius = 0.1f});
    }
    FieldOfView* capped = MakeView(20, 360, 0, 100);
    Step(2);
    EXPECT_EQ(capped->ObjectsInFov().size(), 100u);

    // An object with two colliders is listed twice.
    engine::Destroy(capped->gameObject());
    GameObject* twin = GameObject::Find("t0");
    twin->AddComponent<engine::BoxCollider>();
    FieldOfView* fov = MakeView(20, 360, 0, 200);
    Step(2);
    int seen = 0;
    for (const auto& go : fov->ObjectsInFov()) seen += go.get() == twin ? 1 : 0;
    EXPECT_EQ(seen, 2);
    // 150 sphere colliders plus the added box make 151 entries, and the buffer of 200 has room for
    // them.
    EXPECT_EQ(fov->ObjectsInFov().size(), 151u);
}

TEST_F(FieldOfViewTest, ObjectAtTheSensorsOwnPositionIsInView) {
    // The narrow opening of 10 degrees shows that the target is accepted although it has no
    // direction to measure an angle from.
    FieldOfView* fov = MakeView(5, 10);
    GameObject* here = MakeTarget("here", {0, 0, 0});
    Step(2);
    EXPECT_EQ(fov->NearestObject(), here);
    EXPECT_EQ(fov->DistanceToNearestObject(), 0.0f);
}

TEST_F(FieldOfViewTest, SwitchedOffForgetsAndStopsScanning) {
    FieldOfView* fov = MakeView(5, 360);
    MakeTarget("t", {0, 0, 2});
    Step(2);
    ASSERT_EQ(fov->ObjectsInFov().size(), 1u);
    fov->SetActive(false);
    EXPECT_TRUE(fov->ObjectsInFov().empty());
    EXPECT_EQ(fov->NearestObject(), nullptr);
    Step(3);
    EXPECT_TRUE(fov->ObjectsInFov().empty());
}

}  // namespace
