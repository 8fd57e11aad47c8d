/*
 * Reports loaded scenes and turns the build list's paths into bare names. GetScenesInBuild passes
 * each path through SceneNameOfPath, and IsSceneInBuild rebuilds that list on every call before
 * comparing exact names.
 */
#include "framework/utility/scene_helper.h"

#include "engine/content/scene_manager.h"

namespace Brindle::Helpers {

std::vector<engine::Scene*> SceneHelper::GetLoadedScenes() { return engine::SceneManager::GetLoadedScenes(); }

std::string SceneHelper::SceneNameOfPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    // A dot before start belongs to a folder, as in "dir.v2/plain"; cutting there would make dot -
    // start wrap around.
    if (dot == std::string::npos || dot < start) return path.substr(start);
    return path.substr(start, dot - start);
}

std::vector<std::string> SceneHelper::GetScenesInBuild() {
    std::vector<std::string> names;
    const int count = engine::SceneManager::sceneCountInBuild();
    for (int i = 0; i < count; ++i) names.push_back(SceneNameOfPath(engine::SceneManager::GetScenePathByBuildIndex(i)));
    return names;
}

bool SceneHelper::IsSceneInBuild(const std::string& sceneName) {
    for (const std::string& n : GetScenesInBuild())
        if (n == sceneName) return true;
    return false;
}

}  // namespace Brindle::Helpers
