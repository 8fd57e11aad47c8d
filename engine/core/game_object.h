#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/core/vector.h"

namespace engine {

class Scene;
class Transform;
struct TypeInfo;

// A thing in a scene: a name, an active flag, a layer, a tag, a transform and ordered components.
class GameObject final : public Object {
public:
    // Creates an object in the active scene (or under `parent`). An object made inactive wakes nothing
    // until it is activated, so its components can be set up first.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr, bool active = true);
    // Finds an active object by name, or by a path of names from a root ("a/b").
    static GameObject* Find(const std::string& nameOrPath);

    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    int layer() const { return _layer; }
    void SetLayer(int layer);
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    Transform* transform() const { return _transform; }
    Scene* scene() const { return _scene; }

    template <class T>
    T* AddComponent();
    // Adds a component of a registered type; null when the type cannot be made.
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // This object first, then its children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // Live components in order (the transform first).
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    GameObject(std::string name);

    Component* Attach(std::unique_ptr<Component> c);
    void ReplaceTransform(std::unique_ptr<Transform> t);
    void SetSceneRecursive(Scene* scene);
    void ForEachInChildren(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    Scene* _scene = nullptr;
    size_t _registryIndex = 0;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

// Destroys an object or a component. It reads as gone at once (Refs empty, lookups skip it); its
// OnDisable and OnDestroy run now and its memory goes at the end of the frame. Destroying a game
// object destroys its children; a transform cannot be destroyed on its own.
void Destroy(Object* object);
// Destroys after `delay` seconds of scaled time.
void Destroy(Object* object, float delay);
// Keeps a root object (or the root of the given one) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

// Deep copy of an object tree: components with their settings; references inside the tree point into
// the copy. Named "<name>(Clone)". Wakes when active.
GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// Copies the tree of the component's object and gives the matching component of the copy.
template <class T>
T* Instantiate(const T* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);


template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(ComponentRegistry::Of<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components) {
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachInChildren(includeInactive, [&found](const GameObject& go) {
        found = go.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachInChildren(includeInactive, [&out](const GameObject& go) {
        go.GetComponents(out);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = _transform; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const Transform* t = _transform; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        go->GetComponents(out);
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
bool Component::TryGetComponent(T*& out) const {
    return _gameObject->TryGetComponent(out);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return _gameObject->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}

namespace detail {
// Index path of a component inside its object tree, to find its twin in a copy.
Component* FindTwin(const GameObject* originalRoot, const Component* original, GameObject* copyRoot);
}  // namespace detail

template <class T>
T* Instantiate(const T* original, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!original) return nullptr;
    const GameObject* root = original->gameObject();
    GameObject* copy = Instantiate(root, position, rotation, parent);
    if (!copy) return nullptr;
    return static_cast<T*>(detail::FindTwin(root, original, copy));
}

}  // namespace engine
