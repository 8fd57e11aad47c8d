#pragma once

#include <string>

namespace engine::testing {

// The content folder of the source tree the tests were built from ($OXYDOME_SOURCE_DIR/content, which
// CTest sets), else wherever the game itself would look.
std::string SourceContentRoot();

// Points the content library at that folder, so a test loads the game's own templates and assets.
void UseSourceContent();

}  // namespace engine::testing
