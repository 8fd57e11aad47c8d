#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/core/asset_ref.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace content_detail {
class FileBuilder;
}

enum class ContentKind;

// The game's content for one engine: the content folder, the data assets and templates loaded so
// far. A data asset is loaded once and shared by everyone who names it. A template is built once
// and kept inactive in the holding scene (out of every scene, found by no search); Instantiate
// copies it. See content/README.md for the file formats.
class ContentLibrary : public EngineSystem {
public:
    static ContentLibrary& Current();

    // The content folder: given by the app or a test, else found on first use (FindContentRoot).
    const std::string& root();
    // Points the library at another folder and forgets what was loaded from the old one.
    void SetRoot(std::string root);

    // A data asset by its path under the content folder, e.g. "data/planets/planet_1.json". Empty,
    // with the fault logged, when the file is broken or holds another type.
    template <class T>
    AssetRef<T> LoadAsset(const std::string& path);
    // The asset as `type`, or null with `error` set.
    std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path, ContentError& error);

    // The root of a template by its path, e.g. "templates/pickup.json"; null, with the fault
    // logged, when the file is broken. Copies come from Instantiate(template, position, rotation).
    GameObject* LoadTemplate(const std::string& path);
    GameObject* LoadTemplate(const std::string& path, ContentError& error);

    // Loads any content file by its kind (scene, template, data asset, build list) and gives its
    // first fault. A scene is built out of every scene and thrown away; nothing of it wakes.
    std::optional<ContentError> Check(const std::string& path);

    // For the loaders: a template or asset named inside another file. A fault of the naming is
    // given in `fault` ("expected ..." text); a fault inside the named file in `fileFault`.
    GameObject* TemplateFor(const std::string& path, std::string& fault, std::optional<ContentError>& fileFault);
    std::shared_ptr<void> AssetFor(std::type_index type, const std::string& path, std::string& fault,
                                   std::optional<ContentError>& fileFault);
    // The inactive parent of every loaded template.
    Transform* templateHolder();

private:
    // Reads a file that must be of `kind`; `what` and `shape` word the faults.
    bool ReadFileOfKind(const std::string& norm, const std::string& asked, ContentKind kind, const char* what,
                        const char* shape, Json& doc, std::string& fault, std::optional<ContentError>& fileFault);
    struct LoadedAsset {
        std::string typeName;
        std::shared_ptr<void> object;  // the record as its registered type
        std::vector<std::pair<std::type_index, std::function<void*(void*)>>> bases;
    };
    bool Enter(const std::string& path, const char* what, std::string& fault);
    void Leave();

    std::optional<std::string> _root;
    std::map<std::string, Ref<GameObject>> _templates;
    std::map<std::string, LoadedAsset> _assets;
    std::vector<std::string> _loading;  // files being read, for cycles
    Ref<GameObject> _holder;
};

template <class T>
AssetRef<T> ContentLibrary::LoadAsset(const std::string& path) {
    ContentError error;
    std::shared_ptr<void> a = LoadAsset(std::type_index(typeid(T)), path, error);
    if (!a) {
        Log::Error("{}", error.ToString());
        return {};
    }
    return AssetRef<T>(std::static_pointer_cast<T>(a), path);
}

// What kind of content a parsed file is, by its outline.
enum class ContentKind { Unknown, Scene, Template, Asset, BuildList };
ContentKind KindOf(const Json& doc);
const char* KindName(ContentKind kind);

}  // namespace engine
