#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/core/scene.h"

namespace engine {

// The scenes of the build, by build index: content/build.json is {"scenes": ["scenes/boot.json", ...]}.
struct BuildList {
    std::vector<std::string> scenes;
};
std::optional<ContentError> ReadBuildList(const std::string& root, const std::string& file, BuildList& out);

namespace content_detail {
class StagedScene;
}

class AsyncOperation;

// Scene loading by build index. A load replaces every open scene; objects kept with
// DontDestroyOnLoad stay. A scene file with a fault loads nothing: the fault is logged, kept as
// lastError, and the open scenes stay as they were.
class SceneManager {
public:
    // Number of scenes in the build (0 when the build list is missing or broken).
    static int sceneCountInBuild();
    // The scene file of a build index ("scenes/game.json"), empty when there is none.
    static std::string GetScenePathByBuildIndex(int buildIndex);
    // The build index of a scene file, -1 when the build does not list it.
    static int GetBuildIndexByScenePath(const std::string& path);
    // The open scenes in load order (not the one of kept objects).
    static std::vector<Scene*> GetLoadedScenes();
    static Scene* GetActiveScene();

    // Loads at once: the open scenes go (their objects disable and are destroyed), then the new
    // scene's objects wake. False when the scene cannot be loaded.
    static bool LoadScene(int buildIndex);
    // Starts loading; loads run one after another in the order they were asked for.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    // The last fault of a scene load or of the build list, for the app to stop on.
    static const std::optional<ContentError>& lastError();
    // How many objects an asynchronous load builds each frame (at least one root object).
    static void SetObjectsPerFrame(int count);

    class System;
};

// A scene loading in the background. It is built a little each frame (progress up to 0.9); it then
// waits for activation to be allowed and activates at the end of the first frame that begins after
// that (progress 1, done). While activation is held the progress stays at 0.9.
class AsyncOperation {
public:
    ~AsyncOperation();

    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool allowSceneActivation() const { return _allow; }
    void SetAllowSceneActivation(bool allow);
    int buildIndex() const { return _buildIndex; }
    // A broken scene file ends the load without activating: done, failed, and the open scenes stay.
    bool failed() const { return _error.has_value(); }
    const std::optional<ContentError>& error() const { return _error; }

private:
    friend class SceneManager;
    friend class SceneManager::System;
    explicit AsyncOperation(int buildIndex);
    int _buildIndex;
    float _progress = 0.0f;
    bool _done = false;
    bool _allow = true;
    long long _allowedFrame = -1;
    bool _opened = false;
    std::unique_ptr<content_detail::StagedScene> _staged;
    std::optional<ContentError> _error;
};

}  // namespace engine
