/*
 * Creates, activates, searches and copies game objects. Create hands each new object to the
 * engine, while the object itself owns its components. Create and AddComponent both go through
 * Attach, which needs the component's type set beforehand and keeps the transform in slot 0.
 * Copying runs in stages: CloneTree builds an inactive copy and records source-to-copy pairs, then
 * InstantiateImpl remaps references, places the root and activates it last, so no hook sees a
 * half-built tree. FindTwin locates one component of the original in the finished copy by its
 * position.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() = default;

// A destroyed parent counts as no parent, so the object becomes a root. The caller gets a plain
// pointer it must not delete, because Register takes the ownership.
GameObject* GameObject::Create(std::string name, Transform* parent, bool active) {
    Engine& e = Engine::Current();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->_activeSelf = active;
    auto t = std::make_unique<Transform>();
    // Attach reads the execution order and the transform flag through the type, so it must be set
    // before that call.
    t->_type = &ComponentRegistry::Of<Transform>();
    go->Attach(std::move(t));
    e.Register(std::move(owned));
    if (parent && !parent->IsDestroyed()) {
        go->_transform->_parent = parent;
        parent->_children.push_back(go->_transform);
        go->SetSceneRecursive(parent->gameObject()->scene());
        if (active && parent->gameObject()->activeInHierarchy()) e.OnBecameActive(go);
    } else {
        e.AddRoot(go, nullptr);
        if (active) e.OnBecameActive(go);
    }
    return go;
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    const auto slash = nameOrPath.find('/');
    const std::string head = slash == std::string::npos ? nameOrPath : nameOrPath.substr(0, slash);
    GameObject* found = nullptr;
    Engine::Current().ForEachGameObject([&](GameObject& go) {
        // The walk is not stopped after a match; the remaining calls just return, so the first
        // match wins.
        if (found || !go.activeInHierarchy()) return;
        if (slash == std::string::npos) {
            if (go.name() == nameOrPath) found = &go;
        } else if (!go.transform()->parent() && go.name() == head) {
            // For "a/b/c" the slash is at index 1: head is "a" and the search below that root is
            // for "b/c".
            Transform* t = go.transform()->Find(nameOrPath.substr(slash + 1));
            // An active root can hold an inactive descendant, so the target's own state is checked
            // as well.
            if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
        }
    });
    return found;
}

// Stores the object's own flag and tells the engine only when the effective state changes. Under
// an inactive parent just the flag changes, and setting the same value twice does nothing.
void GameObject::SetActive(bool active) {
    if (IsDestroyed() || _activeSelf == active) return;
    Engine& e = Engine::Current();
    _activeSelf = active;
    const Transform* parent = _transform->parent();
    const bool parentActive = !parent || parent->gameObject()->activeInHierarchy();
    if (active) {
        if (parentActive) e.OnBecameActive(this);
    } else if (_activeInHierarchy) {
        e.OnBecameInactive(this);
    }
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A game object's layer must be between 0 and 31 (got {} for '{}').", layer, _name);
        return;
    }
    _layer = layer;
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->_sequence = Engine::Current().NextSequence();
    raw->_order = raw->_type->executionOrder;
    if (raw->_type->isTransform) {
        // Ownership moves on through release(); raw stays valid because ReplaceTransform stores
        // the same object in _components.
        ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(c.release())));
        return raw;
    }
    _components.push_back(std::move(c));
    return raw;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    Transform* fresh = t.get();
    // Everything is copied while the old transform still exists, since the assignment to slot 0
    // below frees it.
    if (Transform* old = _transform) {
        // Keep pose and hierarchy; the old transform dies for every Ref.
        fresh->_localPosition = old->_localPosition;
        fresh->_localRotation = old->_localRotation;
        fresh->_localScale = old->_localScale;
        fresh->_parent = old->_parent;
        fresh->_children = old->_children;
        for (Transform* child : fresh->_children) child->_parent = fresh;
        if (old->_parent) {
            // The pointer is swapped in place, so the object keeps its sibling index.
            for (Transform*& sibling : old->_parent->_children)
                if (sibling == old) sibling = fresh;
        }
        old->MarkDestroyed();
        // The replacement takes over the old sequence number and lifecycle flags, so it continues
        // where the old one stood. AddComponent therefore does not wake a transform.
        fresh->_sequence = old->_sequence;
        fresh->_awoken = old->_awoken;
        fresh->_live = old->_live;
        fresh->_started = old->_started;
        _components[0] = std::move(t);
    } else {
        // The transform must be at index 0, because replacing it and cloning both rely on that
        // slot.
        _components.insert(_components.begin(), std::move(t));
    }
    _transform = fresh;
    fresh->MarkChanged();  // lets a replacing transform (a RectTransform) take over the pose
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (IsDestroyed()) return nullptr;
    if (!type.create) {
        Log::Error("Cannot add a component of type '{}' to '{}': the type cannot be created.", type.name, _name);
        return nullptr;
    }
    // Asking for the exact transform type already present returns it; a different transform type
    // replaces it.
    if (type.isTransform && _transform && typeid(*_transform) == type.type) return _transform;
    std::unique_ptr<Component> c = type.create();
    c->_type = &type;
    Component* raw = Attach(std::move(c));
    // On an object that is not active in the hierarchy the component stays asleep until
    // activation.
    if (_activeInHierarchy && !raw->_type->isTransform) Engine::Current().WakeAndEnable(raw);
    return raw;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (Transform* child : _transform->children()) child->gameObject()->SetSceneRecursive(scene);
}

void GameObject::ForEachInChildren(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
    // Depth first, this object first; stops when visit returns false.
    std::function<bool(const GameObject&)> walk = [&](const GameObject& go) {
        // Returning true skips this object and its whole subtree but lets the walk go on to its
        // siblings.
        if (!includeInactive && !go.activeInHierarchy()) return true;
        if (!visit(go)) return false;
        for (const Transform* child : go.transform()->children())
            if (!walk(*child->gameObject())) return false;
        return true;
    };
    walk(*this);
}

// ---- instantiate ----

namespace {

// Holds what the remap pass needs: the copied components, and a map from each source object or
// component to its copy.
struct CloneJob {
    std::vector<Component*> clones;
    CloneMap map;
};

GameObject* CloneTree(const GameObject* src, Transform* parent, CloneJob& job) {
    // Built inactive so nothing wakes before every setting and reference is in place.
    GameObject* go = GameObject::Create(src->name(), parent, false);
    go->SetLayer(src->layer());
    go->SetTag(src->tag());
    job.map.Add(src, go);

    const Transform* st = src->transform();
    // This may replace the transform made by Create, so the pointer t is taken only afterwards.
    if (&st->typeInfo() != &go->transform()->typeInfo()) go->AddComponent(st->typeInfo());
    Transform* t = go->transform();
    // The pose first: settings a transform keeps of its own (a RectTransform's anchored position) win
    // over a local position its source never applied (a template that never woke).
    t->SetLocalScale(st->localScale());
    t->SetLocalPositionAndRotation(st->localPosition(), st->localRotation());
    for (const auto& f : *st->typeInfo().fields) f->Assign(t->typeInfo().self(t), st->typeInfo().self(const_cast<Transform*>(st)));
    job.map.Add(st, t);
    job.clones.push_back(t);

    // Index 0 is the transform, already handled above.
    for (size_t i = 1; i < src->components().size(); ++i) {
        const Component* sc = src->components()[i].get();
        Component* c = go->AddComponent(sc->typeInfo());
        if (!c) continue;
        c->SetEnabled(sc->enabled());
        const TypeInfo& type = sc->typeInfo();
        for (const auto& f : *type.fields) f->Assign(type.self(c), type.self(const_cast<Component*>(sc)));
        job.map.Add(sc, c);
        job.clones.push_back(c);
    }
    for (const Transform* child : st->children()) {
        GameObject* cc = CloneTree(child->gameObject(), t, job);
        // The copied ancestors are still inactive, so this restores the child's flag without
        // waking it.
        cc->SetActive(child->gameObject()->activeSelf());
    }
    return go;
}

GameObject* InstantiateImpl(const GameObject* original, Transform* parent, const Vector3* position,
                            const Quaternion* rotation, bool worldPositionStays) {
    if (!original || original->IsDestroyed()) {
        Log::Error("Instantiate was given an object that does not exist.");
        return nullptr;
    }
    CloneJob job;
    // Building without a parent leaves the source's child lists unchanged during the walk, even
    // when the requested parent lies inside the original.
    GameObject* root = CloneTree(original, nullptr, job);
    // Remapping waits for the full tree, because a reference may point to an object that is copied
    // later in the walk.
    for (Component* c : job.clones) {
        const TypeInfo& type = c->typeInfo();
        for (const auto& f : *type.fields) f->Remap(type.self(c), job.map);
    }
    root->SetName(original->name() + "(Clone)");
    Transform* t = root->transform();
    if (position) {
        // Parenting comes first, so the given position and rotation end up as the world pose
        // whatever the parent's pose.
        t->SetParent(parent, false);
        t->SetPositionAndRotation(*position, rotation ? *rotation : Quaternion::identity());
    } else if (parent) {
        if (worldPositionStays) {
            t->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
            t->SetParent(parent, true);
        } else {
            t->SetParent(parent, false);
        }
    } else {
        // The copy of a nested original becomes a root, so its local pose would misplace it. With
        // local (1,0,0) under an unrotated, unscaled parent at (5,0,0), the copy goes to (6,0,0).
        t->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
    }
    root->SetActive(original->activeSelf());
    return root;
}

}  // namespace

GameObject* Instantiate(const GameObject* original) { return InstantiateImpl(original, nullptr, nullptr, nullptr, false); }

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return InstantiateImpl(original, parent, nullptr, nullptr, worldPositionStays);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    return InstantiateImpl(original, parent, &position, &rotation, false);
}

namespace detail {

Component* FindTwin(const GameObject* originalRoot, const Component* original, GameObject* copyRoot) {
    // Path of child indices from the root to the component's object, then its index.
    std::vector<int> path;
    // Indices are gathered from the component upwards and read back in reverse. For child 2 of the
    // root's child 0 the path holds 2, 0 and the descent takes 0, then 2.
    for (const Transform* t = original->transform(); t && t != originalRoot->transform(); t = t->parent())
        path.push_back(t->GetSiblingIndex());
    Transform* at = copyRoot->transform();
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        at = at->GetChild(*it);
        if (!at) return nullptr;
    }
    const auto& srcComps = original->gameObject()->components();
    for (size_t i = 0; i < srcComps.size(); ++i) {
        if (srcComps[i].get() == original) {
            const auto& dst = at->gameObject()->components();
            return i < dst.size() ? dst[i].get() : nullptr;
        }
    }
    return nullptr;
}

}  // namespace detail

}  // namespace engine
