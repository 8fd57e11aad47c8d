#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
struct TypeInfo;

// Names one running routine so its owner can stop it.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// A piece of behaviour or data attached to a game object. The engine calls the lifecycle hooks:
// Awake once when the object is first active; OnEnable/OnDisable when the component's enabled flag
// and the object's activity in the hierarchy together turn on or off; Start once before the first
// Update; OnDestroy once when destroyed (if it woke).
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Waiting routines owned by this component. They stop for good when it is destroyed or its object
    // is deactivated; starting one on an inactive object logs an error and does nothing.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    const TypeInfo& typeInfo() const { return *_type; }

    // Lifecycle hooks (public so that systems can deliver them; game code never calls them).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}

    // Physics callbacks, delivered after the fixed step.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Called by the engine with other events a system delivers by name (animation clip events).
    virtual void OnMessage(const std::string& /*message*/) {}

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentRegistry;

    GameObject* _gameObject = nullptr;
    const TypeInfo* _type = nullptr;
    uint64_t _sequence = 0;  // creation order, the tie-break after the execution order
    int _order = 0;          // execution order, fixed when the component is made
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _live = false;  // its OnEnable ran and no OnDisable since
    bool _destroyCalled = false;
};

}  // namespace engine

// Transform and GameObject complete the object model; a file that sees one sees all three.
#include "engine/core/transform.h"
