#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"

// A component of which one instance lives for the whole run: made on the first read of Instance() as a
// new object named "<TypeName> (singleton)" that is kept across scene loads.
template <class T>
class TesseraSingleton : public engine::Component {
public:
    // The instance, made on first read; null only when no engine runs.
    static T* Instance() {
        if (T* live = Slot().get()) return live;
        if (!engine::Engine::TryCurrent()) return nullptr;
        engine::GameObject* go = engine::GameObject::Create(engine::ComponentRegistry::Of<T>().name + " (singleton)");
        engine::DontDestroyOnLoad(go);
        go->template AddComponent<T>();  // wakes at once, which takes the slot
        return Slot().get();
    }
    // The instance if one lives, without making one.
    static T* Existing() { return Slot().get(); }

    void Awake() override {
        if (!Slot()) Slot() = static_cast<T*>(this);
        WakeImpl();
    }
    void OnDestroy() override {
        if (Slot().get() == this) Slot().reset();
    }

protected:
    virtual void WakeImpl() {}

private:
    static engine::Ref<T>& Slot() {
        static engine::Ref<T> instance;
        return instance;
    }
};
