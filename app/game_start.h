#pragma once

#include <string>

namespace app {

// Points the content library at the content folder (see engine/content/content_root.h) and opens
// build index 0. False, with the reason, when either fails.
bool StartGame(std::string& error);

// Reads the project settings under the content folder (content/project/physics.json: layers, the
// collision matrix, gravity) and applies them; a missing file keeps the defaults. False, with the file,
// the place in it and what was expected, when the file is broken.
bool ApplyProjectSettings(const std::string& contentRoot, std::string& error);

// Why the game must stop: a scene it had to open is broken. Empty while all is well.
std::string StopReason();

}  // namespace app
