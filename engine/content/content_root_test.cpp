/*
 * Checks the order of the content folder search against a made-up tree in the temp folder, and
 * which relative paths NormalizeContentPath accepts. Each case of the search sets both variables
 * through EnvScope, so the result doesn't depend on the environment the tests run in.
 */
#include "engine/content/content_root.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <unistd.h>

#include "engine/content/content_json.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and puts the old value back.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : _name(name) {
        // The text is copied because the setenv below may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvScope() {
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the scope; the tests pass literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(ContentRoot, VariableThenExecutableFolderThenSourceTree) {
    const fs::path tree = fs::temp_directory_path() / ("oxydome-root-" + std::to_string(::getpid()));
    fs::remove_all(tree);
    fs::create_directories(tree / "game" / "content");
    fs::create_directories(tree / "game" / "build" / "app");
    fs::create_directories(tree / "src" / "content");
    std::ofstream(tree / "game" / "content" / "build.json") << "{}";
    std::ofstream(tree / "src" / "content" / "build.json") << "{}";
    const std::string exe = (tree / "game" / "build" / "app" / "oxydome").string();
    // Nothing is created under elsewhere, so the walk up from here passes the tree without meeting
    // a content folder and the source variable decides.
    const std::string stray = (tree / "elsewhere" / "oxydome").string();
    {
        EnvScope content("OXYDOME_CONTENT_DIR", "/given/content");
        EnvScope source("OXYDOME_SOURCE_DIR", (tree / "src").c_str());
        EXPECT_EQ(FindContentRoot(exe), "/given/content");
    }
    {
        // A null value unsets the variable, which would otherwise win over the executable's
        // folder.
        EnvScope content("OXYDOME_CONTENT_DIR", nullptr);
        EnvScope source("OXYDOME_SOURCE_DIR", (tree / "src").c_str());
        EXPECT_EQ(FindContentRoot(exe), (tree / "game" / "content").string());
        EXPECT_EQ(FindContentRoot(stray), (tree / "src" / "content").string());
    }
    fs::remove_all(tree);
}

TEST(ContentRoot, PathsStayInsideTheContentFolder) {
    EXPECT_EQ(NormalizeContentPath("data/./a.json"), "data/a.json");
    EXPECT_EQ(NormalizeContentPath("data/x/../a.json"), "data/a.json");
    // A path may step up and back inside the folder, but data/../../a.json climbs one level above
    // it and is refused.
    for (const char* bad : {"", "/etc/passwd", "../a.json", "data/../../a.json", "data\\a.json", ".", "data/"})
        EXPECT_EQ(NormalizeContentPath(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace engine
