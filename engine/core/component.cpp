/*
 * Connects a component to its game object and to the running engine. Transform, name and tag are
 * read from the owning object, with null, an empty string or false when there is none. Changes of
 * the enabled flag on an active object and routine calls are passed on to Engine::Current().
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/routines/routine_scheduler.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::name() const {
    // The function returns a reference, so the empty name needs static storage.
    static const std::string none;
    return _gameObject ? _gameObject->name() : none;
}

bool Component::CompareTag(const std::string& tag) const { return _gameObject && _gameObject->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || IsDestroyed()) return;
    // Stored before the engine is called, because WakeAndEnable reads it. On an inactive object
    // only the flag changes, and it takes effect when the object is activated.
    _enabled = enabled;
    if (!_gameObject || !_gameObject->activeInHierarchy()) return;
    Engine& e = Engine::Current();
    if (enabled) {
        e.WakeAndEnable(this);
    } else {
        e.DisableComponent(this);
    }
}

bool Component::isActiveAndEnabled() const {
    return !IsDestroyed() && _enabled && _gameObject && _gameObject->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (IsDestroyed()) return {};
    if (!_gameObject->activeInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '{}' is inactive!", _gameObject->name());
        return {};  // the routine's frame is destroyed with `routine`
    }
    return Engine::Current().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Current().routines().Stop(handle); }

void Component::StopAllRoutines() { Engine::Current().routines().StopAll(this); }

}  // namespace engine
