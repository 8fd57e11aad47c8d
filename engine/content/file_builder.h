#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/core/game_object.h"

namespace engine {

class ContentLibrary;
class Scene;

namespace content_detail {

enum class FileKind { Scene, Template, Asset };

// Reads one content file into objects and settings: object and component entries, ids, and the
// references that are resolved once the whole file is read. Everything it builds hangs under a
// parent that is inactive and out of every scene, so nothing wakes while it works; on a fault the
// caller discards it all.
class FileBuilder {
public:
    FileBuilder(ContentLibrary& library, std::string file, FileKind kind);
    FileBuilder(const FileBuilder&) = delete;
    FileBuilder& operator=(const FileBuilder&) = delete;

    const std::string& file() const { return _file; }
    JsonReader& reader() { return _reader; }

    // Builds one object entry (with its components and children) under `parent`, at the reader's
    // pointer. Null on a fault.
    GameObject* BuildObject(const Json& j, Transform* parent, bool isRoot, int depth = 0);
    // Resolves every reference read so far.
    bool ResolveReferences();
    // Destroys everything built.
    void Discard();

    bool failed() const { return _error.has_value() || _reader.failed(); }
    ContentError error() const;
    const std::vector<Ref<GameObject>>& roots() const { return _roots; }
    // A fault at the reader's pointer ("expected ..." is added).
    bool Fail(const std::string& what);
    bool Fail(const std::string& what, const Json& got);
    // A fault found in a file this one names.
    bool FailNested(ContentError nested, const std::string& pointer);

private:
    struct Target {
        Object* object;
        std::string pointer;
    };
    bool BuildComponent(GameObject* go, const Json& j);
    bool ReadId(const Json& j, Object* target);
    bool ReadPose(const Json& j, Transform* t);
    bool FailAt(const std::string& pointer, std::string message);
    bool ResolveOne(JsonReader::PendingRef& ref);
    std::vector<GameObject*> FindPath(const std::string& path) const;

    ContentLibrary& _library;
    std::string _file;
    FileKind _kind;
    JsonReader _reader;
    std::map<std::string, Target> _ids;
    std::vector<Ref<GameObject>> _roots;
    std::optional<ContentError> _error;
};

// A scene file read and built out of every scene, so that the scenes that are open stay untouched
// until it activates. Building can be spread over frames.
class StagedScene {
public:
    StagedScene(ContentLibrary& library, std::string path, int buildIndex);
    ~StagedScene();
    StagedScene(const StagedScene&) = delete;
    StagedScene& operator=(const StagedScene&) = delete;

    // Reads the file and checks its outline; builds nothing yet.
    bool Open();
    // Builds roots until about `budget` objects were made (at least one root), then resolves the
    // references once the last root is built. True when all is built and resolved.
    bool BuildSome(int budget);
    bool BuildAll() { return BuildSome(-1); }

    bool failed() const { return _error.has_value(); }
    const ContentError& error() const { return *_error; }
    size_t rootCount() const { return _entries ? _entries->size() : 0; }
    size_t builtRoots() const { return _next; }
    bool ready() const { return _ready; }
    const std::string& path() const { return _path; }
    int buildIndex() const { return _buildIndex; }

    // Moves the built roots into `scene`, inactive; gives the ones to activate, in file order.
    std::vector<GameObject*> MoveInto(Scene* scene);
    void Discard();

private:
    bool TakeError();

    ContentLibrary& _library;
    std::string _path;
    int _buildIndex;
    Json _doc;
    const Json* _entries = nullptr;
    std::unique_ptr<FileBuilder> _builder;
    Ref<GameObject> _holder;
    size_t _next = 0;
    bool _ready = false;
    std::optional<ContentError> _error;
};

// Creates an inactive root object in the engine's holding scene.
GameObject* CreateHeldObject(const std::string& name);

}  // namespace content_detail
}  // namespace engine
