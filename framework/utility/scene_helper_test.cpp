/*
 * Checks how scene paths become names, first on plain strings and then through a build list
 * written as content files.
 */
#include "framework/utility/scene_helper.h"

#include <gtest/gtest.h>

#include "engine/content/scene_manager.h"
#include "engine/testing/content_fixture.h"

namespace {

using Brindle::Helpers::SceneHelper;

TEST(SceneHelper, NamesComeFromThePaths) {
    EXPECT_EQ(SceneHelper::SceneNameOfPath("Levels/Main.scene"), "Main");
    EXPECT_EQ(SceneHelper::SceneNameOfPath("Main.scene"), "Main");
    EXPECT_EQ(SceneHelper::SceneNameOfPath("a.b/c.d.json"), "c.d");
    EXPECT_EQ(SceneHelper::SceneNameOfPath("dir.v2/plain"), "plain");  // the last "." is before the last "/"
}

using SceneLists = engine::testing::ContentTest;

TEST_F(SceneLists, BuildAndLoadedScenes) {
    // The order of this array sets the build indices: boot is 0 and Main is 1.
    WriteContent("build.json", R"({"scenes": ["scenes/boot.json", "levels/Main.json"]})");
    WriteContent("scenes/boot.json", R"({"objects": []})");
    WriteContent("levels/Main.json", R"({"objects": [{"name": "ground"}]})");
    EXPECT_EQ(SceneHelper::GetScenesInBuild(), (std::vector<std::string>{"boot", "Main"}));
    EXPECT_TRUE(SceneHelper::IsSceneInBuild("Main"));
    EXPECT_FALSE(SceneHelper::IsSceneInBuild("main"));  // case matters
    // Index 1 must load before the loaded list is read; the size assertion below then guards the
    // access to loaded[0].
    ASSERT_TRUE(engine::SceneManager::LoadScene(1));
    const auto loaded = SceneHelper::GetLoadedScenes();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->buildIndex(), 1);
}

}  // namespace
