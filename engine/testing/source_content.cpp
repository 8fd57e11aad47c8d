/*
 * Picks the content folder for tests, from the environment if it names a source tree, and sets it
 * as the current library's root.
 */
#include "engine/testing/source_content.h"

#include <cstdlib>
#include <filesystem>

#include "engine/content/content_library.h"
#include "engine/content/content_root.h"

namespace engine::testing {

std::string SourceContentRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* src = std::getenv("OXYDOME_SOURCE_DIR"); src && *src)
        return (std::filesystem::path(src) / "content").string();
    return FindContentRoot();
}

void UseSourceContent() { ContentLibrary::Current().SetRoot(SourceContentRoot()); }

}  // namespace engine::testing
