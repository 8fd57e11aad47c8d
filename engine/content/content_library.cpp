/*
 * Loads templates and data assets by path, keeps them for later requests, and checks content files
 * of several kinds. A request goes through path normalizing, a lookup in the map and
 * ReadFileOfKind, then Enter, a FileBuilder and Leave; a result enters its map once the file is
 * built and its references are resolved. Files named inside a file can come back through
 * TemplateFor and AssetFor, and _loading holds the chain that exposes a cycle. Faults use two
 * channels: `fault` is text that follows "expected " and blames the naming place, `fileFault` is a
 * complete error in the named file.
 */
#include "engine/content/content_library.h"

#include <cxxabi.h>

#include <filesystem>

#include "engine/content/content_json.h"
#include "engine/content/content_root.h"
#include "engine/content/file_builder.h"
#include "engine/content/scene_manager.h"

namespace engine {

using content_detail::FileBuilder;
using content_detail::FileKind;

namespace {

std::string TypeName(std::type_index type) {
    if (const RecordRegistry::Entry* e = RecordRegistry::Instance().Find(type)) return e->name;
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter. When it fails, the raw
    // type name serves.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string out = status == 0 && name ? name.get() : type.name();
    if (out.rfind("engine::", 0) == 0) out = out.substr(8);
    return out;
}

std::string Quoted(const std::string& s) { return Json(s).dump(); }

bool IsFile(const std::string& root, const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(root) / path, ec);
}

}  // namespace

// Looks at keys alone, and the first match wins: a document with both "objects" and "root" is a
// scene. Whether the values have the right form is left to the loaders.
ContentKind KindOf(const Json& doc) {
    if (!doc.is_object()) return ContentKind::Unknown;
    if (doc.contains("objects")) return ContentKind::Scene;
    if (doc.contains("root")) return ContentKind::Template;
    if (doc.contains("$type")) return ContentKind::Asset;
    if (doc.contains("scenes")) return ContentKind::BuildList;
    return ContentKind::Unknown;
}

const char* KindName(ContentKind kind) {
    switch (kind) {
        case ContentKind::Scene: return "a scene";
        case ContentKind::Template: return "a template";
        case ContentKind::Asset: return "a data asset";
        case ContentKind::BuildList: return "the build list";
        case ContentKind::Unknown: break;
    }
    return "no kind of content file";
}

ContentLibrary& ContentLibrary::Current() { return Engine::Current().System<ContentLibrary>(); }

const std::string& ContentLibrary::root() {
    if (!_root) _root = FindContentRoot();
    return *_root;
}

void ContentLibrary::SetRoot(std::string root) {
    // The same folder again keeps what is loaded. For another one the maps must be emptied, since
    // their keys are relative paths and an old entry would answer for a new file. Templates are
    // objects and need Destroy; assets live on while someone holds their shared_ptr.
    if (_root && *_root == root) return;
    _root = std::move(root);
    for (auto& [path, t] : _templates)
        if (GameObject* go = t.get()) Destroy(go);
    _templates.clear();
    _assets.clear();
}

Transform* ContentLibrary::templateHolder() {
    // Made on first use, and again if it has been destroyed, as the Ref then tests false.
    if (!_holder) _holder = content_detail::CreateHeldObject("Templates");
    return _holder->transform();
}

// Puts a file on the chain of files being read, or refuses one already there. With x, a, b
// loading, a request for a gives "a -> b -> a"; x is left out because the text starts at the
// repeated file. Each success needs one Leave; a refusal needs none, since nothing was pushed.
bool ContentLibrary::Enter(const std::string& path, const char* what, std::string& fault) {
    if (std::find(_loading.begin(), _loading.end(), path) != _loading.end()) {
        std::string chain;
        bool on = false;
        for (const std::string& p : _loading) {
            on = on || p == path;
            if (on) chain += p + " -> ";
        }
        fault = std::string(what) + " that does not lead back to itself, got " + Quoted(path) + " (" + chain + path + ")";
        return false;
    }
    _loading.push_back(path);
    return true;
}

void ContentLibrary::Leave() { _loading.pop_back(); }

bool ContentLibrary::ReadFileOfKind(const std::string& norm, const std::string& asked, ContentKind kind,
                                    const char* what, const char* shape, Json& doc, std::string& fault,
                                    std::optional<ContentError>& fileFault) {
    // Tested ahead of ReadContentJson, which would call a missing file a fault of the file itself;
    // here it belongs to the file that named it. `asked` keeps the path as written there, while
    // `norm` is used for reading.
    if (!IsFile(root(), norm)) {
        fault = std::string(what) + ", got " + Quoted(asked) + " (there is no such file)";
        return false;
    }
    if (auto e = ReadContentJson(root(), norm, doc)) {
        fileFault = std::move(*e);
        return false;
    }
    const ContentKind found = KindOf(doc);
    if (found == kind) return true;
    // A file of another kind is the naming file's fault; a file of no kind is its own.
    if (found != ContentKind::Unknown) {
        fault = std::string(what) + ", got " + Quoted(asked) + " (" + KindName(found) + ")";
    } else {
        fileFault = ContentError{norm, "", shape, {}};
    }
    return false;
}

GameObject* ContentLibrary::TemplateFor(const std::string& path, std::string& fault,
                                        std::optional<ContentError>& fileFault) {
    const std::optional<std::string> norm = NormalizeContentPath(path);
    if (!norm) {
        fault = "a template path inside the content folder, got " + Quoted(path);
        return nullptr;
    }
    // A Ref goes empty when its object is destroyed; such an entry is dropped and the file is
    // built again.
    if (auto it = _templates.find(*norm); it != _templates.end()) {
        if (GameObject* go = it->second.get()) return go;
        _templates.erase(it);
    }
    Json doc;
    if (!ReadFileOfKind(*norm, path, ContentKind::Template, "a template file",
                        "expected a template: an object {\"root\": {...}}", doc, fault, fileFault))
        return nullptr;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "root") {
            fileFault = ContentError{*norm, "/" + it.key(),
                                     "expected only \"root\" in a template file (unknown key " + Quoted(it.key()) + ")",
                                     {}};
            return nullptr;
        }
    }
    // Comes after the map lookup, so a finished template is handed out without counting as a
    // cycle. From here to Leave there is no early return, which keeps the chain balanced on
    // failure too.
    if (!Enter(*norm, "a template", fault)) return nullptr;
    FileBuilder builder(*this, *norm, FileKind::Template);
    GameObject* go = nullptr;
    {
        JsonScope s(builder.reader(), "root");
        go = builder.BuildObject(doc["root"], templateHolder(), true);
    }
    // Short-circuits: references are resolved only for a tree that was built. It happens before
    // Leave because resolving can load further templates, and those must be checked against the
    // chain.
    const bool ok = go && builder.ResolveReferences();
    Leave();
    if (!ok) {
        fileFault = builder.error();
        builder.Discard();
        return nullptr;
    }
    _templates[*norm] = go;
    return go;
}

std::shared_ptr<void> ContentLibrary::AssetFor(std::type_index type, const std::string& path, std::string& fault,
                                               std::optional<ContentError>& fileFault) {
    const std::optional<std::string> norm = NormalizeContentPath(path);
    if (!norm) {
        fault = "a data asset path inside the content folder, got " + Quoted(path);
        return nullptr;
    }
    auto it = _assets.find(*norm);
    if (it == _assets.end()) {
        Json doc;
        if (!ReadFileOfKind(*norm, path, ContentKind::Asset, "a data asset file",
                            "expected a data asset: an object with \"$type\" naming its type", doc, fault, fileFault))
            return nullptr;
        const Json& typeJson = doc["$type"];
        const RecordRegistry::Entry* entry =
            typeJson.is_string() ? RecordRegistry::Instance().Find(typeJson.get<std::string>()) : nullptr;
        if (!entry) {
            fileFault = ContentError{*norm, "/$type",
                                     "expected a registered data asset type (oxydome --list-components lists them), got " +
                                         JsonShortText(typeJson, 200),
                                     {}};
            return nullptr;
        }
        if (!entry->create) {
            fileFault = ContentError{*norm, "/$type",
                                     "expected a data asset type that can be made (" + entry->name + " is abstract)", {}};
            return nullptr;
        }
        if (!Enter(*norm, "a data asset", fault)) return nullptr;
        std::shared_ptr<void> made = entry->create();
        FileBuilder builder(*this, *norm, FileKind::Asset);
        const bool ok = ReadFieldList(*entry->fields(), made.get(), doc, builder.reader(), "$type") &&
                        builder.ResolveReferences();
        Leave();
        if (!ok) {
            fileFault = builder.error();
            return nullptr;
        }
        // Stored before the requested type is compared: a request for the wrong type fails but
        // leaves the asset loaded for the next one.
        it = _assets.emplace(*norm, LoadedAsset{entry->name, made, entry->bases}).first;
    }
    const LoadedAsset& a = it->second;
    // The result shares ownership with the stored record but points at the wanted base, whose
    // address can differ under multiple inheritance. No other branch returns a record, so `bases`
    // has to list the record's own type as well.
    for (const auto& [base, cast] : a.bases)
        if (base == type) return std::shared_ptr<void>(a.object, cast(a.object.get()));
    fault = "a data asset of type " + TypeName(type) + ", got " + Quoted(path) + " (it holds a " + a.typeName + ")";
    return nullptr;
}

std::shared_ptr<void> ContentLibrary::LoadAsset(std::type_index type, const std::string& path, ContentError& error) {
    std::string fault;
    std::optional<ContentError> fileFault;
    std::shared_ptr<void> a = AssetFor(type, path, fault, fileFault);
    // A fault inside the file wins. Otherwise the fault text is completed with "expected " and set
    // against the path as asked.
    if (!a) error = fileFault ? *fileFault : ContentError{path, "", "expected " + fault, {}};
    return a;
}

GameObject* ContentLibrary::LoadTemplate(const std::string& path, ContentError& error) {
    std::string fault;
    std::optional<ContentError> fileFault;
    GameObject* go = TemplateFor(path, fault, fileFault);
    if (!go) error = fileFault ? *fileFault : ContentError{path, "", "expected " + fault, {}};
    return go;
}

GameObject* ContentLibrary::LoadTemplate(const std::string& path) {
    ContentError error;
    GameObject* go = LoadTemplate(path, error);
    if (!go) Log::Error("{}", error.ToString());
    return go;
}

// Reads the file to learn its kind, then sends it through the loader of that kind. Templates and
// assets that pass stay in the library; a staged scene is discarded.
std::optional<ContentError> ContentLibrary::Check(const std::string& path) {
    const std::optional<std::string> norm = NormalizeContentPath(path);
    if (!norm) return ContentError{path, "", "expected a path inside the content folder", {}};
    Json doc;
    if (auto e = ReadContentJson(root(), *norm, doc)) return e;
    ContentError error;
    switch (KindOf(doc)) {
        case ContentKind::Scene: {
            content_detail::StagedScene staged(*this, *norm, -1);
            if (!staged.Open() || !staged.BuildAll()) return staged.error();
            staged.Discard();
            return std::nullopt;
        }
        case ContentKind::Template:
            if (!LoadTemplate(*norm, error)) return error;
            return std::nullopt;
        case ContentKind::Asset: {
            // Any type will do: ask for the one the file names.
            const RecordRegistry::Entry* entry =
                doc["$type"].is_string() ? RecordRegistry::Instance().Find(doc["$type"].get<std::string>()) : nullptr;
            // For an unregistered $type the void type merely fills the argument: on a first load
            // AssetFor looks the name up itself and stops at /$type before comparing types.
            if (!LoadAsset(entry ? entry->type : std::type_index(typeid(void)), *norm, error)) return error;
            return std::nullopt;
        }
        case ContentKind::BuildList: {
            BuildList list;
            if (auto e = ReadBuildList(root(), *norm, list)) return e;
            return std::nullopt;
        }
        case ContentKind::Unknown: break;
    }
    return ContentError{*norm, "",
                        "expected a content file: a scene {\"objects\": [...]}, a template {\"root\": {...}}, a data "
                        "asset {\"$type\": ...} or the build list {\"scenes\": [...]}",
                        {}};
}

}  // namespace engine
