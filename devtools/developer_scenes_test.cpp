// The game's own developer scenes load from its content and their try-out components work there.
#include <gtest/gtest.h>

#include <string>

#include "actors/citizens/citizen.h"
#include "actors/houses/citizen_house.h"
#include "devtools/developer_options.h"
#include "devtools/developer_tools.h"
#include "devtools/prototypes/cleanable_ground.h"
#include "devtools/prototypes/create_ai_test_script.h"
#include "devtools/prototypes/destructable_cube.h"
#include "devtools/prototypes/outer_circle.h"
#include "devtools/prototypes/shockwave_position_test_script.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/devtools/dev_pages.h"
#include "engine/render/material.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/recording_toolkit.h"
#include "engine/testing/scripted_random.h"
#include "engine/testing/source_content.h"
#include "services/testing/tessera_recorder.h"

namespace {

// DeveloperTools::Awake installs the developer options when the boot scene opens, and they are
// reached through a static, so the destructor takes them down before the next test.
class DeveloperScenesTest : public engine::testing::EngineTest {
protected:
    DeveloperScenesTest() { engine::testing::UseSourceContent(); }
    ~DeveloperScenesTest() override { DeveloperOptions::Uninstall(); }

    // Opens a scene by path and requires a clean log. DrawScenesPage treats a negative index as
    // absent from the build, and such an index fails the first check here too. An ASSERT that
    // fails ends this helper but not the calling test, so the tests check for null themselves
    // before using a component.
    void Open(const std::string& path) {
        const int index = engine::SceneManager::GetBuildIndexByScenePath(path);
        ASSERT_GE(index, 3) << path << " comes after the game's own scenes in the build";
        ASSERT_TRUE(engine::SceneManager::LoadScene(index)) << path;
        // The ten steps let the components run some frames, so errors from their updates are
        // counted as well as errors from loading.
        Step(10);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << path;
    }
    services::testing::TesseraRecorder analytics;
};

TEST_F(DeveloperScenesTest, ThePrototypesSceneHoldsTheTryOutComponentsAtWork) {
    Open("scenes/dev_prototypes.json");
    engine::Engine& e = engine::Engine::Current();
    auto* ground = e.FindObjectOfType<CleanableGround>();
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(ground->mask(), nullptr);
    ground->PaintAt({0.5f, 0.5f}, true);
    // Paint centres the brush on the truncated product of coordinate and mask size: 0.5 on a mask
    // 64 pixels wide gives 32. Blood sets red to 1 and adds the brush's alpha to the old red,
    // clamped to 1.
    EXPECT_EQ(ground->mask()->GetPixel(32, 32), engine::Color(1, 0, 0, 1));

    auto* wave = e.FindObjectOfType<ShockwavePositionTest>();
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(wave->material(), nullptr);
    EXPECT_EQ(wave->material()->GetVector(ShockwavePositionTest::kOriginProperty), engine::Vector4(-3, 0.5f, 2, 0));

    auto* aid = e.FindObjectOfType<CreateOuterCircleTest>();
    ASSERT_NE(aid, nullptr);
    ASSERT_TRUE(aid->Compute().has_value());
    EXPECT_GT(aid->Compute()->radius, 2.0f);

    auto* part = e.FindObjectOfType<DestructableCubePart>();
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(part->originalVertices().empty());
    EXPECT_NE(e.FindObjectOfType<DesctructableCube>(), nullptr);
    EXPECT_TRUE(engine::DevPages::Current().Has("Scene buttons"));
}

TEST_F(DeveloperScenesTest, TheCitizensSceneMakesCitizensInItsHouses) {
    Open("scenes/dev_citizens.json");
    engine::Engine& e = engine::Engine::Current();
    auto* spawner = e.FindObjectOfType<CreateAITest>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(spawner->houses.size(), 2u);
    engine::testing::ScriptedRandom random;
    // Two draws go to each citizen, template first and house second. The five pairs are 0,0 then
    // 0,1 then 0,0 then 0,1 then 0,0, so the fifth citizen draws house 0 again when its two rooms
    // are taken.
    random.QueueInts({0, 0, 0, 1, 0, 0, 0, 1, 0, 0});  // the one template; the houses in turn
    const auto made = spawner->CreateCitizenTest();
    EXPECT_EQ(made.size(), 5u);
    int housed = 0;
    for (CitizenHouse* house : e.FindObjectsOfType<CitizenHouse>()) housed += house->CitizenAmount();
    EXPECT_EQ(housed, 4) << "two rooms a house at the first level: the fifth citizen finds none";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(DeveloperScenesTest, TheBootScenesToolsOfferEveryDeveloperScene) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    ASSERT_NE(DeveloperTools::Instance(), nullptr);
    engine::testing::RecordingToolkit kit;
    DeveloperTools::Instance()->DrawScenesPage(kit);
    ASSERT_EQ(kit.lines().size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
    // scene absent from the build would be drawn as a Label line and fail it.
    for (const std::string& line : kit.lines()) EXPECT_EQ(line.rfind("Button Open scenes/dev_", 0), 0u) << line;
}

}  // namespace
