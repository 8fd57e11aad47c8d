#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

class RoutineScheduler;
class Engine;

// A part of the engine with work at fixed points of the frame (physics, tweens, navigation, scene
// activation). Made on first use with Engine::System<T>() and kept until the engine goes.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower runs first within each point of the frame.
    virtual int order() const { return 0; }
    virtual void FixedStep(float /*fixedDeltaTime*/) {}  // after FixedUpdate: physics
    virtual void AfterFixedStep() {}                     // trigger and collision callbacks
    virtual void AfterUpdate() {}                        // after Update and routines: tweens
    virtual void AfterLateUpdate() {}                    // navigation and animation bookkeeping
    virtual void EndOfFrame() {}                         // scene activation
};

// The frame loop, the scenes, every object and the systems. One exists at a time; the desktop
// window, the headless app and each test make their own.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // One frame: clamp dt, fixed steps (FixedUpdate, physics, callbacks; at most 8), Update, waiting
    // routines, tweens, LateUpdate, navigation and animation, end of frame.
    void Step(float dt);

    TimeState& time() { return _time; }
    const TimeState& time() const { return _time; }
    RoutineScheduler& routines() { return *_routines; }

    template <class T>
    T& System();
    template <class T>
    T* FindSystem() const;

    // Scenes.
    Scene* CreateScene(std::string name, std::string path = {}, int buildIndex = -1);
    Scene* activeScene() const { return _activeScene; }
    void SetActiveScene(Scene* scene);
    // The scene of objects kept across loads.
    Scene* persistentScene() const { return _persistent; }
    // The scene of objects not in the game yet (loaded templates, scenes still loading): never
    // listed among the scenes, never searched by FindObjectsOfType, never unloaded.
    Scene* holdingScene();
    // Destroys every root of the scene and forgets it.
    void UnloadScene(Scene* scene);
    std::vector<Scene*> scenes() const;

    // Every live game object in creation order.
    template <class F>
    void ForEachGameObject(F&& f) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    size_t gameObjectCount() const { return _objectCount; }

    // Application focus; raised by the window, and by the app before it quits.
    void SetApplicationFocus(bool focused);
    bool applicationFocused() const { return _focused; }
    void RequestQuit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }
    int targetFrameRate = -1;
    int vSyncCount = 1;
    // Where preferences and logs live (set by the app; tests use a temporary folder).
    std::string dataPath;

    // Destroys every object (their OnDisable and OnDestroy run), then frees them.
    void DestroyAll();

    // Internal: used by GameObject, Component and Transform.
    void Register(std::unique_ptr<GameObject> go);
    void OnBecameActive(GameObject* root);
    // Activates inactive roots as one: their components wake and enable by execution order, then in
    // the order of the list (a loaded scene wakes in file order across all its roots).
    void ActivateRoots(const std::vector<GameObject*>& roots);
    void OnBecameInactive(GameObject* root);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void WakeAndEnable(Component* c);
    void DestroyObject(GameObject* go);
    void DestroyComponent(Component* c);
    void DestroyLater(Object* o, float delay);
    void AddRoot(GameObject* go, Scene* scene);
    void RemoveRoot(GameObject* go);
    uint64_t NextSequence() { return ++_sequence; }

private:
    struct Slot {
        Component* c;
        int order;
        uint64_t seq;
    };
    // Components that take one per-frame call, sorted by execution order then creation.
    class PhaseList {
    public:
        void Add(Component* c);
        void Remove(Component* c);
        template <class F>
        void Run(F&& f);
        size_t size() const { return _items.size() + _pending.size(); }

    private:
        void Merge();
        std::vector<Slot> _items;
        std::vector<Slot> _pending;
        bool _holes = false;
        int _running = 0;
    };

    void RunStarts();
    void WakeSubtrees(const std::vector<GameObject*>& roots);
    bool IsHeld(const GameObject& go) const { return _holding && go.scene() == _holding; }
    void ForEachSystem(const std::function<void(EngineSystem&)>& f);
    void FreeGraveyard();
    void TickDelayedDestroys();

    TimeState _time;
    std::unique_ptr<RoutineScheduler> _routines;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    Scene* _persistent = nullptr;
    Scene* _holding = nullptr;
    int _nextSceneHandle = 1;
    std::vector<std::unique_ptr<GameObject>> _objects;  // nulls where destroyed, compacted at frame end
    size_t _objectCount = 0;
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    struct DelayedDestroy {
        Ref<Object> target;
        float remaining;
    };
    std::vector<DelayedDestroy> _delayed;
    std::vector<Ref<Component>> _startQueue;
    PhaseList _fixedUpdates;
    PhaseList _updates;
    PhaseList _lateUpdates;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> _systems;
    std::vector<EngineSystem*> _systemOrder;
    double _fixedAccumulator = 0.0;
    uint64_t _completedFixedSteps = 0;
    uint64_t _sequence = 0;
    bool _focused = true;
    bool _quitRequested = false;
    bool _inStep = false;
};

template <class T>
T& Engine::System() {
    if (T* s = FindSystem<T>()) return *s;
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    _systems.emplace_back(typeid(T), std::move(owned));
    _systemOrder.push_back(raw);
    std::stable_sort(_systemOrder.begin(), _systemOrder.end(),
                     [](const EngineSystem* a, const EngineSystem* b) { return a->order() < b->order(); });
    return *raw;
}

template <class T>
T* Engine::FindSystem() const {
    for (const auto& [type, s] : _systems)
        if (type == typeid(T)) return static_cast<T*>(s.get());
    return nullptr;
}

template <class F>
void Engine::ForEachGameObject(F&& f) const {
    for (size_t i = 0; i < _objects.size(); ++i) {
        GameObject* go = _objects[i].get();
        if (go && !go->IsDestroyed()) f(*go);
    }
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (const auto& go : _objects) {
        if (!go || go->IsDestroyed() || IsHeld(*go)) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (const auto& c : go->components()) {
            if (T* t = dynamic_cast<T*>(c.get())) {
                if (includeInactive || c->enabled()) return t;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& go : _objects) {
        if (!go || go->IsDestroyed() || IsHeld(*go)) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (const auto& c : go->components()) {
            if (T* t = dynamic_cast<T*>(c.get())) {
                if (includeInactive || c->enabled()) out.push_back(t);
            }
        }
    }
    return out;
}

}  // namespace engine
