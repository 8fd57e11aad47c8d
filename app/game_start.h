#pragma once

#include <string>

namespace app {

// Points the content library at the content folder (see engine/content/content_root.h) and opens
// build index 0. False, with the reason, when either fails.
bool StartGame(std::string& error);

// Why the game must stop: a scene it had to open is broken. Empty while all is well.
std::string StopReason();

}  // namespace app
