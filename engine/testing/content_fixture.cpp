/*
 * Gives each test its own content folders, numbered under the engine fixture's data folder, so
 * they are removed together with it at teardown.
 */
#include "engine/testing/content_fixture.h"

#include <filesystem>
#include <fstream>

#include "engine/content/content_library.h"

namespace engine::testing {

ContentTest::ContentTest() { NewContentFolder(); }

void ContentTest::NewContentFolder() {
    _root = (std::filesystem::path(dataDir()) / ("content-" + std::to_string(_folders++))).string();
    std::filesystem::create_directories(_root);
    ContentLibrary::Current().SetRoot(_root);
}

void ContentTest::WriteContent(const std::string& path, const std::string& text) {
    const std::filesystem::path full = std::filesystem::path(_root) / path;
    std::filesystem::create_directories(full.parent_path());
    // Binary mode keeps line endings as given; a file already there is replaced.
    std::ofstream(full, std::ios::binary) << text;
}

}  // namespace engine::testing
