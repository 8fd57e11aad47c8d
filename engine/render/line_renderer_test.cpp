/*
 * Checks line and trail renderers. Line points are set directly and read back at once, while trail
 * points appear and expire only as frames are stepped, so the trail tests work through Move, which
 * shifts the object and then steps.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/line_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using testing::EngineTest;

class Lines : public EngineTest {};

TEST_F(Lines, ABeamOfTwoPointsInTheWorldOrInTheObjectsSpace) {
    auto* beam = GameObject::Create("laser")->AddComponent<LineRenderer>();
    beam->SetPositionCount(2);
    beam->SetPosition(0, {0, 1, 0});
    beam->SetPosition(1, {0, 1, 8});
    // Moved after the points were set, so the same stored points can be read in both modes:
    // untouched as world points, shifted by 100 along X as local ones.
    beam->transform()->SetPosition({100, 0, 0});
    EXPECT_EQ(beam->WorldPositions(), std::vector<Vector3>({{0, 1, 0}, {0, 1, 8}})) << "world points ignore the object";
    beam->useWorldSpace = false;
    EXPECT_EQ(beam->WorldPositions(), std::vector<Vector3>({{100, 1, 0}, {100, 1, 8}}));

    beam->startWidth = 0.2f;
    beam->endWidth = 0.0f;
    beam->startColor = Color::red();
    beam->endColor = Color::blue();
    EXPECT_FLOAT_EQ(beam->WidthAt(0.5f), 0.1f);
    EXPECT_EQ(beam->ColorAt(1.0f), Color::blue());

    beam->SetPositionCount(3);
    EXPECT_EQ(beam->GetPosition(2), Vector3()) << "new points start at the origin";
    EXPECT_EQ(beam->GetPosition(1), Vector3(0, 1, 8));
}

TEST_F(Lines, PointsOutsideTheListAreRefusedWithAnError) {
    auto* beam = GameObject::Create("laser")->AddComponent<LineRenderer>();
    beam->SetPositionCount(2);
    beam->SetPosition(2, {1, 1, 1});
    beam->SetPosition(-1, {1, 1, 1});
    EXPECT_EQ(beam->GetPosition(5), Vector3());
    // Valid indices are 0 and 1, so the two writes and the read each log one error.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LineRenderer on 'laser': position 2 is outside its 2 points."));
    EXPECT_EQ(beam->positions(), std::vector<Vector3>(2));
    beam->SetPositionCount(-4);
    EXPECT_EQ(beam->positionCount(), 0);
}

class Trails : public EngineTest {
protected:
    void SetUp() override {
        // Inactive until time and spacing are set, so the trail never runs with its default
        // settings.
        GameObject* go = GameObject::Create("slash", nullptr, false);
        trail = go->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.5f;
        go->SetActive(true);
    }
    // Moves the object along X by `step` each frame.
    void Move(int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            // The object moves before the step, so the frame already sees its new position.
            trail->transform()->SetPosition(trail->transform()->position() + Vector3(step, 0, 0));
            Step();
        }
    }
    TrailRenderer* trail = nullptr;
};

TEST_F(Trails, PointsAreDroppedEveryMinimumDistanceAndFadeAfterTheirTime) {
    Move(1, 0.0f);
    EXPECT_EQ(trail->positionCount(), 1) << "the first point where it stands";
    Move(4, 0.2f);  // 0.8 units: one more point past 0.5
    EXPECT_EQ(trail->positionCount(), 2);
    // The object passes 0.2, 0.4, 0.6 and 0.8. The first stop at least 0.5 from the start is 0.6,
    // and 0.8 is only 0.2 beyond that, so it adds nothing.
    EXPECT_NEAR(trail->GetPosition(1).x, 0.6f, 1e-5f);
    EXPECT_EQ(trail->GetPosition(0), Vector3()) << "oldest first";
    Move(31, 0.0f);  // over half a second standing still
    ASSERT_EQ(trail->positionCount(), 1) << "the old points are gone; only the head where it stands";
    EXPECT_NEAR(trail->GetPosition(0).x, 0.8f, 1e-5f);
    EXPECT_LT(trail->points()[0].age, 0.5f);
}

TEST_F(Trails, StoppingEmissionClearingAndDisablingEachDoTheirPart) {
    // Each frame covers 1 unit, twice the minimum distance, so six frames leave six points.
    Move(6, 1.0f);
    ASSERT_EQ(trail->positionCount(), 6);
    trail->emitting = false;
    Move(3, 1.0f);
    EXPECT_EQ(trail->positionCount(), 6) << "no new points, old ones still live";
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);

    trail->emitting = true;
    Move(2, 1.0f);
    trail->SetEnabled(false);
    // Far more frames than the 31 that emptied a trail in the test above, so the two surviving
    // points show that their ages stood still.
    Move(60, 1.0f);
    EXPECT_EQ(trail->positionCount(), 2) << "a disabled trail neither grows nor ages";
    trail->SetEnabled(true);
    Move(1, 1.0f);
    EXPECT_EQ(trail->positionCount(), 3);
}

}  // namespace
}  // namespace engine
