/*
 * Startup runs in a fixed order, content root, then physics settings, then the first scene, and
 * the first failure ends it with its reason in the caller's string. Scene errors stay in the scene
 * manager, so the same text serves a failed start and the check after each frame.
 */
#include "app/game_start.h"

#include "engine/content/content_library.h"
#include "engine/content/content_root.h"
#include "engine/content/content_json.h"
#include "engine/content/scene_manager.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_settings.h"

#include <filesystem>

namespace app {

bool StartGame(std::string& error) {
    const std::string root = engine::FindContentRoot();
    if (root.empty()) {
        error = "cannot find the content folder (set OXYDOME_CONTENT_DIR to it)";
        return false;
    }
    engine::ContentLibrary::Current().SetRoot(root);
    // Applied before the scene loads, so its objects never start under the default physics.
    if (!ApplyProjectSettings(root, error)) return false;
    if (!engine::SceneManager::LoadScene(0)) {
        error = StopReason();
        return false;
    }
    return true;
}

bool ApplyProjectSettings(const std::string& contentRoot, std::string& error) {
    const std::string file = "project/physics.json";
    if (!std::filesystem::exists(std::filesystem::path(contentRoot) / file)) return true;
    engine::Json j;
    // A returned fault means failure; an empty result means j was filled.
    if (auto fault = engine::ReadContentJson(contentRoot, file, j)) {
        error = "the project settings could not be read: " + fault->ToString();
        return false;
    }
    std::string why;
    const auto settings = engine::PhysicsSettings::FromJson(j, why);
    if (!settings) {
        error = "the project settings could not be read: " + file + " at " + why;
        return false;
    }
    // Reached only after the whole file has parsed, so a broken one changes no physics setting.
    engine::Physics::ApplySettings(*settings);
    return true;
}

std::string StopReason() {
    const auto& e = engine::SceneManager::lastError();
    return e ? "a scene could not be opened: " + e->ToString() : std::string();
}

}  // namespace app
