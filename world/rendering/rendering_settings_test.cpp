/*
 * Covers the world bend, the memory-based quality choice and the interactive grass, each in a
 * stepped scene. The tests drive a component through its public methods or its start-up and then
 * read the engine's own state, such as the global curvature, the active pipeline or a material
 * vector, rather than the component's fields.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/platform/platform.h"
#include "engine/render/curved_world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_quality.h"
#include "world/flow/game_manager.h"
#include "world/rendering/curved_world_manager.h"
#include "world/rendering/interactive_grass_controller.h"
#include "world/rendering/performance_manager.h"
#include "world/testing/world_fixture.h"

namespace {

class CurvedWorldManagerTest : public world::testing::WorldTest {};

TEST_F(CurvedWorldManagerTest, AChangeAtOnceOrOverTimeStartsFromWhereTheBendIs) {
    CurvedWorldManager* bend = MakeCurvedWorld();
    // A duration of 0 takes effect within the call, so no step is needed before the check.
    bend->SetCurveAmount(50.0f, 0.0f);
    EXPECT_FLOAT_EQ(engine::CurvedWorld::curvature(), 50.0f);

    bend->SetCurveAmount(10.0f, 2.0f);
    // A quarter of the two-second change, so the bend must lie strictly between 50 and 10.
    RunSeconds(0.5f);
    const float reached = engine::CurvedWorld::curvature();
    EXPECT_LT(reached, 50.0f);
    EXPECT_GT(reached, 10.0f);
    // The second change starts from the value reached; the first one stops where it stands.
    bend->SetCurveAmount(30.0f, 2.0f);
    Step();
    // One step into the new change the bend has barely moved; a restart from 50 or a jump to 30
    // would show as a larger difference in most of the range.
    EXPECT_NEAR(engine::CurvedWorld::curvature(), reached, 1.0f);
    // Slightly more than the duration, so the change has ended and the target is met exactly.
    RunSeconds(2.1f);
    EXPECT_FLOAT_EQ(engine::CurvedWorld::curvature(), 30.0f);

    // A change at once stops a running one.
    bend->SetCurveAmount(0.0f, 2.0f);
    RunSeconds(0.5f);
    // A negative duration counts as immediate, like 0.
    bend->SetCurveAmount(25.0f, -1.0f);
    // The stopped change had 1.5 seconds left. If it were still running, it would have pulled the
    // bend to 0 by now.
    RunSeconds(2.0f);
    EXPECT_FLOAT_EQ(engine::CurvedWorld::curvature(), 25.0f);
}

TEST_F(CurvedWorldManagerTest, WithoutTheBendControllerNothingHappens) {
    auto* go = engine::GameObject::Create("Bend Manager");
    auto* bend = go->AddComponent<CurvedWorldManager>();
    // Set past the manager, so a value that stays at 3 shows that the call returned without
    // touching the bend.
    engine::CurvedWorld::SetCurvature(3.0f);
    bend->SetCurveAmount(40.0f, 0.0f);
    EXPECT_FLOAT_EQ(engine::CurvedWorld::curvature(), 3.0f);
}

class PerformanceManagerTest : public world::testing::WorldTest {
protected:
    PerformanceManager* Make() {
        // Created inactive so that the three pipelines are assigned before Awake and Start run.
        auto* go = engine::GameObject::Create("Performance", nullptr, false);
        auto* m = go->AddComponent<PerformanceManager>();
        m->androidLowSettings = engine::AssetRef<engine::RenderPipelineAsset>(low);
        m->androidMediumSettings = engine::AssetRef<engine::RenderPipelineAsset>(medium);
        m->androidHighSettings = engine::AssetRef<engine::RenderPipelineAsset>(high);
        go->SetActive(true);
        return m;
    }
    std::shared_ptr<engine::RenderPipelineAsset> low = Pipeline("Low");
    std::shared_ptr<engine::RenderPipelineAsset> medium = Pipeline("Medium");
    std::shared_ptr<engine::RenderPipelineAsset> high = Pipeline("High");

private:
    static std::shared_ptr<engine::RenderPipelineAsset> Pipeline(const char* name) {
        auto p = std::make_shared<engine::RenderPipelineAsset>();
        // The checks tell the tiers apart by this name.
        p->name = name;
        return p;
    }
};

TEST_F(PerformanceManagerTest, TheMemoryTierPicksPipelineScaleAndFrameRate) {
    struct Case {
        int megabytes;
        const char* pipeline;
        float renderScale;
        int frameRate;
        const char* logLine;
    };
    // The middle four sizes sit directly on either side of the two limits, where a changed
    // comparison would show up.
    const std::vector<Case> cases = {
        {8192, "High", 1.0f, 60, "Android High!"}, {4097, "High", 1.0f, 60, "Android High!"},
        {4096, "Medium", 0.6f, 60, "Android Medium!"}, {3073, "Medium", 0.6f, 60, "Android Medium!"},
        {3072, "Low", 0.5f, 30, "Android Low!"}, {1024, "Low", 0.5f, 30, "Android Low!"},
    };
    for (const auto& c : cases) {
        // Adds the memory size to a failure message, since all cases share the same checks.
        SCOPED_TRACE(c.megabytes);
        engine::SystemInfo::OverrideSystemMemorySize(c.megabytes);
        PerformanceManager* m = Make();
        // The choice is made in Start, which needs a frame to run.
        Step();
        EXPECT_EQ(engine::RenderQuality::currentRenderPipeline().name, c.pipeline);
        // The default pipeline has to follow the current one, as both are set for each tier.
        EXPECT_EQ(engine::RenderQuality::defaultRenderPipeline()->name, c.pipeline);
        EXPECT_FLOAT_EQ(engine::RenderQuality::renderScale(), c.renderScale);
        EXPECT_EQ(engine::Application::targetFrameRate(), c.frameRate);
        EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
        EXPECT_EQ(log.Messages(engine::LogLevel::Info).back(), c.logLine);
        // Awake destroys a second instance while one is registered, so this one has to be gone
        // before the next case makes its own.
        engine::Destroy(m->gameObject());
        Step();
    }
    // The override is global and would otherwise carry over into later tests.
    engine::SystemInfo::OverrideSystemMemorySize(std::nullopt);
}

TEST_F(PerformanceManagerTest, TheLowTierKeepsThirtyFramesAfterTheGameManagersFirstFrame) {
    // Below the 3072 MB limit, so this is the low tier.
    engine::SystemInfo::OverrideSystemMemorySize(2048);
    Make();  // made first, still chooses after the game manager
    MakeSaveStore();
    MakeGameRecords();
    MakeGameManager();
    Step();
    // Holds because the execution order, not the order of creation, decides who sets the frame
    // rate last.
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    engine::SystemInfo::OverrideSystemMemorySize(std::nullopt);
}

class InteractiveGrassControllerTest : public world::testing::WorldTest {};

TEST_F(InteractiveGrassControllerTest, TheLastColliderReportedInAStepBendsTheGrass) {
    // Kept inactive until the child renderer has its material, because Awake looks for the
    // renderer once and takes its copy then.
    auto* patch = engine::GameObject::Create("Grass", nullptr, false);
    auto* grass = patch->AddComponent<InteractiveGrassController>();
    auto* renderer = engine::GameObject::Create("Blades", patch->transform())->AddComponent<engine::MeshRenderer>();
    auto shared = std::make_shared<engine::Material>("Grass");
    renderer->SetSharedMaterial(engine::AssetRef<engine::Material>(shared));
    patch->SetActive(true);

    auto* a = engine::GameObject::Create("A")->AddComponent<engine::SphereCollider>();
    a->transform()->SetPosition({1, 0, 2});
    auto* b = engine::GameObject::Create("B")->AddComponent<engine::SphereCollider>();
    b->transform()->SetPosition({-3, 0.5f, 4});
    // Called directly in a fixed order, so the result doesn't depend on how physics would report
    // the two colliders.
    grass->OnTriggerStay(a);
    grass->OnTriggerStay(b);
    // The values are those of the second collider, with its height raised from 0.5 to 1.5; nothing
    // of the first remains.
    EXPECT_EQ(renderer->material()->GetVector("_EffectorPosition"), engine::Vector4(-3, 1.5f, 4, 0));
    // The patch's own copy: the shared material is untouched.
    EXPECT_FALSE(shared->HasVector("_EffectorPosition"));
}

}  // namespace
