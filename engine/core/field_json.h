/*
 * Turns settings values into JSON and back by choosing, at compile time, one FieldJson
 * specialization for the C++ type; lists, maps, optionals and records recurse into the
 * specialization of what they hold. A nested read shares its caller's JsonReader, which keeps the
 * first error, and JsonScope keeps the reader's path in step with the recursion. Object references
 * are only queued while reading, so the caller must run the queued setters afterwards, while the
 * values read are still at the same addresses. Records held by shared pointer pick their field
 * list through RecordRegistry, by "$type" when reading and by run-time type when writing.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset_ref.h"
#include "engine/core/color.h"
#include "engine/core/enum_names.h"
#include "engine/core/geometry.h"
#include "engine/core/object.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {

using Json = nlohmann::json;

// A declaration is enough to name the list type below, but code that creates or destroys a
// FieldList needs the full definition of IField.
class IField;
using FieldList = std::vector<std::unique_ptr<IField>>;
// Returns a reference whose address the record registry hands on, so the list must outlive the
// call.
template <class T>
const FieldList& FieldsOf();
template <class T>
class Settings;
// Tests only that T::Describe accepts a Settings<T>&; a reference needs no complete Settings, so
// the check works with the declaration above.
template <class T>
concept Describable = requires(Settings<T>& s) { T::Describe(s); };

// Reading settings from JSON: where we are (a JSON pointer), the first error, and the hooks a loader
// gives for references (resolved after the whole file is read) and data assets.
class JsonReader {
public:
    // A reference to resolve later: the JSON that names the target and a setter that checks its type.
    struct PendingRef {
        // A copy, so the reference can still be resolved after the parsed document is gone.
        Json value;
        // Captured when the reference is queued, because the reader's own path has moved on by the
        // time it is resolved.
        std::string pointer;
        std::string expected;  // type name, for the message
        // Returns false if the object is not of the expected type. It holds the raw address of the
        // Ref to fill, so it must run before the value that owns the Ref is moved, destroyed or
        // resized.
        std::function<bool(Object*)> assign;
    };
    using AssetResolver =
        std::function<std::shared_ptr<void>(std::type_index type, const std::string& path, std::string& error)>;

    // Fails the read with "expected <what>" at the current pointer; keeps the first failure.
    bool Fail(const std::string& what);
    // Also says what was found, as in "expected an integer, got a string". Readers return the
    // result of Fail directly, so it has to be false.
    bool Fail(const std::string& what, const Json& got);
    // The error text doubles as the failure flag, so a failure must leave a text that is not
    // empty.
    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }
    const std::string& errorPointer() const { return _errorPointer; }
    // The JSON pointer of where the reader is ("/components/0/speed").
    std::string pointer() const;
    // Keys and indexes both become text parts of the path. Each Push needs exactly one Pop;
    // JsonScope pairs them even when a read returns early.
    void Push(const std::string& key) { _path.push_back(key); }
    void Push(size_t index) { _path.push_back(std::to_string(index)); }
    // The path must not be empty here: pop_back on an empty vector is undefined behaviour.
    void Pop() { _path.pop_back(); }

    void Defer(PendingRef ref) { _pending.push_back(std::move(ref)); }
    // Mutable, so that a loader can call the setters in place once reading has finished.
    std::vector<PendingRef>& pending() { return _pending; }

    // May be left empty: null asset fields still read, but an asset path then fails. The pointer
    // it returns must really point at an object of the type asked for, because the caller casts it
    // without a check.
    AssetResolver resolveAsset;
    // Unknown keys inside a record are an error unless this is off (old save records may carry extras).
    bool rejectUnknownKeys = true;

private:
    std::vector<std::string> _path;
    std::vector<PendingRef> _pending;
    std::string _error;
    std::string _errorPointer;
};

// Writing settings to JSON; a loader gives how references are named.
class JsonWriter {
public:
    // If left empty, every reference is written as null.
    std::function<Json(const Object*)> writeRef;
    // The first value that could not be written faithfully (save records must not lose data quietly).
    std::string error;
};

// Scoped push of a key or index on the reader's pointer.
class JsonScope {
public:
    // K selects the Push overload: a size_t goes in as an index, while a string or a literal such
    // as "$type" goes in as a key.
    template <class K>
    JsonScope(JsonReader& r, const K& key) : _r(r) {
        _r.Push(key);
    }
    // The path unwinds as a failing read returns, which is why the reader stores the pointer of
    // the error apart from the path.
    ~JsonScope() { _r.Pop(); }
    // A copy would pop the same path entry a second time.
    JsonScope(const JsonScope&) = delete;
    JsonScope& operator=(const JsonScope&) = delete;

private:
    JsonReader& _r;
};

std::string JsonKindName(const Json& j);
// The start of `j` as JSON text, at most `limit` characters (a longer text ends in "..."), written
// without turning the rest of it into text: an error may quote a value nested thousands deep.
std::string JsonShortText(const Json& j, size_t limit = 40);
std::string DemangledName(const std::type_info& type);
// The name content files know a type by: its registered component or record name, else its C++ name.
std::string ContentTypeName(const std::type_info& type);

// How one kind of setting value reads and writes JSON, and its name in listings.
template <class M, class Enable = void>
struct FieldJson;

// ---- scalars ----

template <>
struct FieldJson<bool> {
    static std::string TypeName() { return "bool"; }
    static bool Read(bool& v, const Json& j, JsonReader& r) {
        // Nothing is converted: 1 is not a bool. The kind is tested first because get throws on a
        // wrong kind, and errors here have to go through the reader.
        if (!j.is_boolean()) return r.Fail("a bool", j);
        v = j.get<bool>();
        return true;
    }
    static Json Write(const bool& v, JsonWriter&) { return v; }
};

// Checks the range before narrowing, so a number that does not fit is an error and does not wrap.
// bool is left to its own specialization.
template <class I>
struct FieldJson<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    // The width is not part of the name: uint8_t and uint64_t are both "uint".
    static std::string TypeName() { return std::is_signed_v<I> ? "int" : "uint"; }
    static bool Read(I& v, const Json& j, JsonReader& r) {
        if (j.is_number_integer() || j.is_number_unsigned()) {
            // The library also reports unsigned numbers as integers, so they are split off first
            // and compared as uint64_t; values above the int64_t range stay exact that way. For
            // uint8_t, 200 passes and 300 exceeds 255 and fails.
            if (j.is_number_unsigned()) {
                const auto u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return r.Fail("an integer in range", j);
                v = static_cast<I>(u);
                return true;
            }
            const auto s = j.get<int64_t>();
            // The lower bound rejects -1 for an unsigned type, whose minimum is 0. The upper bound
            // is compared as unsigned only for positive s, since a negative number would turn into
            // a huge one in that cast.
            if (s < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
                (s > 0 && static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<I>::max())))
                return r.Fail("an integer in range", j);
            v = static_cast<I>(s);
            return true;
        }
        // Floating-point numbers end up here, even whole ones: 1.5 and 2.0 are both refused.
        return r.Fail("an integer", j);
    }
    static Json Write(const I& v, JsonWriter&) { return v; }
};

template <class F>
struct FieldJson<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static std::string TypeName() { return std::is_same_v<F, float> ? "float" : "double"; }
    static bool Read(F& v, const Json& j, JsonReader& r) {
        // Integers count as numbers too, so 2 reads as 2.0.
        if (!j.is_number()) return r.Fail("a number", j);
        v = j.get<F>();
        return true;
    }
    static Json Write(const F& v, JsonWriter&) { return v; }
};

template <>
struct FieldJson<std::string> {
    static std::string TypeName() { return "string"; }
    static bool Read(std::string& v, const Json& j, JsonReader& r) {
        if (!j.is_string()) return r.Fail("a string", j);
        v = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, JsonWriter&) { return v; }
};

// Enums read and write their member name; a value with no name (a combination of flags) is a number.
template <class E>
struct FieldJson<E, std::enable_if_t<std::is_enum_v<E>>> {
    // Stops an enum without a name table at compile time with a readable message.
    static_assert(NamedEnum<E>, "an enum used as a setting needs ENGINE_ENUM_NAMES");
    static std::string TypeName() {
        std::string s = "enum {";
        bool first = true;
        // Lists the members in table order, giving for example "enum {Small, Large}", which the
        // error messages below quote.
        for (const auto& [v, n] : EnumNames<E>::entries) {
            s += (first ? "" : ", ") + std::string(n);
            first = false;
        }
        return s + "}";
    }
    static bool Read(E& v, const Json& j, JsonReader& r) {
        if (j.is_string()) {
            if (auto e = EnumFromName<E>(j.get<std::string>())) {
                v = *e;
                return true;
            }
            return r.Fail("one of " + TypeName(), j);
        }
        // Numbers are not looked up among the names, which is what lets 3 stand for two flags with
        // values 1 and 2 together.
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<int64_t>());
            return true;
        }
        return r.Fail("a member name of " + TypeName(), j);
    }
    static Json Write(const E& v, JsonWriter&) {
        const std::string_view n = EnumName(v);
        // An empty name means that no member has exactly this value; the number written instead is
        // accepted by Read.
        if (!n.empty()) return std::string(n);
        return static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(v));
    }
};

// ---- math types: arrays of numbers ----

namespace detail {
// Fills `out`, which needs room for n values. `what` describes the expected shape, while a bad
// element is reported at its own index: [1, "b", 3] fails at "/offset/1", not at "/offset".
bool ReadFloats(const Json& j, float* out, size_t n, const char* what, JsonReader& r);
bool ReadInts(const Json& j, int* out, size_t n, const char* what, JsonReader& r);
}  // namespace detail

// Only Read is shared; Write and FromArray need a definition for each type. Name must be a string
// literal, as it is joined with the component names into text like "Vector3 as [x, y, z]", the
// only use of those names. v is assigned after all N numbers are read, so a failed read leaves it
// unchanged.
#define ENGINE_FIELD_JSON_FLOATS(Type, N, Name, ...)                                      \
    template <>                                                                           \
    struct FieldJson<Type> {                                                              \
        static std::string TypeName() { return Name; }                                    \
        static bool Read(Type& v, const Json& j, JsonReader& r) {                          \
            float f[N];                                                                   \
            if (!detail::ReadFloats(j, f, N, Name " as [" #__VA_ARGS__ "]", r)) return false; \
            v = FromArray(f);                                                             \
            return true;                                                                  \
        }                                                                                 \
        static Json Write(const Type& v, JsonWriter&);                                    \
        static Type FromArray(const float* f);                                            \
    }

ENGINE_FIELD_JSON_FLOATS(Vector2, 2, "Vector2", x, y);
ENGINE_FIELD_JSON_FLOATS(Vector3, 3, "Vector3", x, y, z);
ENGINE_FIELD_JSON_FLOATS(Vector4, 4, "Vector4", x, y, z, w);
ENGINE_FIELD_JSON_FLOATS(Quaternion, 4, "Quaternion", x, y, z, w);
ENGINE_FIELD_JSON_FLOATS(Rect, 4, "Rect", x, y, width, height);
#undef ENGINE_FIELD_JSON_FLOATS

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldJson<Color> {
    static std::string TypeName() { return "Color"; }
    static bool Read(Color& v, const Json& j, JsonReader& r);
    static Json Write(const Color& v, JsonWriter&);
};
template <>
struct FieldJson<Color32> {
    static std::string TypeName() { return "Color32"; }
    static bool Read(Color32& v, const Json& j, JsonReader& r);
    static Json Write(const Color32& v, JsonWriter&);
};
// Unlike the number arrays above, this reads an object with "center" and "size", each a list of
// three numbers.
template <>
struct FieldJson<Bounds> {
    static std::string TypeName() { return "Bounds"; }
    static bool Read(Bounds& v, const Json& j, JsonReader& r);
    static Json Write(const Bounds& v, JsonWriter&);
};
template <>
struct FieldJson<Vector2Int> {
    static std::string TypeName() { return "Vector2Int"; }
    static bool Read(Vector2Int& v, const Json& j, JsonReader& r) {
        // A local buffer keeps v untouched unless both numbers are read.
        int i[2];
        if (!detail::ReadInts(j, i, 2, "Vector2Int as [x, y]", r)) return false;
        v = {i[0], i[1]};
        return true;
    }
    static Json Write(const Vector2Int& v, JsonWriter&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldJson<Vector3Int> {
    static std::string TypeName() { return "Vector3Int"; }
    static bool Read(Vector3Int& v, const Json& j, JsonReader& r) {
        int i[3];
        if (!detail::ReadInts(j, i, 3, "Vector3Int as [x, y, z]", r)) return false;
        v = {i[0], i[1], i[2]};
        return true;
    }
    static Json Write(const Vector3Int& v, JsonWriter&) { return Json::array({v.x, v.y, v.z}); }
};

// ---- containers ----

template <class E>
struct FieldJson<std::vector<E>> {
    static std::string TypeName() { return "list<" + FieldJson<E>::TypeName() + ">"; }
    static bool Read(std::vector<E>& v, const Json& j, JsonReader& r) {
        if (!j.is_array()) return r.Fail("a list of " + FieldJson<E>::TypeName(), j);
        // Sized first so deferred references keep pointing at their element.
        v.clear();
        // After the clear, every element is built anew, so a record in the list takes missing keys
        // from its type's defaults and not from an element that was there before.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            JsonScope s(r, i);
            // The first bad element ends the read and leaves the list at full size but only partly
            // filled.
            if (!FieldJson<E>::Read(v[i], j[i], r)) return false;
        }
        return true;
    }
    static Json Write(const std::vector<E>& v, JsonWriter& w) {
        Json out = Json::array();
        for (const E& e : v) out.push_back(FieldJson<E>::Write(e, w));
        return out;
    }
};

template <class E, size_t N>
struct FieldJson<std::array<E, N>> {
    static std::string TypeName() { return "array<" + FieldJson<E>::TypeName() + ", " + std::to_string(N) + ">"; }
    static bool Read(std::array<E, N>& v, const Json& j, JsonReader& r) {
        // The length is fixed, so shorter and longer lists both fail before an element is touched.
        // Elements are not reset as in a vector: a record in the array keeps its present values
        // for missing keys.
        if (!j.is_array() || j.size() != N)
            return r.Fail("a list of " + std::to_string(N) + " " + FieldJson<E>::TypeName(), j);
        for (size_t i = 0; i < N; ++i) {
            JsonScope s(r, i);
            if (!FieldJson<E>::Read(v[i], j[i], r)) return false;
        }
        return true;
    }
    static Json Write(const std::array<E, N>& v, JsonWriter& w) {
        Json out = Json::array();
        for (const E& e : v) out.push_back(FieldJson<E>::Write(e, w));
        return out;
    }
};

namespace detail {
// JSON object keys are strings, so other key types are parsed from text here. Returns false when
// the text does not fit the key type and then leaves `out` alone.
template <class K>
bool KeyFromString(const std::string& s, K& out) {
    if constexpr (std::is_same_v<K, std::string>) {
        out = s;
        return true;
    } else if constexpr (std::is_enum_v<K>) {
        // Enum keys go by member name only; a number in quotes is not accepted, unlike for enum
        // values.
        if (auto e = EnumFromName<K>(s)) {
            out = *e;
            return true;
        }
        return false;
    } else {
        static_assert(std::is_integral_v<K>, "map keys are strings, enums or integers");
        // stoll throws on text without a number, such as "abc", and on numbers too large for long
        // long; both count as an invalid key.
        try {
            size_t used = 0;
            const long long v = std::stoll(s, &used);
            // stoll stops at the first character it can't use: "12ab" gives 12 with 2 of 4
            // characters used, and is refused.
            if (used != s.size()) return false;
            out = static_cast<K>(v);
            return true;
        } catch (...) {
            return false;
        }
    }
}
template <class K>
std::string KeyToString(const K& k) {
    if constexpr (std::is_same_v<K, std::string>) {
        return k;
    } else if constexpr (std::is_enum_v<K>) {
        return std::string(EnumName(k));
    } else {
        return std::to_string(k);
    }
}
}  // namespace detail

template <class K, class V>
struct FieldJson<std::map<K, V>> {
    // Names only the value type; the key type is left out.
    static std::string TypeName() { return "map<" + FieldJson<V>::TypeName() + ">"; }
    static bool Read(std::map<K, V>& m, const Json& j, JsonReader& r) {
        if (!j.is_object()) return r.Fail("an object (a map of " + FieldJson<V>::TypeName() + ")", j);
        // The JSON replaces the whole map, so default entries do not survive next to the ones
        // read.
        m.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Entered before the key is parsed, so a bad key is reported at its own place, as in
            // "/byKind/Medium".
            JsonScope s(r, it.key());
            K key{};
            if (!detail::KeyFromString(it.key(), key)) return r.Fail("a valid key");
            // The value is read in place inside the map. Map nodes don't move when later keys are
            // inserted, so a deferred reference inside it keeps a valid address.
            if (!FieldJson<V>::Read(m[key], it.value(), r)) return false;
        }
        return true;
    }
    static Json Write(const std::map<K, V>& m, JsonWriter& w) {
        Json out = Json::object();
        for (const auto& [k, v] : m) out[detail::KeyToString(k)] = FieldJson<V>::Write(v, w);
        return out;
    }
};

template <class E>
struct FieldJson<std::optional<E>> {
    static std::string TypeName() { return FieldJson<E>::TypeName() + " or null"; }
    static bool Read(std::optional<E>& v, const Json& j, JsonReader& r) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        // Creates the value first so that it is read in its final place, where a deferred
        // reference can point at it. If the read fails, the optional still holds that partly read
        // value.
        v.emplace();
        return FieldJson<E>::Read(*v, j, r);
    }
    static Json Write(const std::optional<E>& v, JsonWriter& w) { return v ? FieldJson<E>::Write(*v, w) : Json(); }
};

// ---- references ----

// A reference to an object or component: resolved by the loader once the whole file is read.
template <class U>
struct FieldJson<Ref<U>> {
    static std::string TypeName() { return "ref " + ShortName(); }
    static std::string ShortName();
    static bool Read(Ref<U>& v, const Json& j, JsonReader& r) {
        // Clears any earlier target, so the reference is empty when the JSON is null and until a
        // loader assigns it.
        v.reset();
        if (j.is_null()) return true;
        Ref<U>* slot = &v;
        // The kind of JSON is not checked here; what may name a target is up to the loader.
        r.Defer({j, r.pointer(), ShortName(), [slot](Object* o) {
                     // The cast gives null both for a null object and for one of another type, so
                     // either returns false and leaves the reference empty.
                     U* u = dynamic_cast<U*>(o);
                     if (!u) return false;
                     *slot = Ref<U>(u);
                     return true;
                 }});
        // True means the reference was queued, not that its target exists.
        return true;
    }
    static Json Write(const Ref<U>& v, JsonWriter& w) {
        Object* o = v.object();
        // An empty reference is written as null, which Read takes back as empty.
        if (!o || !w.writeRef) return Json();
        return w.writeRef(o);
    }
};

// A data asset by its path.
template <class T>
struct FieldJson<AssetRef<T>> {
    static std::string TypeName() { return "asset " + ShortName(); }
    static std::string ShortName();
    static bool Read(AssetRef<T>& v, const Json& j, JsonReader& r) {
        if (j.is_null()) {
            v = {};
            return true;
        }
        if (!j.is_string()) return r.Fail("an asset path", j);
        const std::string path = j.get<std::string>();
        // Calling an empty std::function would throw, so a reader without a resolver fails with a
        // message.
        if (!r.resolveAsset) return r.Fail("no asset here (nothing can load '" + path + "')");
        std::string error;
        // The hook knows no template types, so the wanted type travels as a type_index and the
        // asset comes back as a void pointer.
        std::shared_ptr<void> a = r.resolveAsset(std::type_index(typeid(T)), path, error);
        // The resolver's own message wins if it gave one; otherwise the text names the type and
        // path.
        if (!a) return r.Fail(error.empty() ? "an asset of type " + ShortName() + " at '" + path + "'" : error);
        // The cast is unchecked and relies on the resolver having honoured the type it was given.
        // The path is stored with the asset because Write outputs only the path.
        v = AssetRef<T>(std::static_pointer_cast<T>(a), path);
        return true;
    }
    static Json Write(const AssetRef<T>& v, JsonWriter&) { return v ? Json(v.path()) : Json(); }
};

// ---- records ----

// Reads the described fields of a record from a JSON object; missing keys keep their defaults.
template <class T>
bool ReadFields(T& value, const Json& j, JsonReader& r);
template <class T>
Json WriteFields(const T& value, JsonWriter& w);
// `object` must point at the very type the fields were described for, as a void pointer allows no
// check. `skipKey` names a key that is not a field and must not be reported as unknown, such as
// "$type".
bool ReadFieldList(const FieldList& fields, void* object, const Json& j, JsonReader& r, const char* skipKey = nullptr);
Json WriteFieldList(const FieldList& fields, const void* object, JsonWriter& w);

// Types derived from Object are excluded, so they can't be nested by value as records.
template <class M>
    requires Describable<M> && (!std::is_base_of_v<Object, M>)
struct FieldJson<M> {
    static std::string TypeName();
    static bool Read(M& v, const Json& j, JsonReader& r) { return ReadFields(v, j, r); }
    static Json Write(const M& v, JsonWriter& w) { return WriteFields(v, w); }
};

// Polymorphic records held by shared pointer keep their run-time type: {"$type": "Name", ...}.
// Types register a stable name with ENGINE_REGISTER_RECORD.
class RecordRegistry {
public:
    struct Entry {
        std::string name;
        // A placeholder until Register sets it, since type_index has no default constructor.
        std::type_index type = typeid(void);
        // Empty for an abstract type, which can be registered but not created.
        std::function<std::shared_ptr<void>()> create;
        // A function and not the list itself, so registering a type does not yet call FieldsOf.
        const FieldList* (*fields)() = nullptr;
        // Casts a pointer to the registered type into a pointer to one of its registered bases.
        std::vector<std::pair<std::type_index, std::function<void*(void*)>>> bases;
    };
    // Registration runs in static initializers, whose order across source files is not fixed, so
    // the registry has to be usable from the first call on.
    static RecordRegistry& Instance();
    template <class T, class... Bases>
    static Entry& Register(const std::string& name);
    // Returns null for an unknown name; the readers turn that into an error.
    const Entry* Find(const std::string& name) const;
    const Entry* Find(std::type_index type) const;
    // Every registered record type, sorted by name.
    std::vector<const Entry*> Registered() const;

private:
    std::map<std::string, Entry> _byName;
    // Filled together with _byName in Register; the two must stay in step.
    std::map<std::type_index, std::string> _names;
};

template <class T, class... Bases>
RecordRegistry::Entry& RecordRegistry::Register(const std::string& name) {
    Entry e;
    e.name = name;
    e.type = typeid(T);
    // make_shared would not compile for an abstract type, hence the compile-time test. The
    // shared_ptr<void> still remembers how to destroy a T.
    if constexpr (!std::is_abstract_v<T>) e.create = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    e.fields = [] { return &FieldsOf<T>(); };
    // A type counts as its own base, so a pointer to exactly T needs no special case. The casts
    // for Bases go through T* first, because a base can sit at another address than the object's
    // start. Only bases listed at registration are known later.
    e.bases.emplace_back(typeid(T), [](void* p) { return p; });
    (e.bases.emplace_back(typeid(Bases), [](void* p) -> void* { return static_cast<Bases*>(static_cast<T*>(p)); }), ...);
    RecordRegistry& reg = Instance();
    reg._names[typeid(T)] = name;
    // Registering a name again replaces its entry. The returned reference points into the map and
    // stays valid as other types are added.
    return reg._byName[name] = std::move(e);
}

// Registers while static variables are initialized. The line number keeps variable names apart
// when one file registers several types, and __VA_OPT__ drops the comma when no bases are given.
#define ENGINE_REGISTER_RECORD(Type, Name, ...)                                                  \
    static const bool ENGINE_RECORD_CONCAT_(engine_record_, __LINE__) = [] {                     \
        ::engine::RecordRegistry::Register<Type __VA_OPT__(, ) __VA_ARGS__>(Name);               \
        return true;                                                                             \
    }()
// The extra step lets __LINE__ expand before ## joins the parts; joined directly, every use would
// produce the same name.
#define ENGINE_RECORD_CONCAT_(a, b) ENGINE_RECORD_CONCAT_IMPL_(a, b)
#define ENGINE_RECORD_CONCAT_IMPL_(a, b) a##b

template <class R>
struct FieldJson<std::shared_ptr<R>> {
    static std::string TypeName() { return "record " + ShortName() + " or null"; }
    static std::string ShortName();
    static bool Read(std::shared_ptr<R>& v, const Json& j, JsonReader& r) {
        // The old record is dropped, not merged into, and v is set again only at the end, so a
        // failed read leaves it null.
        v.reset();
        if (j.is_null()) return true;
        if (!j.is_object()) return r.Fail("an object (a " + ShortName() + " record) or null", j);
        const RecordRegistry& reg = RecordRegistry::Instance();
        const RecordRegistry::Entry* entry = nullptr;
        if (auto it = j.find("$type"); it != j.end()) {
            // Puts "$type" on the path for these two checks, giving errors such as "/shape/$type".
            JsonScope s(r, "$type");
            if (!it->is_string()) return r.Fail("a record type name", *it);
            entry = reg.Find(it->get<std::string>());
            if (!entry) return r.Fail("a registered record type", *it);
        } else {
            // Without "$type" the declared type is meant, so {"scale": 4} in a list of shapes
            // makes a plain Shape.
            entry = reg.Find(std::type_index(typeid(R)));
            if (!entry) {
                // An unregistered type can still be read if it is described, concrete and
                // default-constructible, as nothing but R itself can be meant. Otherwise "$type"
                // is required.
                if constexpr (Describable<R> && !std::is_abstract_v<R> && std::is_default_constructible_v<R>) {
                    auto made = std::make_shared<R>();
                    if (!ReadFieldList(FieldsOf<R>(), made.get(), j, r, "$type")) return false;
                    v = made;
                    return true;
                } else {
                    return r.Fail("\"$type\" naming the record's type");
                }
            }
        }
        // Stays empty if R is not among the registered bases of the named type, and the read then
        // fails. A type that derives from R but was registered without it fails the same way.
        std::function<void*(void*)> cast;
        for (const auto& [type, fn] : entry->bases)
            if (type == std::type_index(typeid(R))) cast = fn;
        if (!cast) return r.Fail("a record of a type derived from " + ShortName() + " (got " + entry->name + ")");
        if (!entry->create) return r.Fail("a concrete record type (" + entry->name + " is abstract)");
        std::shared_ptr<void> made = entry->create();
        // Uses the address of the whole object and not its R part, since the field list belongs to
        // the registered type.
        if (!ReadFieldList(*entry->fields(), made.get(), j, r, "$type")) return false;
        // Shares ownership with `made` while pointing at the R part, so the complete object is
        // destroyed correctly even if R has no virtual destructor.
        v = std::shared_ptr<R>(made, static_cast<R*>(cast(made.get())));
        return true;
    }
    static Json Write(const std::shared_ptr<R>& v, JsonWriter& w) {
        if (!v) return Json();
        const RecordRegistry& reg = RecordRegistry::Instance();
        const RecordRegistry::Entry* entry = nullptr;
        void* self = v.get();
        if constexpr (std::is_polymorphic_v<R>) {
            entry = reg.Find(std::type_index(typeid(*v)));
            // Gives the start of the complete object, the address that the run-time type's field
            // list expects; it can differ from v.get() under multiple inheritance.
            self = dynamic_cast<void*>(v.get());
            // An unregistered derived type is recorded as an error, and only its R fields are
            // written below. An unregistered R itself is no error, because Read can do without
            // "$type" there. An earlier error is kept.
            if (!entry && typeid(*v) != typeid(R) && w.error.empty())
                w.error = DemangledName(typeid(*v)) + " is not a registered record type";
        } else {
            entry = reg.Find(std::type_index(typeid(R)));
        }
        if (entry) {
            Json out = WriteFieldList(*entry->fields(), self, w);
            // Written even when the run-time type is R itself.
            out["$type"] = entry->name;
            return out;
        }
        if constexpr (Describable<R>) {
            return WriteFields(*v, w);
        } else {
            return Json::object();
        }
    }
};

// ---- definitions that need the names ----

template <class U>
std::string FieldJson<Ref<U>>::ShortName() {
    return ContentTypeName(typeid(U));
}
template <class T>
std::string FieldJson<AssetRef<T>>::ShortName() {
    return ContentTypeName(typeid(T));
}
template <class R>
std::string FieldJson<std::shared_ptr<R>>::ShortName() {
    return ContentTypeName(typeid(R));
}
template <class M>
    requires Describable<M> && (!std::is_base_of_v<Object, M>)
std::string FieldJson<M>::TypeName() {
    // A record held by value is listed by its C++ name, whereas references, assets and shared
    // records use the content name.
    return "record " + DemangledName(typeid(M));
}

template <class T>
bool ReadFields(T& value, const Json& j, JsonReader& r) {
    // Only drops the type: the field list and the address must belong to the same T, and this is
    // where both are still known.
    return ReadFieldList(FieldsOf<T>(), &value, j, r);
}
template <class T>
Json WriteFields(const T& value, JsonWriter& w) {
    return WriteFieldList(FieldsOf<T>(), &value, w);
}

}  // namespace engine
