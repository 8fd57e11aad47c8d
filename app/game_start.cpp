#include "app/game_start.h"

#include "engine/content/content_library.h"
#include "engine/content/content_root.h"
#include "engine/content/scene_manager.h"

namespace app {

bool StartGame(std::string& error) {
    const std::string root = engine::FindContentRoot();
    if (root.empty()) {
        error = "cannot find the content folder (set OXYDOME_CONTENT_DIR to it)";
        return false;
    }
    engine::ContentLibrary::Current().SetRoot(root);
    if (!engine::SceneManager::LoadScene(0)) {
        error = StopReason();
        return false;
    }
    return true;
}

std::string StopReason() {
    const auto& e = engine::SceneManager::lastError();
    return e ? "a scene could not be opened: " + e->ToString() : std::string();
}

}  // namespace app
