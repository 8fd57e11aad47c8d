#pragma once

#include <cxxabi.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/settings.h"

namespace engine {

class Component;
class Transform;

template <class T>
concept HasExecutionOrder = requires { { T::kExecutionOrder } -> std::convertible_to<int>; };

// What the engine knows of a component type: its name, how to make one, its settings, when it runs.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    const FieldList* fields = nullptr;
    void* (*self)(Component*) = nullptr;  // the component as a pointer to its own type
    int executionOrder = 0;
    bool hasUpdate = false;
    bool hasFixedUpdate = false;
    bool hasLateUpdate = false;
    bool isTransform = false;
    bool registeredByName = false;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    // The info of T, made on first use. A type used before it registers keeps its C++ name until then.
    template <class T>
    static TypeInfo& Of();

    // Makes T creatable by name (from content, in the developer overlay).
    template <class T>
    static TypeInfo& Register(const std::string& name);

    const TypeInfo* Find(const std::string& name) const;
    // Every type registered by name, sorted by name.
    std::vector<const TypeInfo*> Registered() const;
    // Overrides the execution order of a type (lower runs first).
    void SetExecutionOrder(const std::string& name, int order);

private:
    std::map<std::string, TypeInfo*> _byName;
};

template <class T>
TypeInfo& ComponentRegistry::Of() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static TypeInfo* info = [] {
        auto* i = new TypeInfo();  // lives for the whole run, as types do
        i->name = DemangledName(typeid(T));
        i->type = typeid(T);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            i->create = [] { return std::unique_ptr<Component>(new T()); };
        }
        i->fields = &FieldsOf<T>();
        i->self = [](Component* c) -> void* { return static_cast<T*>(c); };
        if constexpr (HasExecutionOrder<T>) i->executionOrder = T::kExecutionOrder;
        // A hook counts as used when the type (or a base between it and Component) declares it.
        i->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        i->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        i->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        i->isTransform = std::is_base_of_v<Transform, T>;
        return i;
    }();
    return *info;
}

template <class T>
TypeInfo& ComponentRegistry::Register(const std::string& name) {
    TypeInfo& info = Of<T>();
    info.name = name;
    info.registeredByName = true;
    Instance()._byName[name] = &info;
    return info;
}

// Registers a component type by its class name when the program starts.
#define ENGINE_REGISTER_COMPONENT(Type)                                                                 \
    static const bool ENGINE_CONCAT_(engine_registered_, __LINE__) = [] {                              \
        ::engine::ComponentRegistry::Register<Type>(#Type);                                            \
        return true;                                                                                   \
    }()
#define ENGINE_CONCAT_(a, b) ENGINE_CONCAT_IMPL_(a, b)
#define ENGINE_CONCAT_IMPL_(a, b) a##b

}  // namespace engine
