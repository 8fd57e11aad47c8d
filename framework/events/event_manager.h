#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "framework/events/a_event.h"

namespace Brindle::EventManager {

// The table of event instances: one per event class, made on first request and kept for the run.
class EventHub {
public:
    template <class T>
    T& Get() {
        auto it = _events.find(typeid(T));
        if (it == _events.end()) it = _events.emplace(typeid(T), std::make_unique<T>()).first;
        return static_cast<T&>(*it->second);
    }

private:
    std::unordered_map<std::type_index, std::unique_ptr<IEvent>> _events;
};

// The game's one hub. Never released, so no listener outlives it at shutdown.
EventHub& Hub();

// The one instance of event class T, for the whole run: listeners add to it, raisers execute it.
template <class T>
T& Get() {
    static_assert(std::is_base_of_v<AEvent<>, T>, "events derive from AEvent");
    static T* const instance = &Hub().Get<T>();
    return *instance;
}

}  // namespace Brindle::EventManager
