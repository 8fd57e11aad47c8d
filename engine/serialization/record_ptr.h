#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/field_json.h"
#include "engine/serialization/result.h"

namespace engine {

template <class T>
inline constexpr bool kIsSharedPtr = false;
template <class E>
inline constexpr bool kIsSharedPtr<std::shared_ptr<E>> = true;

// A record of a registered type, held by its run-time type without the holder knowing it: what a
// field of "any record" and the stored root of a save record are.
class RecordPtr {
public:
    RecordPtr() = default;
    // `object` points at an object of exactly the entry's type.
    RecordPtr(std::shared_ptr<void> object, const RecordRegistry::Entry* entry);

    // Holds `record` by its run-time type. A type that is not registered keeps its C++ type so that
    // writing can name it in the error.
    template <class T>
    static RecordPtr From(std::shared_ptr<T> record);
    // Views a record the caller keeps (no ownership), for writing it.
    template <class T>
    static RecordPtr View(const T& record);

    // The record as a T (its own type or a registered base), or null.
    template <class T>
    std::shared_ptr<T> As() const;
    bool IsA(std::type_index type) const;

    explicit operator bool() const { return _object != nullptr; }
    void* get() const { return _object.get(); }
    const RecordRegistry::Entry* entry() const { return _entry; }
    // The registered name, or the C++ name of an unregistered type.
    std::string typeName() const;

private:
    std::shared_ptr<void> _object;
    const RecordRegistry::Entry* _entry = nullptr;
    const std::type_info* _type = &typeid(void);
};

// The registered name of T, or its C++ name when it has none (for messages).
template <class T>
std::string RecordTypeName() {
    if (const RecordRegistry::Entry* e = RecordRegistry::Instance().Find(std::type_index(typeid(T)))) return e->name;
    return DemangledName(typeid(T));
}

// The registered name of a type, or its C++ name.
std::string RecordTypeName(std::type_index type);

// A record as settings JSON: {"$type": "<registered name>", fields...}. An unregistered type is an
// error in the writer (the JSON is then null).
Json WriteRecordJson(const RecordPtr& record, JsonWriter& w);
// Reads {"$type": ..., fields...} into a new record of the named type.
bool ReadRecordJson(const Json& j, JsonReader& r, RecordPtr& out);

// `record` as a T, or an error naming both types.
template <class T>
Result<std::shared_ptr<T>> RecordAs(const RecordPtr& record) {
    if (std::shared_ptr<T> t = record.As<T>()) return t;
    return Failure{"the stored record is a " + record.typeName() + ", not a " + RecordTypeName<T>()};
}

template <class T>
RecordPtr RecordPtr::From(std::shared_ptr<T> record) {
    RecordPtr p;
    if (!record) return p;
    const RecordRegistry& reg = RecordRegistry::Instance();
    if constexpr (std::is_polymorphic_v<T>) {
        p._type = &typeid(*record);
        p._object = std::shared_ptr<void>(record, dynamic_cast<void*>(record.get()));
    } else {
        p._type = &typeid(T);
        p._object = std::shared_ptr<void>(record, static_cast<void*>(record.get()));
    }
    p._entry = reg.Find(std::type_index(*p._type));
    return p;
}

template <class T>
RecordPtr RecordPtr::View(const T& record) {
    // Aliasing an empty owner: a pointer that owns nothing. Writers only read through it.
    return From(std::shared_ptr<T>(std::shared_ptr<T>(), const_cast<T*>(&record)));
}

template <class T>
std::shared_ptr<T> RecordPtr::As() const {
    if (!_object || !_entry) return nullptr;
    for (const auto& [type, cast] : _entry->bases)
        if (type == std::type_index(typeid(T))) return std::shared_ptr<T>(_object, static_cast<T*>(cast(_object.get())));
    return nullptr;
}

}  // namespace engine
