/*
 * Checks the world bend and the render quality settings through their static functions, which act
 * on the current engine. The fixture tests also look at the captured log, since refused values are
 * reported there while the old value stays. The last test builds two engines of its own, one after
 * the other, to show that neither bend nor quality carries over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/curved_world.h"
#include "engine/render/render_quality.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using testing::EngineTest;

class WorldBend : public EngineTest {};

TEST_F(WorldBend, PointsDropWithTheSquareOfTheirDistanceFromThePivot) {
    CurvedWorld::SetCurvature(25.0f);
    EXPECT_EQ(CurvedWorld::Bend({0, 3, 0}), Vector3(0, 3, 0)) << "no pivot: the origin";
    EXPECT_NEAR(CurvedWorld::Bend({10, 0, 0}).y, -2.5f, 1e-5f);
    // 6 and 8 across give 36 + 64 = 100, the same squared distance as 10 along X, so the drop is
    // 2.5 again, taken from the point's height of 1.
    EXPECT_NEAR(CurvedWorld::Bend({6, 1, 8}).y, 1.0f - 2.5f, 1e-5f) << "distance across the ground, height kept";

    Transform* pivot = GameObject::Create("player")->transform();
    pivot->SetPosition({10, 50, 0});
    CurvedWorld::SetPivot(pivot);
    EXPECT_EQ(CurvedWorld::pivotPosition(), Vector3(10, 50, 0));
    // The point lies straight below the pivot, 50 units lower, and stays put because only the
    // distance in X and Z counts.
    EXPECT_EQ(CurvedWorld::Bend({10, 0, 0}), Vector3(10, 0, 0));
    EXPECT_NEAR(CurvedWorld::Bend({0, 0, 0}).y, -2.5f, 1e-5f);

    // The state holds the pivot through a Ref, which reads as null once the object is destroyed,
    // so the bend falls back to the world origin instead of following a dead pointer.
    Destroy(pivot->gameObject());
    EXPECT_EQ(CurvedWorld::pivot(), nullptr);
    EXPECT_EQ(CurvedWorld::pivotPosition(), Vector3());
}

TEST_F(WorldBend, TheControllerStartsTheBendAndThenWorksOnTheOneState) {
    Transform* pivot = GameObject::Create("pivot")->transform();
    // Created inactive so that Awake waits for SetActive, by which time the settings are filled
    // in.
    GameObject* go = GameObject::Create("curve", nullptr, false);
    auto* controller = go->AddComponent<CurvedWorldController>();
    JsonReader r;
    ASSERT_TRUE(ReadFieldList(*controller->typeInfo().fields, controller, Json::parse(R"({"curvatureSize": 50})"), r));
    // Before waking, this sets both the controller's field and the world state. Awake then pushes
    // the same field again, so the pivot survives it.
    controller->SetPivot(pivot);
    go->SetActive(true);
    EXPECT_EQ(CurvedWorld::curvature(), 50.0f);

    controller->SetCurvatureSize(12.0f);
    EXPECT_EQ(CurvedWorld::curvature(), 12.0f);
    // This goes around the controller, whose own field still holds 12. Its getter answers 30
    // because it reads the shared state.
    CurvedWorld::SetCurvature(30.0f);
    EXPECT_EQ(controller->curvatureSize(), 30.0f);
    EXPECT_EQ(controller->pivot(), pivot);

    CurvedWorld::SetCurvature(std::nanf(""));
    EXPECT_EQ(CurvedWorld::curvature(), 30.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "World curvature nan ignored"));
}

class Quality : public EngineTest {};

TEST_F(Quality, ThePipelineInForceIsTheLevelsThenTheDefaultThenTheBuiltInOne) {
    EXPECT_EQ(RenderQuality::levels().size(), 3u);
    EXPECT_EQ(RenderQuality::level(), RenderQuality::FindLevel("High"));
    EXPECT_EQ(RenderQuality::currentRenderPipeline().name, "Default");

    auto low = std::make_shared<RenderPipelineAsset>();
    low->name = "Low";
    auto high = std::make_shared<RenderPipelineAsset>();
    high->name = "High";
    RenderQuality::SetDefaultRenderPipeline(AssetRef<RenderPipelineAsset>(low));
    EXPECT_EQ(&RenderQuality::currentRenderPipeline(), low.get());
    // The level in force is still High, so a pipeline given to it wins over the default set just
    // before.
    RenderQuality::SetLevelRenderPipeline(AssetRef<RenderPipelineAsset>(high));
    EXPECT_EQ(&RenderQuality::currentRenderPipeline(), high.get());

    RenderQuality::SetLevel(RenderQuality::FindLevel("Low"));
    EXPECT_EQ(&RenderQuality::currentRenderPipeline(), low.get()) << "this level has none of its own";
    EXPECT_EQ(RenderQuality::levelRenderPipeline().get(), nullptr);
}

TEST_F(Quality, RenderScaleIsHeldInRangeOnThePipelineInForce) {
    auto medium = std::make_shared<RenderPipelineAsset>();
    RenderQuality::SetDefaultRenderPipeline(AssetRef<RenderPipelineAsset>(medium));
    struct Case {
        float set, expected;
    };
    // 0 is raised to the lower bound 0.1 and 5 is cut to the upper bound 2. The last case leaves
    // 0.5 behind, the value that the NaN below must not disturb.
    for (const Case& c : {Case{0.6f, 0.6f}, Case{0.0f, 0.1f}, Case{5.0f, 2.0f}, Case{0.5f, 0.5f}}) {
        RenderQuality::SetRenderScale(c.set);
        EXPECT_EQ(RenderQuality::renderScale(), c.expected) << c.set;
        EXPECT_EQ(medium->renderScale, c.expected) << "written on the asset itself";
    }
    RenderQuality::SetRenderScale(std::nanf(""));
    EXPECT_EQ(RenderQuality::renderScale(), 0.5f);
    // Holding a value in range logs no error; the single one counted comes from the NaN.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(Quality, LevelsCanBeReplacedButNeverEmptied) {
    // Three levels have the indices 0 to 2, so 7 is refused and the current level stays.
    RenderQuality::SetLevel(7);
    EXPECT_EQ(RenderQuality::level(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Quality level 7 does not exist (3 levels); keeping 'High'."));

    RenderQuality::SetLevels({{"Only", {}}});
    EXPECT_EQ(RenderQuality::level(), 0) << "held to the last level there is";
    // An empty list is refused as a whole, so "Only" remains and index 0 stays valid.
    RenderQuality::SetLevels({});
    EXPECT_EQ(RenderQuality::levels().size(), 1u);
    EXPECT_EQ(RenderQuality::FindLevel("Only"), 0);
    EXPECT_EQ(RenderQuality::FindLevel("High"), -1);
}

TEST(PresentationState, EachEngineStartsFromTheDefaults) {
    {
        // Declared before the engine so that it outlives it, since locals are destroyed in reverse
        // order. The scope ends the first engine before the second is built.
        testing::LogCapture quiet;
        Engine first;
        CurvedWorld::SetCurvature(40.0f);
        RenderQuality::SetRenderScale(0.5f);
        RenderQuality::SetLevel(0);
    }
    Engine second;  // the next test, or the app starting over
    EXPECT_EQ(CurvedWorld::curvature(), 0.0f);
    EXPECT_EQ(RenderQuality::renderScale(), 1.0f);
    EXPECT_EQ(RenderQuality::level(), 2);
}

}  // namespace
}  // namespace engine
