#pragma once

#include <string>

namespace engine {

// Where the game's content folder is, first match wins:
//   1. $OXYDOME_CONTENT_DIR, when set;
//   2. a folder named content/ holding build.json, in the executable's folder or one above it
//      (build/default/app/oxydome finds the source tree's content/, an installed game its own);
//   3. $OXYDOME_SOURCE_DIR/content (CTest sets the variable for every test);
//   4. content/ in the working folder or one above it.
// Empty when there is none.
std::string FindContentRoot();
// The same search from a given executable path (tests point it at a made-up tree).
std::string FindContentRoot(const std::string& executablePath);

}  // namespace engine
