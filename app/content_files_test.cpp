/*
 * Loads the real content the way the game does: first each JSON file on its own, then the project
 * settings, then every scene of the build. Another test feeds broken settings and expects the
 * error to name the place, and the last one runs the game from its start until the game scene is
 * reached. Each test creates its own engine before it touches content or scenes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/game_start.h"
#include "engine/content/content_library.h"
#include "engine/content/content_root.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A set and non-empty variable wins over the search for the content folder.
std::string SourceContent() {
    if (const char* src = std::getenv("OXYDOME_SOURCE_DIR"); src && *src) return (fs::path(src) / "content").string();
    return engine::FindContentRoot();
}

// A broken content file fails here, with the file, the JSON pointer and what was expected.
TEST(ContentFiles, EveryFileUnderContentLoads) {
    const std::string root = SourceContent();
    // Stops early with the folder's name; otherwise a wrong root would show only as a puzzling
    // failure further on.
    ASSERT_TRUE(fs::is_regular_file(fs::path(root) / "build.json")) << "no content folder at '" << root << "'";
    engine::Engine e;
    engine::ContentLibrary::Current().SetRoot(root);
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // The generic form uses forward slashes on every platform, which the prefix test below
        // relies on.
        const std::string file = fs::relative(entry.path(), root).generic_string();
        // Project settings have readers of their own, checked below.
        if (file.rfind("project/", 0) == 0) continue;
        files.push_back(file);
    }
    // Guards against a loop over nothing, which would pass without checking a file.
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        const auto error = engine::ContentLibrary::Current().Check(file);
        // The message is built only when the check fails, so the empty optional is never read on
        // success.
        EXPECT_FALSE(error.has_value()) << error->ToString();
    }
    std::string error;
    EXPECT_TRUE(ApplyProjectSettings(root, error)) << error;
    // Every scene of the build opens for real too.
    ASSERT_GE(engine::SceneManager::sceneCountInBuild(), 3);
    for (int i = 0; i < engine::SceneManager::sceneCountInBuild(); ++i) {
        EXPECT_TRUE(engine::SceneManager::LoadScene(i)) << engine::SceneManager::lastError()->ToString();
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), i);
    }
}

TEST(ContentFiles, BrokenProjectSettingsStopTheGameSayingWhere) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("oxydome-project-" + std::to_string(::getpid()));
    fs::create_directories(root / "project");
    {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the settings are read. The number 5 stands where a name belongs, at index 1
        // counted from zero, hence /layers/1 in the message.
        std::ofstream(root / "project" / "physics.json") << R"({"layers": ["Default", 5]})";
    }
    engine::Engine e;
    std::string error;
    EXPECT_FALSE(ApplyProjectSettings(root.string(), error));
    EXPECT_NE(error.find("project/physics.json at /layers/1"), std::string::npos) << error;
    {
        // This text ends in the middle of the array and is not valid JSON, so only the file name
        // is expected.
        std::ofstream(root / "project" / "physics.json") << R"({"layers": [)";
    }
    EXPECT_FALSE(ApplyProjectSettings(root.string(), error));
    EXPECT_NE(error.find("project/physics.json"), std::string::npos) << error;
    fs::remove_all(root);
}

TEST(ContentFiles, TheGamePassesFromBootThroughLoadingToTheGameScene) {
    engine::Engine e;
    std::string error;
    ASSERT_TRUE(StartGame(error)) << error;
    std::vector<int> seen = {engine::SceneManager::GetActiveScene()->buildIndex()};
    // At most 600 frames of 1/60 s, or 10 s of game time; a stop reason ends the loop sooner.
    for (int frame = 0; frame < 10 * 60 && StopReason().empty(); ++frame) {
        e.Step(1.0f / 60.0f);
        const int now = engine::SceneManager::GetActiveScene()->buildIndex();
        // Records a scene only when it changes, so the list gives the order of scenes, not the
        // frames spent in each.
        if (now != seen.back()) seen.push_back(now);
    }
    EXPECT_EQ(StopReason(), "");
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    // The boot and loading scenes must be gone by now, not just inactive.
    EXPECT_EQ(engine::SceneManager::GetLoadedScenes().size(), 1u);
}

}  // namespace
}  // namespace app
