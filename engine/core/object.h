#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared by an object and every Ref to it; cleared the moment the object is destroyed.
struct Liveness {
    Object* object = nullptr;
};
}  // namespace detail

// Base of everything the scene owns (game objects and components): a name, an instance id and a
// liveness block that Refs watch.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return _instanceId; }
    // True from the moment Destroy is called on it (or on an object that owns it).
    bool IsDestroyed() const { return _life->object == nullptr; }

    const std::shared_ptr<detail::Liveness>& liveness() const { return _life; }

protected:
    // Marks the object dead for every Ref. Called by the engine when it is destroyed.
    void MarkDestroyed() { _life->object = nullptr; }
    friend class Engine;
    friend class GameObject;

private:
    std::shared_ptr<detail::Liveness> _life;
    int _instanceId;
};

namespace detail {

template <class U>
Object* AsObject(U* p) {
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<Object, U>) {
        return static_cast<Object*>(const_cast<std::remove_cv_t<U>*>(p));
    } else {
        static_assert(std::is_polymorphic_v<U>, "a Ref to a non-object type needs a polymorphic type");
        return dynamic_cast<Object*>(const_cast<std::remove_cv_t<U>*>(p));
    }
}

}  // namespace detail

// A weak handle to a scene object, a component or an interface a component implements. It reads as
// empty from the moment its object is destroyed; it never keeps anything alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit, so `return nullptr;` works

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U* p) {  // NOLINT: implicit from a raw pointer inside one call
        if (Object* o = detail::AsObject(p)) {
            _life = o->liveness();
            _ptr = p;
        }
    }

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {  // NOLINT
        if (U* p = other.get()) {
            _life = other.liveness();
            _ptr = p;
        }
    }

    T* get() const { return (_life && _life->object) ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT: reads like a pointer in conditions and calls

    void reset() {
        _life.reset();
        _ptr = nullptr;
    }

    // The object behind it, or null when gone.
    Object* object() const { return _life ? _life->object : nullptr; }
    const std::shared_ptr<detail::Liveness>& liveness() const { return _life; }
    // Stable identity of the handle's target for use as a map key; it does not change on destroy.
    const void* key() const { return _life.get(); }

    // Two Refs are equal when they name the same live object, or both read as empty.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return object() == o.object();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(U* p) const {
        return object() == detail::AsObject(p);
    }

private:
    std::shared_ptr<detail::Liveness> _life;
    T* _ptr = nullptr;
};

// A Ref to the interface or derived type U of what `from` points at, empty when it is not one.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& from) {
    T* p = from.get();
    if (!p) return {};
    return Ref<U>(dynamic_cast<U*>(p));
}

}  // namespace engine
