#pragma once

#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace Brindle::Helpers {

// The scenes that are open and the scenes built into the game.
struct SceneHelper {
    static std::vector<engine::Scene*> GetLoadedScenes();
    // Scene names in build-index order: each path cut to what lies after its last "/" and before its
    // last ".".
    static std::vector<std::string> GetScenesInBuild();
    static bool IsSceneInBuild(const std::string& sceneName);
    // The name a scene path gives ("Levels/Main.scene" -> "Main").
    static std::string SceneNameOfPath(const std::string& path);
};

}  // namespace Brindle::Helpers
