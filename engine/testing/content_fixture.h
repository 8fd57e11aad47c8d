#pragma once

#include <string>

#include "engine/testing/engine_fixture.h"

namespace engine::testing {

// A headless engine whose content folder is a fresh temporary one that the test fills.
class ContentTest : public EngineTest {
protected:
    ContentTest();

    // Writes a file under the content folder, making its folders.
    void WriteContent(const std::string& path, const std::string& text);
    // Points the content library at a fresh empty folder (for tables of cases).
    void NewContentFolder();
    const std::string& contentRoot() const { return _root; }

private:
    std::string _root;
    int _folders = 0;
};

}  // namespace engine::testing
