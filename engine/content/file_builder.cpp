/*
 * Turns parsed content JSON into game objects and components, and stages a whole scene out of
 * sight until it can be moved into place. FileBuilder makes the objects first, noting ids and
 * queued references on the way, and fills in the references once every object exists. StagedScene
 * drives it: Open checks the file, BuildSome is called until it returns true, and MoveInto then
 * hands the roots to a scene. Everything is built under an inactive holder so that nothing wakes
 * early. The first error is kept, and a failed build destroys what it made.
 */
#include "engine/content/file_builder.h"

#include <algorithm>
#include <set>

#include "engine/content/content_json.h"
#include "engine/content/content_library.h"
#include "engine/core/engine.h"

namespace engine::content_detail {

namespace {

const std::vector<std::string> kObjectKeys = {"name",  "id",       "active",     "tag",      "layer",
                                              "position", "rotation", "scale", "components", "children",
                                              "template"};
const std::vector<std::string> kComponentKeys = {"type", "id", "enabled", "settings"};

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

// Dumping through Json adds the quotes and escapes special characters in the text.
std::string Quoted(const std::string& s) { return Json(s).dump(); }

// Words a reference target for error messages. A null pointer fails both casts and ends up as
// "something".
std::string Describe(const Object* o) {
    if (const auto* go = dynamic_cast<const GameObject*>(o)) return "the object '" + go->name() + "'";
    if (const auto* c = dynamic_cast<const Component*>(o))
        return "the component " + c->typeInfo().name + " of '" + c->gameObject()->name() + "'";
    return "something";
}

}  // namespace

// Makes an inactive object without a parent and moves it from the engine's current roots to those
// of the holding scene. Whatever is built below it is inactive in the hierarchy, whatever its own
// active flag says.
GameObject* CreateHeldObject(const std::string& name) {
    Engine& e = Engine::Current();
    GameObject* go = GameObject::Create(name, nullptr, false);
    e.RemoveRoot(go);
    e.AddRoot(go, e.holdingScene());
    return go;
}

// ---- file builder ----

FileBuilder::FileBuilder(ContentLibrary& library, std::string file, FileKind kind)
    : _library(library), _file(std::move(file)), _kind(kind) {
    // The lambda captures this, so the builder must stay at one address while its reader is in
    // use; StagedScene keeps it behind a unique_ptr. A fault inside the asset's own file is
    // recorded as a nested error, placed at the reference being read.
    _reader.resolveAsset = [this](std::type_index type, const std::string& path, std::string& error) {
        std::optional<ContentError> nested;
        std::shared_ptr<void> a = _library.AssetFor(type, path, error, nested);
        if (nested) FailNested(std::move(*nested), _reader.pointer());
        return a;
    };
}

// Errors come from two places: those set by FailAt or FailNested are in _error, and the rest are
// held by the reader. Call this only after a failure.
ContentError FileBuilder::error() const {
    if (_error) return *_error;
    return ContentError{_file, _reader.errorPointer(), _reader.error(), {}};
}

bool FileBuilder::Fail(const std::string& what) { return _reader.Fail(what); }
bool FileBuilder::Fail(const std::string& what, const Json& got) { return _reader.Fail(what, got); }

// For errors found when the reader is no longer at the faulty value, such as references resolved
// after the build. An earlier error is kept and the new one dropped; the result is false either
// way, so callers can return it directly.
bool FileBuilder::FailAt(const std::string& pointer, std::string message) {
    if (!failed()) _error = ContentError{_file, pointer, std::move(message), {}};
    return false;
}

// Takes over an error from another file that this one loads. The via text is filled only when
// empty, so it names the file nearest the fault: if c fails while b loads it, and b's error then
// reaches a, via still says where b named c.
bool FileBuilder::FailNested(ContentError nested, const std::string& pointer) {
    if (failed()) return false;
    if (nested.via.empty()) nested.via = _file + " at " + (pointer.empty() ? std::string("(top level)") : pointer);
    _error = std::move(nested);
    return false;
}

// Objects and components share one id table, so a component can't reuse an object's id. The
// pointer stored with each id lets the message for a duplicate say where the first one is. The
// scope must be opened first, since it makes that pointer end in "id".
bool FileBuilder::ReadId(const Json& j, Object* target) {
    JsonScope s(_reader, "id");
    if (!j.is_string() || j.get<std::string>().empty()) return Fail("an id (a string that is not empty)", j);
    const std::string id = j.get<std::string>();
    if (auto it = _ids.find(id); it != _ids.end())
        return Fail("an id not used before in this file (" + it->second.pointer + " has it already)", j);
    _ids.emplace(id, Target{target, _reader.pointer()});
    return true;
}

// Applies only the keys that are present, so a template instance keeps the copied value for the
// others.
bool FileBuilder::ReadPose(const Json& j, Transform* t) {
    if (auto it = j.find("position"); it != j.end()) {
        JsonScope s(_reader, "position");
        Vector3 p;
        if (!FieldJson<Vector3>::Read(p, *it, _reader)) return false;
        t->SetLocalPosition(p);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        JsonScope s(_reader, "rotation");
        // The length picks the form: [0, 90, 0] is a turn of 90 degrees about y, while [0, 0, 0,
        // 2] is a quaternion and is normalized to [0, 0, 0, 1]. Other lengths fail.
        if (it->is_array() && it->size() == 4) {
            Quaternion q;
            if (!FieldJson<Quaternion>::Read(q, *it, _reader)) return false;
            t->SetLocalRotation(q.normalized());
        } else {
            Vector3 e;
            if (!it->is_array() || it->size() != 3)
                return Fail("a rotation as Euler angles in degrees [x, y, z] or a quaternion [x, y, z, w]", *it);
            if (!FieldJson<Vector3>::Read(e, *it, _reader)) return false;
            t->SetLocalRotation(Quaternion::Euler(e));
        }
    }
    if (auto it = j.find("scale"); it != j.end()) {
        JsonScope s(_reader, "scale");
        Vector3 sc;
        if (!FieldJson<Vector3>::Read(sc, *it, _reader)) return false;
        t->SetLocalScale(sc);
    }
    return true;
}

// Builds one object and, by recursion, its children. The name and active flag are read before
// anything is created because creation needs them. On failure it returns null with the error
// recorded and leaves the half-built objects in place; Discard removes them later through the
// roots.
GameObject* FileBuilder::BuildObject(const Json& j, Transform* parent, bool isRoot, int depth) {
    // Deeper than any scene needs; it keeps a runaway file from exhausting the stack.
    constexpr int kMaxDepth = 200;
    if (depth > kMaxDepth) {
        Fail("at most " + std::to_string(kMaxDepth) + " levels of children");
        return nullptr;
    }
    if (!j.is_object()) {
        Fail("an object (a game object)", j);
        return nullptr;
    }
    // Unknown keys are refused before anything is made, so a misspelled key gives an error instead
    // of being silently ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end()) {
            JsonScope s(_reader, it.key());
            Fail("one of the keys " + Join(kObjectKeys) + " (unknown key " + Quoted(it.key()) + ")");
            return nullptr;
        }
    }
    std::optional<std::string> name;
    if (auto it = j.find("name"); it != j.end()) {
        JsonScope s(_reader, "name");
        if (!it->is_string()) {
            Fail("a name (a string)", *it);
            return nullptr;
        }
        name = it->get<std::string>();
    }
    std::optional<bool> active;
    if (auto it = j.find("active"); it != j.end()) {
        JsonScope s(_reader, "active");
        if (!it->is_boolean()) {
            Fail("a bool", *it);
            return nullptr;
        }
        active = it->get<bool>();
    }

    GameObject* go = nullptr;
    if (auto it = j.find("template"); it != j.end()) {
        // An instance can still set its own name, active flag, id, tag, layer and pose on top of
        // the copy.
        for (const char* key : {"components", "children"}) {
            if (j.contains(key)) {
                JsonScope s(_reader, key);
                Fail(std::string("no \"") + key + "\" on a template instance (they belong in the template)");
                return nullptr;
            }
        }
        JsonScope s(_reader, "template");
        if (!it->is_string()) {
            Fail("the path of a template file", *it);
            return nullptr;
        }
        const std::string path = it->get<std::string>();
        std::string fault;
        std::optional<ContentError> nested;
        GameObject* original = _library.TemplateFor(path, fault, nested);
        if (!original) {
            if (nested) FailNested(std::move(*nested), _reader.pointer());
            else Fail(fault);
            return nullptr;
        }
        // Under the inactive parent the copy wakes nothing.
        go = Instantiate(original, parent, false);
        if (!go) {
            Fail("a template that can be copied");
            return nullptr;
        }
        // The name is set in both cases, so it never depends on what Instantiate called the copy.
        // A missing active key leaves the copied flag alone.
        go->SetName(name ? *name : original->name());
        if (active) go->SetActive(*active);
    } else {
        go = GameObject::Create(name ? *name : "GameObject", parent, active.value_or(true));
    }
    // Recorded before the remaining keys are read: if one of them fails, Discard can still find
    // this root. Children aren't listed, since they are reached through their parent.
    if (isRoot) _roots.emplace_back(go);

    if (auto it = j.find("id"); it != j.end() && !ReadId(*it, go)) return nullptr;
    if (auto it = j.find("tag"); it != j.end()) {
        JsonScope s(_reader, "tag");
        if (!it->is_string()) {
            Fail("a tag (a string)", *it);
            return nullptr;
        }
        go->SetTag(it->get<std::string>());
    }
    if (auto it = j.find("layer"); it != j.end()) {
        JsonScope s(_reader, "layer");
        int layer = 0;
        if (!FieldJson<int>::Read(layer, *it, _reader)) return nullptr;
        if (layer < 0 || layer > 31) {
            Fail("a layer from 0 to 31", *it);
            return nullptr;
        }
        go->SetLayer(layer);
    }
    if (!ReadPose(j, go->transform())) return nullptr;

    if (auto it = j.find("components"); it != j.end()) {
        JsonScope s(_reader, "components");
        if (!it->is_array()) {
            Fail("a list of components", *it);
            return nullptr;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            JsonScope si(_reader, i);
            if (!BuildComponent(go, (*it)[i])) return nullptr;
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        JsonScope s(_reader, "children");
        if (!it->is_array()) {
            Fail("a list of child objects", *it);
            return nullptr;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            JsonScope si(_reader, i);
            if (!BuildObject((*it)[i], go->transform(), false, depth + 1)) return nullptr;
        }
    }
    return go;
}

// Adds one component. The type is looked up and checked before AddComponent, because an abstract
// type is registered without a create function. References met in the settings are queued in the
// reader, as their targets may come later in the file.
bool FileBuilder::BuildComponent(GameObject* go, const Json& j) {
    if (!j.is_object()) return Fail("an object (a component)", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(kComponentKeys.begin(), kComponentKeys.end(), it.key()) == kComponentKeys.end()) {
            JsonScope s(_reader, it.key());
            return Fail("one of the keys " + Join(kComponentKeys) + " (unknown key " + Quoted(it.key()) + ")");
        }
    }
    auto typeIt = j.find("type");
    if (typeIt == j.end()) return Fail("\"type\" naming the component's type");
    const TypeInfo* type = nullptr;
    {
        JsonScope s(_reader, "type");
        if (!typeIt->is_string()) return Fail("a component type name", *typeIt);
        type = ComponentRegistry::Instance().Find(typeIt->get<std::string>());
        if (!type) return Fail("a registered component type (oxydome --list-components lists them)", *typeIt);
        if (!type->create) return Fail("a component type that can be made (" + type->name + " is abstract)");
    }
    Component* c = go->AddComponent(*type);
    if (!c) return Fail("a component that can be added to '" + go->name() + "'");
    if (auto it = j.find("enabled"); it != j.end()) {
        JsonScope s(_reader, "enabled");
        if (!it->is_boolean()) return Fail("a bool", *it);
        c->SetEnabled(it->get<bool>());
    }
    if (auto it = j.find("settings"); it != j.end()) {
        JsonScope s(_reader, "settings");
        // The field list works on an untyped pointer, so self must turn the Component pointer into
        // the one that this type's fields expect.
        if (!ReadFieldList(*type->fields, type->self(c), *it, _reader)) return false;
    }
    if (auto it = j.find("id"); it != j.end() && !ReadId(*it, c)) return false;
    return true;
}

// Follows a path such as "Base/Turret/Gun" one name at a time, starting from the roots. All
// matches are kept at each level, so two guns under one turret give two results and the caller can
// report the ambiguity. An object with a slash in its name can't be reached this way.
std::vector<GameObject*> FileBuilder::FindPath(const std::string& path) const {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // The roots are weak to destruction: one that is gone gives null and is skipped.
    std::vector<GameObject*> at;
    for (const Ref<GameObject>& r : _roots)
        if (GameObject* go = r.get(); go && go->name() == parts[0]) at.push_back(go);
    for (size_t i = 1; i < parts.size(); ++i) {
        std::vector<GameObject*> next;
        for (GameObject* go : at)
            for (Transform* child : go->transform()->children())
                if (child->gameObject()->name() == parts[i]) next.push_back(child->gameObject());
        at = std::move(next);
    }
    return at;
}

// Works in two steps: find the object the value names, by id, path or template, then fit it to the
// type the field wants. Errors go through FailAt with the pointer saved when the reference was
// queued, because the reader has moved on since.
bool FileBuilder::ResolveOne(JsonReader::PendingRef& ref) {
    const Json& v = ref.value;
    const std::string wanted = "a reference to a " + ref.expected;
    auto fail = [&](const std::string& what) { return FailAt(ref.pointer, "expected " + what + ", got " + JsonShortText(v, 200)); };

    std::string form;
    std::string name;
    // A bare string is short for {"id": ...}. The object form must hold exactly one key, so an id
    // and a path can't be given together.
    if (v.is_string()) {
        form = "id";
        name = v.get<std::string>();
    } else if (v.is_object() && v.size() == 1 &&
               (v.contains("id") || v.contains("path") || v.contains("template")) && v.begin()->is_string()) {
        form = v.begin().key();
        name = v.begin()->get<std::string>();
    } else {
        return fail("a reference: an id, {\"id\": ...}, {\"path\": ...}, {\"template\": ...} or null");
    }

    Object* target = nullptr;
    if (form == "template") {
        // The written path is normalized before the comparison, so "data/./a.json" still matches
        // the file data/a.json. Such a reference gets the root being built and doesn't go through
        // the library.
        if (_kind == FileKind::Template && NormalizeContentPath(name) == _file && !_roots.empty()) {
            target = _roots.front().get();  // a template naming itself: copies name their own root
        } else {
            std::string fault;
            std::optional<ContentError> nested;
            target = _library.TemplateFor(name, fault, nested);
            if (nested) return FailNested(std::move(*nested), ref.pointer);
            if (!target) return FailAt(ref.pointer, "expected " + fault);
        }
    } else if (_kind == FileKind::Asset) {
        return fail("a template reference {\"template\": ...} (a data asset has no objects to name by " + form + ")");
    } else if (form == "id") {
        auto it = _ids.find(name);
        if (it == _ids.end()) return fail("the id of an object or component in this file (there is no such id)");
        target = it->second.object;
    } else {
        const std::vector<GameObject*> found = FindPath(name);
        if (found.empty()) return fail("a path of object names from a root of this file (nothing is there)");
        if (found.size() > 1)
            return fail("a path that names one object (" + std::to_string(found.size()) +
                        " objects match; give the one you mean an id)");
        target = found.front();
    }

    // An object stands for its components: the first of the wanted type. A component stands for
    // its object.
    if (ref.assign(target)) return true;
    // A successful assign ends the search, so with two components of the wanted type the earlier
    // one in the object's list is taken.
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        for (const auto& c : go->components())
            if (ref.assign(c.get())) return true;
        return fail(wanted + " (" + Describe(target) + " has no " + ref.expected + ")");
    }
    // A component leads only to its own object, not to the other components on it; to reach one of
    // those, the reference must name the object.
    if (auto* c = dynamic_cast<Component*>(target); c && ref.assign(c->gameObject())) return true;
    return fail(wanted + " (" + Describe(target) + " is not one)");
}

// Call this after the last root is built, since a reference may point forward in the file. It
// stops at the first one that fails, and the queue is cleared only when all have resolved.
bool FileBuilder::ResolveReferences() {
    if (failed()) return false;
    for (JsonReader::PendingRef& ref : _reader.pending())
        if (!ResolveOne(ref)) return false;
    _reader.pending().clear();
    return true;
}

// Destroys the roots that still exist and forgets the ids and queued references. The recorded
// error stays, so error() still works afterwards.
void FileBuilder::Discard() {
    for (const Ref<GameObject>& r : _roots)
        if (GameObject* go = r.get()) Destroy(go);
    _roots.clear();
    _ids.clear();
    _reader.pending().clear();
}

// ---- staged scene ----

StagedScene::StagedScene(ContentLibrary& library, std::string path, int buildIndex)
    : _library(library), _path(std::move(path)), _buildIndex(buildIndex) {}

// With no current engine there is nothing to destroy the objects through, so the cleanup is
// skipped.
StagedScene::~StagedScene() {
    if (Engine::TryCurrent()) Discard();
}

// Copies the builder's error, unless one is set already, and then discards the staged objects. It
// returns false in every case so that BuildSome can return its result.
bool StagedScene::TakeError() {
    if (!_error && _builder && _builder->failed()) _error = _builder->error();
    if (_error) Discard();
    return false;
}

// Does all checks of the file's outer shape before the builder and holder are created, so a
// failure here leaves no objects behind.
bool StagedScene::Open() {
    if (auto e = ReadContentJson(_library.root(), _path, _doc)) {
        _error = std::move(*e);
        return false;
    }
    const ContentKind kind = KindOf(_doc);
    if (kind != ContentKind::Scene) {
        _error = ContentError{_path, "",
                              std::string("expected a scene: an object {\"objects\": [...]}") +
                                  (kind == ContentKind::Unknown ? "" : std::string(", got ") + KindName(kind)),
                              {}};
        return false;
    }
    for (auto it = _doc.begin(); it != _doc.end(); ++it) {
        if (it.key() != "objects") {
            _error = ContentError{_path, "/" + it.key(), "expected only \"objects\" in a scene file (unknown key " +
                                                             Quoted(it.key()) + ")",
                                  {}};
            return false;
        }
    }
    // Points into _doc, which must stay unchanged until the build is done.
    _entries = &_doc["objects"];
    if (!_entries->is_array()) {
        _error = ContentError{_path, "/objects", "expected a list of objects, got " + JsonKindName(*_entries), {}};
        return false;
    }
    _builder = std::make_unique<FileBuilder>(_library, _path, FileKind::Scene);
    _holder = CreateHeldObject("Loading " + _path);
    return true;
}

// Builds whole root entries until the budget of new game objects is used up. The budget is checked
// after each entry, so it can be exceeded: with entries of 3, 4 and 5 objects and a budget of 5,
// the first call makes 7 and the second finishes. Zero builds one entry per call, and a negative
// budget builds them all. False means either unfinished or failed, so the caller must check for an
// error to tell them apart.
bool StagedScene::BuildSome(int budget) {
    if (_error || !_builder) return false;
    if (_ready) return true;
    Engine& e = Engine::Current();
    const size_t before = e.gameObjectCount();
    JsonReader& r = _builder->reader();
    while (_next < _entries->size()) {
        // Other code can run between calls and destroy the holder, so it is checked before each
        // entry.
        if (!_holder) {
            _error = ContentError{_path, "", "expected the scene being loaded to stay (it was destroyed)", {}};
            return TakeError();
        }
        {
            JsonScope s(r, "objects");
            JsonScope si(r, _next);
            if (!_builder->BuildObject((*_entries)[_next], _holder->transform(), true)) return TakeError();
        }
        ++_next;
        if (budget >= 0 && e.gameObjectCount() - before >= static_cast<size_t>(budget)) break;
    }
    // If the budget ran out on the last entry, the references are still resolved in this same
    // call.
    if (_next < _entries->size()) return false;
    if (!_builder->ResolveReferences()) return TakeError();
    _ready = true;
    return true;
}

// Moves the finished roots into the scene and returns, in file order, those the file wants active.
// They are handed over switched off, so the caller can wake them once all are in place. Before the
// build is ready it changes nothing and returns an empty list.
std::vector<GameObject*> StagedScene::MoveInto(Scene* scene) {
    Engine& e = Engine::Current();
    std::vector<GameObject*> wake;
    if (!_ready) return wake;
    for (const Ref<GameObject>& r : _builder->roots()) {
        GameObject* go = r.get();
        if (!go) continue;
        // The flag must be read before it is cleared. A root left active would become active in
        // the hierarchy as soon as it leaves the inactive holder, while later roots are still
        // waiting to move.
        const bool active = go->activeSelf();
        go->SetActive(false);  // it is inactive in the hierarchy already: no callbacks
        go->transform()->SetParent(nullptr, false);
        e.RemoveRoot(go);
        e.AddRoot(go, scene);
        if (active) wake.push_back(go);
    }
    // The holder goes only after the roots have left it. Dropping the builder as well means that a
    // later Discard can't touch the moved objects.
    if (GameObject* h = _holder.get()) Destroy(h);
    _holder.reset();
    _builder.reset();
    _ready = false;
    return wake;
}

// Clears the references it destroys through, so a second run finds nothing to do. The builder
// itself is kept, and _error is left for the caller to read.
void StagedScene::Discard() {
    if (_builder) _builder->Discard();
    if (GameObject* h = _holder.get()) Destroy(h);
    _holder.reset();
    _ready = false;
}

}  // namespace engine::content_detail
