/*
 * Runs the developer tools without the game's content, through a recording toolkit that notes what
 * each page draws and plays the button presses queued on it. The tests cover the single
 * installation with its three pages, the demo page's layout and clicks, and the scenes page with
 * one scene in the build and one absent from it. A press is queued before the page is drawn,
 * because a button reports its click only during a draw.
 */
#include "devtools/developer_tools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "devtools/developer_options.h"
#include "engine/content/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/devtools/dev_pages.h"
#include "engine/platform/platform.h"
#include "engine/testing/content_fixture.h"
#include "engine/testing/recording_toolkit.h"
#include "services/tessera/tessera.h"

namespace {

using engine::LogLevel;
using engine::testing::RecordingToolkit;
using ::testing::ElementsAre;

class DeveloperToolsTest : public engine::testing::ContentTest {
protected:
    // The Tessera slots and the developer options are static, so they are cleared around each
    // test. In the destructor the objects go first, and the statics they may use are cleared after
    // them.
    DeveloperToolsTest() { Tessera::ClearSlots(); }
    ~DeveloperToolsTest() override {
        engine::Platform::SetEditor(false);
        engine().DestroyAll();
        DeveloperOptions::Uninstall();
        Tessera::ClearSlots();
    }

    // The object stays inactive until developerScenes is filled, so Awake runs at SetActive with
    // the settings in place, as it would for tools loaded from a scene.
    DeveloperTools* Install(std::vector<std::string> scenes = {}) {
        engine::GameObject* go = engine::GameObject::Create("Developer Tools", nullptr, false);
        auto* tools = go->AddComponent<DeveloperTools>();
        tools->developerScenes = std::move(scenes);
        go->SetActive(true);
        return tools;
    }

    static std::vector<std::string> Titles() {
        std::vector<std::string> out;
        for (const auto& e : engine::DevPages::Current().List()) out.push_back(e.title);
        return out;
    }
};

TEST_F(DeveloperToolsTest, InstalledOnceTheyAddTheirPagesAndASecondCopyLeaves) {
    DeveloperTools* tools = Install();
    EXPECT_THAT(Titles(), ElementsAre("Developer options", "SDK demo", "Developer scenes"));
    ASSERT_NE(DeveloperOptions::Current(), nullptr);
    Install();
    // The second copy calls Destroy on itself in Awake; a step lets it be gone before the count.
    Step();
    EXPECT_EQ(DeveloperTools::Instance(), tools);
    EXPECT_EQ(engine().FindObjectsOfType<DeveloperTools>(true).size(), 1u);
    EXPECT_EQ(Titles().size(), 3u);

    engine::Destroy(tools->gameObject());
    EXPECT_TRUE(Titles().empty()) << "the pages go with their tools";
}

TEST_F(DeveloperToolsTest, TheDemoPageDrawsTheSdkDemoScreenOnThePageCanvasAndActsOnItsButtons) {
    Install();
    engine::Platform::SetEditor(true);  // ads succeed at once
    RecordingToolkit kit;
    kit.width = 1080;
    kit.height = 1920;
    kit.Press("Show Rewarded");
    ASSERT_TRUE(engine::DevPages::Current().Draw(DeveloperTools::kDemoPageTitle, kit));
    // The rectangles are shares of the 1080 by 1920 canvas. The first button starts at 10% of the
    // width and 15% of the height, and is 80% wide; its height is 8%, or 153.6, recorded as 153.
    EXPECT_THAT(kit.lines(), ElementsAre("Canvas background 0,0,1,1", "Canvas font 37",
                                         "CanvasButton Show Rewarded 108,288 864x153",
                                         "CanvasButton Destroy Banner 594,672 378x153"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SDK demo Show Rewarded clicked"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SDK demo rewarded ad shown"));

    kit.Press("Destroy Banner");
    // The page must be drawn again for the new press to be noticed.
    engine::DevPages::Current().Draw(DeveloperTools::kDemoPageTitle, kit);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SDK demo Destroy Banner clicked"));
}

TEST_F(DeveloperToolsTest, TheScenesPageOpensADeveloperSceneOfTheBuild) {
    WriteContent("build.json", R"({"scenes": ["scenes/boot.json", "scenes/dev_bench.json"]})");
    WriteContent("scenes/boot.json", R"({"objects": []})");
    WriteContent("scenes/dev_bench.json", R"({"objects": [{"name": "Bench"}]})");
    Install({"scenes/dev_bench.json", "scenes/dev_gone.json"});
    RecordingToolkit kit;
    // The text must equal the whole label that DrawScenesPage builds, including the index:
    // dev_bench is second in the build list, counted from 0.
    kit.Press("Open scenes/dev_bench.json (1)");
    engine::DevPages::Current().Draw(DeveloperTools::kScenesPageTitle, kit);
    EXPECT_THAT(kit.lines(),
                ElementsAre("Button Open scenes/dev_bench.json (1)", "Label scenes/dev_gone.json is not in the build"));
    // The button starts an asynchronous load, so the scene appears some frames later.
    ASSERT_TRUE(StepUntil([] { return engine::GameObject::Find("Bench") != nullptr; }, 1.0f));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_NE(DeveloperTools::Instance(), nullptr) << "the tools are kept across scene loads";
}

}  // namespace
