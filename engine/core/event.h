#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

namespace detail {
template <class U>
Object* AsObjectIfAny(U* p) {
    if constexpr (std::is_base_of_v<Object, U>) {
        return static_cast<Object*>(p);
    } else if constexpr (std::is_polymorphic_v<U>) {
        return dynamic_cast<Object*>(p);
    } else {
        return nullptr;
    }
}
}  // namespace detail

// Names a handler added with Connect, so it can be taken out again.
struct Connection {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(Connection, Connection) = default;
};

// A multicast member. Handlers are bound as (target, member function) so removal finds them:
// adding appends; a handler added twice runs twice; Remove takes out the last equal handler (same
// target, same function); a raise runs the list as it stood when the raise began; a handler whose
// target object is gone is skipped and dropped for good.
template <class... Args>
class Event {
public:
    Event() = default;
    // An event belongs to its owner; copies of a component do not copy its listeners.
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }

    template <class T, class R, class... P>
        requires std::is_base_of_v<R, T>
    void Add(T* target, void (R::*method)(P...)) {
        if (!target) return;
        Push(MakeMember<R, P...>(static_cast<R*>(target), method, detail::AsObjectIfAny(target)));
    }
    template <class T, class R, class... P>
        requires std::is_base_of_v<R, T>
    void Add(const Ref<T>& target, void (R::*method)(P...)) {
        Add(target.get(), method);
    }
    // A free or static function.
    void Add(void (*fn)(Args...)) {
        if (!fn) return;
        Handler h;
        h.invoke = &InvokeFree;
        h.target = reinterpret_cast<void*>(fn);
        Push(std::move(h));
    }

    template <class T, class R, class... P>
        requires std::is_base_of_v<R, T>
    bool Remove(T* target, void (R::*method)(P...)) {
        if (!target) return false;
        const Handler probe = MakeMember<R, P...>(static_cast<R*>(target), method, nullptr);
        return RemoveLast([&probe](const Handler& h) { return h.SameAs(probe); });
    }
    template <class T, class R, class... P>
        requires std::is_base_of_v<R, T>
    bool Remove(const Ref<T>& target, void (R::*method)(P...)) {
        return Remove(target.get(), method);
    }
    bool Remove(void (*fn)(Args...)) {
        void* key = reinterpret_cast<void*>(fn);
        return RemoveLast([key](const Handler& h) { return h.invoke == &InvokeFree && h.target == key; });
    }

    // A callable, optionally tied to a target whose destruction drops it. Taken out with Disconnect.
    Connection Connect(std::function<void(Args...)> fn, const Object* owner = nullptr) {
        Handler h;
        h.invoke = &InvokeFunction;
        h.function = std::make_shared<std::function<void(Args...)>>(std::move(fn));
        h.connection = NextConnectionId();
        if (owner) {
            h.life = owner->liveness();
            h.bound = true;
        }
        const Connection c{h.connection};
        Push(std::move(h));
        return c;
    }
    bool Disconnect(Connection c) {
        if (!c) return false;
        return RemoveLast([c](const Handler& h) { return h.connection == c.id; });
    }

    template <class... A>
    void Raise(A&&... args) {
        if (!_handlers || _handlers->empty()) return;
        const std::shared_ptr<const List> snapshot = _handlers;
        bool sawDead = false;
        for (const Handler& h : *snapshot) {
            if (h.bound && !h.life->object) {
                sawDead = true;
                continue;
            }
            h.invoke(h, args...);
        }
        if (sawDead) DropDead();
    }
    template <class... A>
    void operator()(A&&... args) {
        Raise(std::forward<A>(args)...);
    }

    void Clear() { _handlers.reset(); }
    // Handlers whose targets are still alive.
    size_t Count() const {
        if (!_handlers) return 0;
        size_t n = 0;
        for (const Handler& h : *_handlers)
            if (!h.bound || h.life->object) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Handler {
        void (*invoke)(const Handler&, Args...) = nullptr;
        void* target = nullptr;
        std::array<unsigned char, 16> method{};
        std::shared_ptr<detail::Liveness> life;
        bool bound = false;
        uint64_t connection = 0;
        std::shared_ptr<std::function<void(Args...)>> function;

        bool SameAs(const Handler& o) const {
            return connection == 0 && o.connection == 0 && invoke == o.invoke && target == o.target &&
                   method == o.method;
        }
    };
    using List = std::vector<Handler>;

    template <class R, class... P>
    static Handler MakeMember(R* target, void (R::*method)(P...), Object* owner) {
        using M = void (R::*)(P...);
        static_assert(sizeof(M) <= 16, "member function pointer too large");
        Handler h;
        h.invoke = &InvokeMember<R, P...>;
        h.target = target;
        std::memcpy(h.method.data(), &method, sizeof(M));
        if (owner) {
            h.life = owner->liveness();
            h.bound = true;
        }
        return h;
    }

    template <class R, class... P>
    static void InvokeMember(const Handler& h, Args... args) {
        using M = void (R::*)(P...);
        M m;
        std::memcpy(&m, h.method.data(), sizeof(M));
        (static_cast<R*>(h.target)->*m)(args...);
    }
    static void InvokeFree(const Handler& h, Args... args) {
        reinterpret_cast<void (*)(Args...)>(h.target)(args...);
    }
    static void InvokeFunction(const Handler& h, Args... args) { (*h.function)(args...); }

    static uint64_t NextConnectionId() {
        static uint64_t next = 0;
        return ++next;
    }

    // Copy on write: a raise in progress keeps the list it started with.
    List& Mutable() {
        if (!_handlers) {
            _handlers = std::make_shared<List>();
        } else if (_handlers.use_count() > 1) {
            _handlers = std::make_shared<List>(*_handlers);
        }
        return const_cast<List&>(*_handlers);
    }
    void Push(Handler h) { Mutable().push_back(std::move(h)); }

    template <class Pred>
    bool RemoveLast(Pred pred) {
        if (!_handlers) return false;
        for (size_t i = _handlers->size(); i-- > 0;) {
            if (pred((*_handlers)[i])) {
                List& l = Mutable();
                l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    void DropDead() {
        if (!_handlers) return;
        bool any = false;
        for (const Handler& h : *_handlers)
            if (h.bound && !h.life->object) any = true;
        if (!any) return;
        List& l = Mutable();
        std::erase_if(l, [](const Handler& h) { return h.bound && !h.life->object; });
    }

    std::shared_ptr<const List> _handlers;
};


}  // namespace engine
