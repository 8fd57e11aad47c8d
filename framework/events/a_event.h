#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace Brindle::EventManager {

// Marker of every event class the bus hands out.
class IEvent {
public:
    virtual ~IEvent() = default;

protected:
    IEvent() = default;
    IEvent(const IEvent&) = delete;
    IEvent& operator=(const IEvent&) = delete;
};

// Base of every game event; the type arguments are the payload. AEvent<> carries nothing.
//
// Handler lists follow the rules of engine::Event: adding appends, a handler added twice runs
// twice, a removal takes out the last equal handler (same target, same member function), a raise
// runs the list as it stood when it began, and a handler whose target object was destroyed is
// skipped and dropped for good. Listeners add on enable and remove on disable.
template <class... Ts>
class AEvent;

namespace detail {
// The liveness of a handler's target when it is a scene object or component, else null.
template <class T>
std::shared_ptr<engine::detail::Liveness> LifeOf(T* target) {
    engine::Object* o = nullptr;
    if constexpr (std::is_base_of_v<engine::Object, T>) {
        o = target;
    } else if constexpr (std::is_polymorphic_v<T>) {
        o = dynamic_cast<engine::Object*>(target);
    }
    return o ? o->liveness() : nullptr;
}
}  // namespace detail

template <>
class AEvent<> : public IEvent {
public:
    // `subscriber` ties the handler to a scene object: one handler per object, and the handler is
    // dropped for good at the first raise that finds the object destroyed or inactive.
    template <class T, class R>
        requires std::is_base_of_v<R, T>
    void AddListener(T* target, void (R::*handler)(), engine::GameObject* subscriber = nullptr) {
        if (!target || !handler) return;
        R* self = target;
        if (!Record(subscriber, [self, handler, life = detail::LifeOf(target)](engine::Event<>& list) {
                // A dead target is already gone from the list, and its address may be reused.
                if (life && !life->object) return;
                list.Remove(self, handler);
            }))
            return;
        callback.Add(self, handler);
    }
    void AddListener(void (*handler)(), engine::GameObject* subscriber = nullptr) {
        if (!handler) return;
        if (!Record(subscriber, [handler](engine::Event<>& list) { list.Remove(handler); })) return;
        callback.Add(handler);
    }

    // With a live subscriber that holds no record, nothing is removed.
    template <class T, class R>
        requires std::is_base_of_v<R, T>
    void RemoveListener(T* target, void (R::*handler)(), engine::GameObject* subscriber = nullptr) {
        if (!target || !handler) return;
        if (!Forget(subscriber)) return;
        callback.Remove(static_cast<R*>(target), handler);
    }
    void RemoveListener(void (*handler)(), engine::GameObject* subscriber = nullptr) {
        if (!handler) return;
        if (!Forget(subscriber)) return;
        callback.Remove(handler);
    }

    void Execute();

    // Live handlers (for tools and tests).
    size_t ListenerCount() const { return callback.Count(); }

protected:
    AEvent() = default;

private:
    struct SubscriberRecord {
        engine::Ref<engine::GameObject> subscriber;
        std::function<void(engine::Event<>&)> removeHandler;
    };

    static bool IsLive(const engine::GameObject* subscriber) { return subscriber && !subscriber->IsDestroyed(); }
    // False when the subscriber already holds a record (nothing may be added).
    bool Record(engine::GameObject* subscriber, std::function<void(engine::Event<>&)> removeHandler);
    // False when a live subscriber holds no record (nothing may be removed).
    bool Forget(engine::GameObject* subscriber);

    engine::Event<> callback;
    std::vector<SubscriberRecord> _subscriberHandlerDictionary;
};

// An event with a payload. Its handler list stands apart from the payload-less one it inherits, which
// it hides: a payload event is only ever heard with its own payload.
template <class... Ts>
class AEvent : public AEvent<> {
public:
    template <class T, class R, class... P>
        requires std::is_base_of_v<R, T>
    void AddListener(T* target, void (R::*handler)(P...)) {
        static_assert(sizeof...(P) == sizeof...(Ts), "a handler takes the event's payload");
        if (!target || !handler) return;
        callback.Add(target, handler);
    }
    void AddListener(void (*handler)(Ts...)) { callback.Add(handler); }

    template <class T, class R, class... P>
        requires std::is_base_of_v<R, T>
    void RemoveListener(T* target, void (R::*handler)(P...)) {
        if (!target || !handler) return;
        callback.Remove(target, handler);
    }
    void RemoveListener(void (*handler)(Ts...)) { callback.Remove(handler); }

    void Execute(Ts... args) { callback.Raise(args...); }

    size_t ListenerCount() const { return callback.Count(); }

protected:
    AEvent() = default;

private:
    engine::Event<Ts...> callback;
};

}  // namespace Brindle::EventManager
