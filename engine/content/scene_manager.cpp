/*
 * Loads scenes by build index, either within one call or in slices at the end of each frame, taken
 * from a queue. Both routes find the path in a cached build list, build the scene in a StagedScene
 * apart from the open ones, and hand it to Activate only when it is complete. A fault before that
 * point therefore leaves the open scenes alone and is kept in lastError. The cache, the queue and
 * the last fault live in one System object held by the engine, so a current Engine is needed.
 */
#include "engine/content/scene_manager.h"

#include <algorithm>
#include <deque>
#include <filesystem>

#include "engine/content/content_json.h"
#include "engine/content/content_library.h"
#include "engine/content/file_builder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

using content_detail::StagedScene;

// Fills a local list and moves it to `out` only at the end, so a fault leaves `out` as it was.
// Entries keep their file order because the position is the build index; a path listed twice keeps
// both places.
std::optional<ContentError> ReadBuildList(const std::string& root, const std::string& file, BuildList& out) {
    Json doc;
    if (auto e = ReadContentJson(root, file, doc)) return e;
    if (!doc.is_object()) return ContentError{file, "", "expected the build list {\"scenes\": [...]}", {}};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "scenes")
            return ContentError{file, "/" + it.key(),
                                "expected only \"scenes\" in the build list (unknown key " + Json(it.key()).dump() + ")",
                                {}};
    }
    const auto scenes = doc.find("scenes");
    if (scenes == doc.end()) return ContentError{file, "", "expected \"scenes\": the scene files by build index", {}};
    if (!scenes->is_array())
        return ContentError{file, "/scenes", "expected a list of scene files, got " + JsonKindName(*scenes), {}};
    BuildList list;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const Json& s = (*scenes)[i];
        const std::string pointer = "/scenes/" + std::to_string(i);
        // An entry that is not a string becomes nullopt too, so both kinds of bad entry share one
        // error.
        const std::optional<std::string> norm = s.is_string() ? NormalizeContentPath(s.get<std::string>()) : std::nullopt;
        if (!norm)
            return ContentError{file, pointer, "expected the path of a scene file inside the content folder, got " + JsonShortText(s, 200), {}};
        // With an error code the check returns false instead of throwing when the file system
        // reports trouble.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(std::filesystem::path(root) / *norm, ec))
            return ContentError{file, pointer, "expected the path of a scene file, got " + s.dump() + " (there is no such file)", {}};
        list.scenes.push_back(*norm);
    }
    out = std::move(list);
    return std::nullopt;
}

AsyncOperation::AsyncOperation(int buildIndex) : _buildIndex(buildIndex) {}
AsyncOperation::~AsyncOperation() = default;

void AsyncOperation::SetAllowSceneActivation(bool allow) {
    // Only a change from false to true stamps the frame, so allowing again each frame does not
    // keep postponing activation.
    if (allow && !_allow) {
        Engine* e = Engine::TryCurrent();
        _allowedFrame = e ? e->time().frameCount : 0;
    }
    _allow = allow;
}

class SceneManager::System : public EngineSystem {
public:
    void EndOfFrame() override;

    const BuildList* Build() {
        ContentLibrary& lib = ContentLibrary::Current();
        // A failed read is cached like a good one: a broken list is not read again until the
        // content root changes.
        if (_buildRoot != lib.root() || (!_build && !_buildError)) {
            _buildRoot = lib.root();
            _build.reset();
            _buildError.reset();
            BuildList list;
            if (auto e = ReadBuildList(_buildRoot, "build.json", list)) {
                _buildError = *e;
            } else {
                _build = std::move(list);
            }
        }
        return _build ? &*_build : nullptr;
    }

    bool PathFor(int buildIndex, std::string& path, ContentError& error) {
        const BuildList* build = Build();
        if (!build) {
            // Build returns null only with _buildError set, so this dereference holds.
            error = *_buildError;
            return false;
        }
        if (buildIndex < 0 || buildIndex >= static_cast<int>(build->scenes.size())) {
            error = ContentError{"build.json", "/scenes",
                                 "expected a scene at build index " + std::to_string(buildIndex) + " (the build has " +
                                     std::to_string(build->scenes.size()) + ")",
                                 {}};
            return false;
        }
        path = build->scenes[static_cast<size_t>(buildIndex)];
        return true;
    }

    void Failed(const ContentError& e) {
        lastError = e;
        Log::Error("Scene not loaded: {}", e.ToString());
    }

    void Activate(StagedScene& staged) {
        Engine& e = Engine::Current();
        // This copy is taken before CreateScene, so the new scene is not among those unloaded
        // below, and unloading cannot disturb the loop.
        const std::vector<Scene*> old = e.scenes();
        const std::string name = std::filesystem::path(staged.path()).stem().string();
        Scene* scene = e.CreateScene(name, staged.path(), staged.buildIndex());
        const std::vector<GameObject*> wake = staged.MoveInto(scene);
        e.SetActiveScene(scene);
        for (Scene* s : old) e.UnloadScene(s);
        Log::Info("Loaded scene '{}' (build index {})", name, staged.buildIndex());
        // Waking comes last, so start-up code in the new objects already finds their scene active
        // and UnloadScene called on the old ones.
        e.ActivateRoots(wake);
    }

    std::deque<std::shared_ptr<AsyncOperation>> queue;
    std::optional<ContentError> lastError;
    int objectsPerFrame = 256;

private:
    std::string _buildRoot;
    std::optional<BuildList> _build;
    std::optional<ContentError> _buildError;
};

namespace {
SceneManager::System& Sys() { return Engine::Current().System<SceneManager::System>(); }
}  // namespace

void SceneManager::System::EndOfFrame() {
    while (!queue.empty() && queue.front()->_done) queue.pop_front();
    if (queue.empty()) return;
    const std::shared_ptr<AsyncOperation> op = queue.front();
    // The error is taken by value because callers pass a reference into the StagedScene that is
    // destroyed here.
    auto fail = [&](ContentError error) {
        op->_error = error;
        op->_done = true;
        if (op->_staged) op->_staged->Discard();
        op->_staged.reset();
        queue.pop_front();
        Failed(error);
    };
    if (!op->_opened) {
        op->_opened = true;
        std::string path;
        ContentError error;
        // The path is looked up again when the load's turn comes, since the content root can
        // change while it waits.
        if (!PathFor(op->_buildIndex, path, error)) return fail(error);
        op->_staged = std::make_unique<StagedScene>(ContentLibrary::Current(), path, op->_buildIndex);
        if (!op->_staged->Open()) return fail(op->_staged->error());
    }
    StagedScene& staged = *op->_staged;
    if (!staged.ready()) {
        staged.BuildSome(objectsPerFrame);
        if (staged.failed()) return fail(staged.error());
        const size_t total = staged.rootCount();
        // Progress counts roots, not objects: 3 of 4 roots built gives 0.675. A scene without
        // roots goes straight to 0.9, which also avoids dividing by zero.
        op->_progress = staged.ready() || total == 0
                            ? 0.9f
                            : 0.9f * static_cast<float>(staged.builtRoots()) / static_cast<float>(total);
        return;  // building is this frame's work
    }
    const long long frame = Engine::Current().time().frameCount;
    // Allowed during frame 10, a finished load activates at the end of frame 11 at the earliest.
    if (!op->_allow || frame <= op->_allowedFrame) return;
    // The operation leaves the queue before objects wake, so loads they request line up behind the
    // remaining ones. The local shared pointer keeps it alive, and it reads as not done until
    // Activate returns.
    queue.pop_front();
    Activate(staged);
    op->_staged.reset();
    op->_progress = 1.0f;
    op->_done = true;
}

int SceneManager::sceneCountInBuild() {
    const BuildList* build = Sys().Build();
    return build ? static_cast<int>(build->scenes.size()) : 0;
}

std::string SceneManager::GetScenePathByBuildIndex(int buildIndex) {
    const BuildList* build = Sys().Build();
    if (!build || buildIndex < 0 || buildIndex >= static_cast<int>(build->scenes.size())) return {};
    return build->scenes[static_cast<size_t>(buildIndex)];
}

int SceneManager::GetBuildIndexByScenePath(const std::string& path) {
    const BuildList* build = Sys().Build();
    if (!build) return -1;
    // Compares exact text with the normalized paths, so another spelling of the same file gives
    // -1. For a path listed twice the lower index wins.
    const auto it = std::find(build->scenes.begin(), build->scenes.end(), path);
    return it == build->scenes.end() ? -1 : static_cast<int>(it - build->scenes.begin());
}

std::vector<Scene*> SceneManager::GetLoadedScenes() { return Engine::Current().scenes(); }

Scene* SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

// Runs past the queue without clearing it: asynchronous loads already waiting still run later and
// replace this scene in turn.
bool SceneManager::LoadScene(int buildIndex) {
    System& sys = Sys();
    std::string path;
    ContentError error;
    if (!sys.PathFor(buildIndex, path, error)) {
        sys.Failed(error);
        return false;
    }
    StagedScene staged(ContentLibrary::Current(), path, buildIndex);
    if (!staged.Open() || !staged.BuildAll()) {
        sys.Failed(staged.error());
        return false;
    }
    sys.Activate(staged);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    System& sys = Sys();
    std::shared_ptr<AsyncOperation> op(new AsyncOperation(buildIndex));
    // Activation is allowed from the start, so the request itself counts as the moment of
    // permission and the load cannot activate in the frame that asked for it.
    op->_allowedFrame = Engine::Current().time().frameCount;
    std::string path;
    ContentError error;
    // A bad index is reported at once: the caller gets an operation that is already done and
    // failed, never null, and nothing is queued.
    if (!sys.PathFor(buildIndex, path, error)) {
        op->_error = error;
        op->_done = true;
        sys.Failed(error);
        return op;
    }
    sys.queue.push_back(op);
    return op;
}

const std::optional<ContentError>& SceneManager::lastError() { return Sys().lastError; }

// The lower limit of 1 matters because BuildAll passes -1 to mean no budget; a negative count
// would otherwise build a whole scene in one frame.
void SceneManager::SetObjectsPerFrame(int count) { Sys().objectsPerFrame = count < 1 ? 1 : count; }

}  // namespace engine
