#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/field_json.h"
#include "engine/core/object.h"

namespace engine {

class Component;

// Source-to-clone mapping used while instantiating an object tree, so references inside the tree
// point into the clone.
class CloneMap {
public:
    void Add(const Object* source, Object* clone) { _map[source] = clone; }
    Object* Find(const Object* source) const {
        auto it = _map.find(source);
        return it == _map.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> _map;
};

// What the engine knows of one kind of setting value. Specialised per value type; this is the one
// place to teach the engine a new kind of setting.
template <class M>
struct FieldOps {
    // Rewrites references that point into a cloned tree.
    static void Remap(M&, const CloneMap&) {}
};

template <class U>
struct FieldOps<Ref<U>> {
    static void Remap(Ref<U>& r, const CloneMap& map) {
        if (Object* o = r.object()) {
            if (Object* c = map.Find(o)) r = Ref<U>(dynamic_cast<U*>(c));
        }
    }
};

template <class E>
struct FieldOps<std::vector<E>> {
    static void Remap(std::vector<E>& v, const CloneMap& map) {
        for (E& e : v) FieldOps<E>::Remap(e, map);
    }
};

template <class E, size_t N>
struct FieldOps<std::array<E, N>> {
    static void Remap(std::array<E, N>& v, const CloneMap& map) {
        for (E& e : v) FieldOps<E>::Remap(e, map);
    }
};

template <class K, class V>
struct FieldOps<std::map<K, V>> {
    static void Remap(std::map<K, V>& m, const CloneMap& map) {
        for (auto& [k, v] : m) FieldOps<V>::Remap(v, map);
    }
};

template <class E>
struct FieldOps<std::optional<E>> {
    static void Remap(std::optional<E>& o, const CloneMap& map) {
        if (o) FieldOps<E>::Remap(*o, map);
    }
};

// One declared setting of a component or record type.
class IField {
public:
    explicit IField(std::string name) : _name(std::move(name)) {}
    virtual ~IField() = default;
    const std::string& name() const { return _name; }
    virtual const std::type_info& type() const = 0;
    // The member inside an object of the describing type.
    virtual void* Address(void* object) const = 0;
    virtual void Assign(void* dst, const void* src) const = 0;
    virtual void Remap(void* object, const CloneMap& map) const = 0;
    virtual bool ReadJson(void* object, const Json& j, JsonReader& r) const = 0;
    virtual Json WriteJson(const void* object, JsonWriter& w) const = 0;
    // The kind of value, for listings ("float", "list<Vector3>", "ref GameObject", ...).
    virtual std::string TypeName() const = 0;

private:
    std::string _name;
};

template <class T, class M>
class MemberField final : public IField {
public:
    MemberField(std::string name, M T::*member) : IField(std::move(name)), _member(member) {}
    const std::type_info& type() const override { return typeid(M); }
    void* Address(void* object) const override { return &(static_cast<T*>(object)->*_member); }
    void Assign(void* dst, const void* src) const override {
        static_cast<T*>(dst)->*_member = static_cast<const T*>(src)->*_member;
    }
    void Remap(void* object, const CloneMap& map) const override {
        FieldOps<M>::Remap(static_cast<T*>(object)->*_member, map);
    }
    bool ReadJson(void* object, const Json& j, JsonReader& r) const override {
        return FieldJson<M>::Read(static_cast<T*>(object)->*_member, j, r);
    }
    Json WriteJson(const void* object, JsonWriter& w) const override {
        return FieldJson<M>::Write(static_cast<const T*>(object)->*_member, w);
    }
    std::string TypeName() const override { return FieldJson<M>::TypeName(); }
    M T::*member() const { return _member; }

private:
    M T::*_member;
};

// A field of base type B seen from derived type D.
template <class D, class B>
class UpcastField final : public IField {
public:
    explicit UpcastField(std::unique_ptr<IField> inner) : IField(inner->name()), _inner(std::move(inner)) {}
    const std::type_info& type() const override { return _inner->type(); }
    void* Address(void* object) const override { return _inner->Address(Up(object)); }
    void Assign(void* dst, const void* src) const override {
        _inner->Assign(Up(dst), static_cast<const B*>(static_cast<const D*>(src)));
    }
    void Remap(void* object, const CloneMap& map) const override { _inner->Remap(Up(object), map); }
    bool ReadJson(void* object, const Json& j, JsonReader& r) const override {
        return _inner->ReadJson(Up(object), j, r);
    }
    Json WriteJson(const void* object, JsonWriter& w) const override {
        return _inner->WriteJson(static_cast<const B*>(static_cast<const D*>(object)), w);
    }
    std::string TypeName() const override { return _inner->TypeName(); }
    const IField& inner() const { return *_inner; }

private:
    static B* Up(void* p) { return static_cast<B*>(static_cast<D*>(p)); }
    std::unique_ptr<IField> _inner;
};

// The settings list a type declares once in its static Describe: each setting's name and member.
template <class T>
class Settings {
public:
    using Sink = std::function<void(std::unique_ptr<IField>)>;
    explicit Settings(Sink sink) : _sink(std::move(sink)) {}
    explicit Settings(FieldList& out) : _sink([&out](std::unique_ptr<IField> f) { out.push_back(std::move(f)); }) {}

    template <class M, class C>
        requires std::is_base_of_v<C, T>
    Settings& Field(const char* name, M C::*member) {
        M T::*m = member;
        _sink(std::make_unique<MemberField<T, M>>(name, m));
        return *this;
    }

    // Declares the settings of base type B as settings of T.
    template <class B>
        requires std::is_base_of_v<B, T> && Describable<B>
    Settings& Inherit() {
        Settings<B> view([this](std::unique_ptr<IField> f) { _sink(std::make_unique<UpcastField<T, B>>(std::move(f))); });
        B::Describe(view);
        return *this;
    }

private:
    Sink _sink;
};

template <class T>
const FieldList& FieldsOf() {
    static const FieldList fields = [] {
        FieldList out;
        if constexpr (Describable<T>) {
            Settings<T> s(out);
            T::Describe(s);
        }
        return out;
    }();
    return fields;
}

// A described record nested inside a setting: its references are remapped field by field.
template <class M>
    requires Describable<M> && (!std::is_base_of_v<Object, M>)
struct FieldOps<M> {
    static void Remap(M& value, const CloneMap& map) {
        for (const auto& f : FieldsOf<M>()) f->Remap(&value, map);
    }
};

// A record held by shared pointer belongs to the object that holds it: a clone gets a copy of its
// own (of the run-time type), with the references inside pointing into the clone.
template <class R>
struct FieldOps<std::shared_ptr<R>> {
    static void Remap(std::shared_ptr<R>& v, const CloneMap& map) {
        if (!v) return;
        const RecordRegistry& reg = RecordRegistry::Instance();
        const RecordRegistry::Entry* entry = nullptr;
        void* self = nullptr;
        if constexpr (std::is_polymorphic_v<R>) {
            entry = reg.Find(std::type_index(typeid(*v)));
            self = const_cast<void*>(dynamic_cast<const void*>(v.get()));
        } else {
            entry = reg.Find(std::type_index(typeid(R)));
            self = const_cast<std::remove_cv_t<R>*>(v.get());
        }
        if (entry && entry->create) {
            for (const auto& [type, cast] : entry->bases) {
                if (type != std::type_index(typeid(R))) continue;
                std::shared_ptr<void> copy = entry->create();
                for (const auto& f : *entry->fields()) {
                    f->Assign(copy.get(), self);
                    f->Remap(copy.get(), map);
                }
                v = std::shared_ptr<R>(copy, static_cast<R*>(cast(copy.get())));
                return;
            }
        }
        if constexpr (Describable<R> && !std::is_abstract_v<R> && std::is_copy_constructible_v<R>) {
            bool exact = true;
            if constexpr (std::is_polymorphic_v<R>) exact = typeid(*v) == typeid(R);
            if (!exact) return;
            auto copy = std::make_shared<R>(*v);
            for (const auto& f : FieldsOf<R>()) f->Remap(copy.get(), map);
            v = std::move(copy);
        }
    }
};

}  // namespace engine
