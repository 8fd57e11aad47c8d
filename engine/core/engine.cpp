/*
 * Owns the game objects and scenes and drives them frame by frame. Activating an object wakes its
 * components, enters them in the phase lists for the updates they have and queues their Start;
 * Step then runs starts, fixed steps, updates, late updates and cleanup in that order. Destroying
 * marks and unlinks things at once but keeps their memory in dead lists until the frame ends, so
 * raw pointers held by running code stay valid. Callbacks may create, disable or destroy objects,
 * which is why loops here work on copies, weak references or fixed counts.
 */
#include "engine/core/engine.h"

#include <cassert>
#include <cmath>

#include "engine/core/log.h"
#include "engine/routines/routine_scheduler.h"

namespace engine {

namespace {
// Set by the constructor and cleared by the destructor; Current() and the free functions below
// depend on it.
Engine* g_current = nullptr;

// Lower execution order goes first and creation order breaks ties: (-100, 9) comes before (0, 1),
// which comes before (0, 2).
bool SlotLess(int order, uint64_t seq, int order2, uint64_t seq2) {
    return order != order2 ? order < order2 : seq < seq2;
}

// Objects of a subtree in pre-order; only those active in the hierarchy when `activeOnly`.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    // Takes the parent before its children, and inactive objects as well as active ones.
    out.push_back(go);
    for (Transform* child : go->transform()->children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

// ---- phase lists ----

void Engine::PhaseList::Add(Component* c) { _pending.push_back({c, c->_order, c->_sequence}); }

// Takes a component out whether or not it was merged yet. A merged slot is blanked instead of
// erased, since Run may be walking _items by index at that moment.
void Engine::PhaseList::Remove(Component* c) {
    for (size_t i = 0; i < _pending.size(); ++i) {
        if (_pending[i].c == c) {
            _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
    const int order = c->_order;
    const uint64_t seq = c->_sequence;
    // Blanked slots keep their order and sequence, so the list stays sorted and can be searched by
    // halves.
    auto it = std::lower_bound(_items.begin(), _items.end(), Slot{c, order, seq},
                               [](const Slot& a, const Slot& b) { return SlotLess(a.order, a.seq, b.order, b.seq); });
    if (it != _items.end() && it->c == c) {
        it->c = nullptr;
        _holes = true;
    }
}

void Engine::PhaseList::Merge() {
    // Holes go before new slots come in. A component disabled and enabled again has a hole and a
    // pending slot with the same key, and if both were in _items, Remove could land on the hole
    // and miss the live one.
    if (_holes && _running == 0) {
        std::erase_if(_items, [](const Slot& s) { return s.c == nullptr; });
        _holes = false;
    }
    // While any Run is under way the new slots wait, because inserting would shift the items under
    // its index.
    if (_pending.empty() || _running > 0) return;
    auto less = [](const Slot& a, const Slot& b) { return SlotLess(a.order, a.seq, b.order, b.seq); };
    std::sort(_pending.begin(), _pending.end(), less);
    const size_t mid = _items.size();
    _items.insert(_items.end(), _pending.begin(), _pending.end());
    _pending.clear();
    // If the first new slot sorts after the last old one, the list is already in order and the
    // merge is skipped.
    if (mid > 0 && less(_items[mid], _items[mid - 1])) {
        std::inplace_merge(_items.begin(), _items.begin() + static_cast<std::ptrdiff_t>(mid), _items.end(), less);
    }
}

template <class F>
void Engine::PhaseList::Run(F&& f) {
    // Components added while f runs stay pending and are first called in a later Run; those
    // removed are null by the time the loop reaches them. Anything whose Start has not run yet is
    // passed over. _running is a counter, so a nested Run does not let Merge loose on the outer
    // one.
    Merge();
    ++_running;
    const size_t n = _items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _items[i].c;
        if (c && c->_started) f(c);
    }
    --_running;
    Merge();
}

// ---- engine ----

Engine::Engine() : _routines(std::make_unique<RoutineScheduler>(_time)) {
    assert(g_current == nullptr && "one engine at a time");
    g_current = this;
    _persistent = CreateScene("DontDestroyOnLoad");
    _activeScene = CreateScene("Untitled");
}

Engine::~Engine() {
    // Objects go first, while the systems, the routines and Current() still work, because
    // OnDisable and OnDestroy may use them and DestroyObject stops routines.
    DestroyAll();
    _systemOrder.clear();
    _systems.clear();
    _routines.reset();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current && "no engine");
    return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

void Engine::ForEachSystem(const std::function<void(EngineSystem&)>& f) {
    // Loops over a copy, so a system added from within f does not disturb the loop and gets its
    // first call next time.
    const std::vector<EngineSystem*> systems = _systemOrder;
    for (EngineSystem* s : systems) f(*s);
}

void Engine::Step(float dt) {
    assert(!_inStep && "Step is not re-entrant");
    _inStep = true;
    // Written as a negation so that NaN, which fails every comparison, becomes 0 along with
    // negative values.
    if (!(dt >= 0.0f) || std::isinf(dt)) dt = 0.0f;
    // The cap comes before the clocks advance, so unscaled and real time also lose whatever a long
    // frame had beyond it.
    dt = std::min(dt, _time.maximumDeltaTime);
    _time.frameCount += 1;
    _time.unscaledDeltaTime = dt;
    _time.deltaTime = dt * _time.timeScale;
    _time.time += _time.deltaTime;
    _time.unscaledTime += dt;
    _time.realtimeSinceStartup += dt;

    RunStarts();

    // Fixed steps.
    const double fixed = _time.fixedDeltaTime;
    _fixedAccumulator += _time.deltaTime;
    int steps = 0;
    // With a fixed step of 0.02 and 0.05 accumulated, two steps run and about 0.01 is carried
    // over. The small tolerance keeps rounding from delaying a step that is due, and a fixed step
    // of 0 or less runs none.
    while (fixed > 0.0 && _fixedAccumulator + 1e-9 >= fixed && steps < 8) {
        _fixedAccumulator -= fixed;
        ++steps;
        // While this is set, Time::deltaTime() and Time::time() report the fixed clock.
        _time.inFixedStep = true;
        _time.fixedTime += fixed;
        // Components act first, then the systems step, and routines waiting on a fixed step resume
        // last, so they see the results of this step.
        _fixedUpdates.Run([](Component* c) { c->FixedUpdate(); });
        ForEachSystem([&](EngineSystem& s) { s.FixedStep(static_cast<float>(fixed)); });
        ForEachSystem([](EngineSystem& s) { s.AfterFixedStep(); });
        ++_completedFixedSteps;
        _routines->RunFixedWaits(_completedFixedSteps);
        _time.inFixedStep = false;
    }
    // Past the step cap the backlog is dropped: the game slows down rather than spiralling.
    if (steps == 8 && _fixedAccumulator >= fixed) _fixedAccumulator = std::fmod(_fixedAccumulator, fixed);
    // The tolerance above can leave a tiny negative remainder.
    if (_fixedAccumulator < 0.0) _fixedAccumulator = 0.0;

    // Components enabled during the fixed steps get their Start here; without it the update pass
    // would skip them this frame.
    RunStarts();
    _updates.Run([](Component* c) { c->Update(); });
    _routines->RunFrameWaits();
    ForEachSystem([](EngineSystem& s) { s.AfterUpdate(); });
    _lateUpdates.Run([](Component* c) { c->LateUpdate(); });
    ForEachSystem([](EngineSystem& s) { s.AfterLateUpdate(); });

    // End of frame.
    TickDelayedDestroys();
    ForEachSystem([](EngineSystem& s) { s.EndOfFrame(); });
    // Comes last, after the systems' EndOfFrame, since it ends the lifetime of everything
    // destroyed during the frame.
    FreeGraveyard();
    _inStep = false;
}

void Engine::RunStarts() {
    // A Start may enable further components. Those join the emptied queue and are handled in
    // another round, so the loop ends only when no Start is waiting.
    while (!_startQueue.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(_startQueue);
        std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            const Component* x = a.get();
            const Component* y = b.get();
            // References that died in the queue sort to the end; two dead ones count as equal,
            // which keeps the ordering valid for the sort.
            if (!x || !y) return x != nullptr && y == nullptr;
            return SlotLess(x->_order, x->_sequence, y->_order, y->_sequence);
        });
        for (const Ref<Component>& r : batch) {
            Component* c = r.get();
            if (!c) continue;
            // Cleared even if Start is skipped, so a component disabled in the meantime is queued
            // again when it is next enabled.
            c->_startQueued = false;
            if (c->_started || !c->_live) continue;
            // Set before the call, so a Start that turns its own component off and on does not
            // queue a second one.
            c->_started = true;
            c->Start();
        }
    }
}

// ---- scenes ----

Scene* Engine::CreateScene(std::string name, std::string path, int buildIndex) {
    _scenes.push_back(std::make_unique<Scene>(_nextSceneHandle++, std::move(name), std::move(path), buildIndex));
    return _scenes.back().get();
}

Scene* Engine::holdingScene() {
    // Made on first use. Like the persistent scene it is left out of scenes() and cannot be made
    // active or unloaded.
    if (!_holding) _holding = CreateScene("Holding");
    return _holding;
}

void Engine::SetActiveScene(Scene* scene) {
    if (scene && scene != _persistent && scene != _holding) _activeScene = scene;
}

std::vector<Scene*> Engine::scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : _scenes)
        if (s.get() != _persistent && s.get() != _holding) out.push_back(s.get());
    return out;
}

void Engine::UnloadScene(Scene* scene) {
    if (!scene || scene == _persistent || scene == _holding) return;
    // A copy is needed because DestroyObject takes each root out of the scene's own list.
    const std::vector<GameObject*> roots = scene->_roots;
    for (GameObject* go : roots) DestroyObject(go);
    scene->_loaded = false;
    scene->_roots.clear();
    for (size_t i = 0; i < _scenes.size(); ++i) {
        if (_scenes[i].get() == scene) {
            // Dropped before the scene is freed, so _activeScene never dangles; the code below
            // picks the first ordinary scene left or makes an empty one.
            if (_activeScene == scene) _activeScene = nullptr;
            _scenes.erase(_scenes.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (!_activeScene) {
        for (const auto& s : _scenes)
            if (s.get() != _persistent && s.get() != _holding) {
                _activeScene = s.get();
                break;
            }
        if (!_activeScene) _activeScene = CreateScene("Untitled");
    }
}

// A null scene means the active one. The object is not taken out of an earlier root list, so a
// move between scenes calls RemoveRoot first.
void Engine::AddRoot(GameObject* go, Scene* scene) {
    if (!scene) scene = _activeScene;
    go->SetSceneRecursive(scene);
    scene->_roots.push_back(go);
}

void Engine::RemoveRoot(GameObject* go) {
    if (Scene* s = go->_scene) std::erase(s->_roots, go);
}

// ---- objects ----

void Engine::Register(std::unique_ptr<GameObject> go) {
    ++_objectCount;
    // The index leads DestroyObject straight to the owning pointer, so it must match the object's
    // place in _objects.
    go->_registryIndex = _objects.size();
    _objects.push_back(std::move(go));
}

void Engine::EnableComponent(Component* c) {
    if (c->_live || c->IsDestroyed()) return;
    // Set before the lists and the hook, so a nested call returns at once and the component is
    // never listed twice.
    c->_live = true;
    const TypeInfo& t = c->typeInfo();
    if (t.hasUpdate) _updates.Add(c);
    if (t.hasFixedUpdate) _fixedUpdates.Add(c);
    if (t.hasLateUpdate) _lateUpdates.Add(c);
    if (!c->_started && !c->_startQueued) {
        c->_startQueued = true;
        _startQueue.emplace_back(c);
    }
    // Runs last: if the hook disables its own component, DisableComponent finds it in the lists
    // and can take it out.
    c->OnEnable();
}

void Engine::DisableComponent(Component* c) {
    if (!c->_live) return;
    // Cleared before OnDisable, so disabling again from inside the hook does nothing.
    c->_live = false;
    const TypeInfo& t = c->typeInfo();
    if (t.hasUpdate) _updates.Remove(c);
    if (t.hasFixedUpdate) _fixedUpdates.Remove(c);
    if (t.hasLateUpdate) _lateUpdates.Remove(c);
    c->OnDisable();
}

void Engine::WakeAndEnable(Component* c) {
    GameObject* go = c->gameObject();
    if (c->IsDestroyed() || !go->activeInHierarchy()) return;
    // A disabled component on an active object still gets Awake, once; only the enabling below
    // depends on its flag.
    if (!c->_awoken) {
        c->_awoken = true;
        c->Awake();
    }
    // Checked again because Awake may have destroyed or disabled the component or deactivated its
    // object.
    if (!c->IsDestroyed() && c->_enabled && go->activeInHierarchy()) EnableComponent(c);
}

void Engine::OnBecameActive(GameObject* root) { WakeSubtrees({root}); }

void Engine::ActivateRoots(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> woken;
    for (GameObject* go : roots) {
        // Takes only living, inactive roots. They are woken as one batch, so execution order holds
        // across all of them and not just within each tree.
        if (!go || go->IsDestroyed() || go->_activeSelf || go->transform()->parent()) continue;
        go->_activeSelf = true;
        woken.push_back(go);
    }
    WakeSubtrees(woken);
}

void Engine::WakeSubtrees(const std::vector<GameObject*>& roots) {
    // Mark the subtrees active first, so every Awake sees the final state.
    std::vector<GameObject*> objects;
    std::function<void(GameObject*)> visit = [&](GameObject* go) {
        // Stops at an object switched off itself, leaving its children inactive, and at one
        // already active, which has been woken before.
        if (!go->_activeSelf || go->_activeInHierarchy) return;
        go->_activeInHierarchy = true;
        objects.push_back(go);
        for (Transform* child : go->transform()->children()) visit(child->gameObject());
    };
    for (GameObject* root : roots) visit(root);
    std::vector<Ref<Component>> comps;
    for (GameObject* go : objects)
        for (const auto& c : go->_components) comps.emplace_back(c.get());
    // Sorts by execution order alone. The sort is stable, so equal orders keep the parent-first
    // order of the hierarchy.
    std::stable_sort(comps.begin(), comps.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        return a->_order < b->_order;
    });
    // An Awake may destroy a later component, whose weak reference then yields null.
    for (const Ref<Component>& r : comps)
        if (Component* c = r.get()) WakeAndEnable(c);
}

void Engine::OnBecameInactive(GameObject* root) {
    std::vector<GameObject*> objects;
    std::function<void(GameObject*)> visit = [&](GameObject* go) {
        if (!go->_activeInHierarchy) return;
        go->_activeInHierarchy = false;
        objects.push_back(go);
        for (Transform* child : go->transform()->children()) visit(child->gameObject());
    };
    // The whole subtree is marked inactive before the first OnDisable, so hooks see the final
    // state and cannot start new routines on these objects.
    visit(root);
    std::vector<Ref<Component>> comps;
    for (GameObject* go : objects)
        for (const auto& c : go->_components) comps.emplace_back(c.get());
    for (const Ref<Component>& r : comps)
        if (Component* c = r.get()) DisableComponent(c);
    // Deactivation ends every routine of the subtree, disabled components' included.
    for (const Ref<Component>& r : comps)
        if (Component* c = r.get()) _routines->StopAll(c);
}

void Engine::DestroyObject(GameObject* go) {
    if (!go || go->IsDestroyed()) return;
    std::vector<GameObject*> objects;
    CollectSubtree(go, objects);

    // Gone for lookups at once.
    if (Transform* parent = go->transform()->parent()) {
        parent->RemoveChild(go->transform());
        go->transform()->_parent = nullptr;
    } else {
        RemoveRoot(go);
    }
    std::vector<Component*> comps;
    // Everything is marked before any hook runs, so a hook that destroys part of this subtree
    // again returns early.
    for (GameObject* o : objects) {
        o->MarkDestroyed();
        for (const auto& c : o->_components) {
            c->MarkDestroyed();
            comps.push_back(c.get());
        }
    }
    for (GameObject* o : objects) o->_activeInHierarchy = false;
    // The passes run over the whole subtree in turn: first every OnDisable, then the routines
    // stop, then OnDestroy for those that woke. No OnDestroy runs while a sibling is still
    // enabled.
    for (Component* c : comps) DisableComponent(c);
    for (Component* c : comps) _routines->StopAll(c);
    for (Component* c : comps) {
        if (c->_awoken && !c->_destroyCalled) {
            c->_destroyCalled = true;
            c->OnDestroy();
        }
    }
    // Children stay linked to their dead root until the frame ends; all are freed together.
    for (GameObject* o : objects) {
        // Ownership moves to the dead list and leaves a null slot, so the other registry indices
        // hold until FreeGraveyard closes the gaps.
        auto& slot = _objects[o->_registryIndex];
        if (slot.get() == o) {
            --_objectCount;
            _deadObjects.push_back(std::move(slot));
        }
    }
}

void Engine::DestroyComponent(Component* c) {
    if (!c || c->IsDestroyed()) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("Destroying the transform of '{}' is not permitted; destroy the game object instead.",
                   c->gameObject()->name());
        return;
    }
    c->MarkDestroyed();
    DisableComponent(c);
    _routines->StopAll(c);
    if (c->_awoken && !c->_destroyCalled) {
        c->_destroyCalled = true;
        c->OnDestroy();
    }
    // The hooks have run by now; the component leaves its object's list and waits in the dead list
    // for the end of the frame.
    auto& list = c->gameObject()->_components;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == c) {
            _deadComponents.push_back(std::move(list[i]));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

void Engine::DestroyLater(Object* o, float delay) {
    if (!o || o->IsDestroyed()) return;
    _delayed.push_back({Ref<Object>(o), delay});
}

void Engine::TickDelayedDestroys() {
    if (_delayed.empty()) return;
    // Counts scaled time, so the delay stands still at a time scale of 0. With 0.05 to wait and
    // 0.02 a frame, the target goes on the third tick.
    const float dt = _time.deltaTime;
    std::vector<Ref<Object>> due;
    for (auto& d : _delayed) {
        d.remaining -= dt;
        if (d.remaining <= 0.0f) due.push_back(d.target);
    }
    // The list is settled before anything is destroyed, because an OnDestroy may call DestroyLater
    // and append to it.
    std::erase_if(_delayed, [](const DelayedDestroy& d) { return d.remaining <= 0.0f || !d.target; });
    for (const Ref<Object>& r : due)
        if (Object* o = r.get()) Destroy(o);
}

void Engine::FreeGraveyard() {
    if (!_deadObjects.empty() || !_deadComponents.empty()) {
        // Freeing can run destructors that destroy more (owned helpers); loop until quiet.
        while (!_deadObjects.empty() || !_deadComponents.empty()) {
            std::vector<std::unique_ptr<GameObject>> objects;
            // Swapped out first, so destructors that destroy more add to the empty members and not
            // to the list being cleared.
            objects.swap(_deadObjects);
            std::vector<std::unique_ptr<Component>> comps;
            comps.swap(_deadComponents);
            comps.clear();
            // Components die with their objects; children hold raw links only.
            objects.clear();
        }
        std::erase_if(_objects, [](const std::unique_ptr<GameObject>& g) { return g == nullptr; });
        // Closing the gaps shifts the objects, so their indices are written anew.
        for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_registryIndex = i;
    }
}

void Engine::DestroyAll() {
    // Roots of every scene, the kept ones last.
    for (const auto& s : _scenes) {
        // Persistent objects outlast the others, so they are still there for the OnDestroy hooks
        // of ordinary scenes.
        if (s.get() == _persistent) continue;
        const std::vector<GameObject*> roots = s->_roots;
        for (GameObject* go : roots) DestroyObject(go);
    }
    if (_persistent) {
        const std::vector<GameObject*> roots = _persistent->_roots;
        for (GameObject* go : roots) DestroyObject(go);
    }
    // Anything left (objects made outside a scene) goes too.
    for (auto& slot : _objects)
        if (slot && !slot->IsDestroyed()) DestroyObject(slot.get());
    FreeGraveyard();
    _startQueue.clear();
}

void Engine::SetApplicationFocus(bool focused) {
    _focused = focused;
    // Gathered as weak references before any call, since a handler may destroy other components.
    std::vector<Ref<Component>> comps;
    ForEachGameObject([&](GameObject& go) {
        if (!go.activeInHierarchy()) return;
        for (const auto& c : go.components())
            if (c->enabled()) comps.emplace_back(c.get());
    });
    std::stable_sort(comps.begin(), comps.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        return SlotLess(a->_order, a->_sequence, b->_order, b->_sequence);
    });
    for (const Ref<Component>& r : comps)
        if (Component* c = r.get()) c->OnApplicationFocus(focused);
}

// ---- free functions ----

void Destroy(Object* object) {
    if (!object) return;
    Engine& e = Engine::Current();
    // Objects and components take different paths; an Object of another kind is left alone.
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        e.DestroyObject(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        e.DestroyComponent(c);
    }
}

void Destroy(Object* object, float delay) {
    // No delay means hooks run and links are cut within this call, though memory is held until the
    // frame ends.
    if (delay <= 0.0f) {
        Destroy(object);
        return;
    }
    Engine::Current().DestroyLater(object, delay);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    // The whole tree moves, even if a child was passed, because scenes list only roots.
    GameObject* root = object->transform()->root()->gameObject();
    Engine& e = Engine::Current();
    if (root->scene() == e.persistentScene()) return;
    // Must come before AddRoot, which overwrites the scene that RemoveRoot looks up.
    e.RemoveRoot(root);
    e.AddRoot(root, e.persistentScene());
}

// ---- time ----

namespace {
// Goes through Current(), so the Time functions need a living engine.
TimeState& T() { return Engine::Current().time(); }
}  // namespace

// Inside a fixed step this gives the fixed length, so the same movement code works in Update and
// FixedUpdate.
float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
// Stays on the frame clock even inside a fixed step, unlike time().
double Time::timeAsDouble() { return T().time; }
float Time::timeScale() { return T().timeScale; }
// Negative scales become 0, so game time can stop but not run backwards.
void Time::SetTimeScale(float scale) { T().timeScale = std::max(0.0f, scale); }
int Time::frameCount() { return static_cast<int>(T().frameCount); }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }

int Application::targetFrameRate() { return Engine::Current().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Current().targetFrameRate = fps; }
bool Application::isFocused() { return Engine::Current().applicationFocused(); }
void Application::Quit() { Engine::Current().RequestQuit(); }
bool Application::quitRequested() { return Engine::Current().quitRequested(); }
const std::string& Application::persistentDataPath() { return Engine::Current().dataPath; }

int QualitySettings::vSyncCount() { return Engine::Current().vSyncCount; }
void QualitySettings::SetVSyncCount(int count) { Engine::Current().vSyncCount = count; }

}  // namespace engine
