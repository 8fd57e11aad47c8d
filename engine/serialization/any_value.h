#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/field_json.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "engine/serialization/record_ptr.h"

namespace engine {

// A stored value of any of the kinds a save record may hold where its field is declared as "any
// value" (a planet object's key/value pairs). It keeps its kind through saving: an int reads back
// as an int, a record as its own registered type.
class AnyValue {
public:
    using List = std::vector<AnyValue>;
    enum class Kind { Empty, Bool, Int, Float, String, Vector2, Vector3, Vector4, Quaternion, List, Record };

    AnyValue() = default;

    // bool, integers of up to 32 bits and enums (as int), float or double (as float), strings,
    // Vector2/3/4, Quaternion, std::vector of any of these, records by value or by shared pointer
    // (null is Empty), and AnyValue itself.
    template <class T>
    static AnyValue From(const T& value);
    static AnyValue From(const char* value) { return FromStorage(std::string(value)); }

    // The value as a T when it holds that kind (no conversions between kinds; an Int reads as any
    // integer or enum type it fits), else nothing.
    template <class T>
    std::optional<T> To() const;

    Kind kind() const { return static_cast<Kind>(_v.index()); }
    bool empty() const { return kind() == Kind::Empty; }
    template <class T>
    const T* GetIf() const {
        return std::get_if<T>(&_v);
    }
    const List* list() const { return std::get_if<List>(&_v); }
    const RecordPtr* record() const { return std::get_if<RecordPtr>(&_v); }

    // Structural equality: records compare by their settings JSON.
    friend bool operator==(const AnyValue& a, const AnyValue& b);

private:
    using Storage = std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3, Vector4,
                                 Quaternion, List, RecordPtr>;
    template <class S>
    static AnyValue FromStorage(S&& s) {
        AnyValue v;
        v._v = std::forward<S>(s);
        return v;
    }
    template <class>
    struct IsVector : std::false_type {};
    template <class E>
    struct IsVector<std::vector<E>> : std::true_type {};
    template <class>
    struct IsShared : std::false_type {};
    template <class E>
    struct IsShared<std::shared_ptr<E>> : std::true_type {};

    Storage _v;
    friend struct FieldJson<AnyValue>;
};

const char* AnyValueKindName(AnyValue::Kind kind);

// {"int": 3}, {"float": 1.5}, {"bool": true}, {"string": "x"}, {"Vector3": [x, y, z]},
// {"list": [...]}, {"record": {"$type": ..., ...}}; null when empty.
template <>
struct FieldJson<AnyValue> {
    static std::string TypeName() { return "any value"; }
    static bool Read(AnyValue& v, const Json& j, JsonReader& r);
    static Json Write(const AnyValue& v, JsonWriter& w);
};

template <class T>
AnyValue AnyValue::From(const T& value) {
    if constexpr (std::is_same_v<T, AnyValue>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return FromStorage(value);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) <= sizeof(int), "enums are stored as int");
        return FromStorage(static_cast<int>(value));
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(sizeof(T) < sizeof(int) || (sizeof(T) == sizeof(int) && std::is_signed_v<T>),
                      "integers are stored as int");
        return FromStorage(static_cast<int>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return FromStorage(static_cast<float>(value));
    } else if constexpr (std::is_convertible_v<T, std::string_view>) {
        return FromStorage(std::string(std::string_view(value)));
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
                         std::is_same_v<T, Quaternion>) {
        return FromStorage(value);
    } else if constexpr (IsVector<T>::value) {
        List list;
        list.reserve(value.size());
        for (const auto& e : value) list.push_back(From(e));
        return FromStorage(std::move(list));
    } else if constexpr (IsShared<T>::value) {
        if (!value) return AnyValue();
        return FromStorage(RecordPtr::From(value));
    } else {
        static_assert(Describable<T>, "not a kind of value that can be stored");
        return FromStorage(RecordPtr::From(std::make_shared<T>(value)));
    }
}

template <class T>
std::optional<T> AnyValue::To() const {
    if constexpr (std::is_same_v<T, AnyValue>) {
        return *this;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&_v)) return *b;
        return std::nullopt;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        const int* i = std::get_if<int>(&_v);
        if (!i) return std::nullopt;
        if constexpr (std::is_integral_v<T>) {
            if (*i < static_cast<long long>(std::numeric_limits<T>::min()) ||
                *i > static_cast<long long>(std::numeric_limits<T>::max()))
                return std::nullopt;
        }
        return static_cast<T>(*i);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        if (auto* f = std::get_if<float>(&_v)) return static_cast<T>(*f);
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&_v)) return *s;
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
                         std::is_same_v<T, Quaternion>) {
        if (auto* m = std::get_if<T>(&_v)) return *m;
        return std::nullopt;
    } else if constexpr (IsVector<T>::value) {
        const List* l = std::get_if<List>(&_v);
        if (!l) return std::nullopt;
        T out;
        out.reserve(l->size());
        for (const AnyValue& e : *l) {
            auto x = e.To<typename T::value_type>();
            if (!x) return std::nullopt;
            out.push_back(std::move(*x));
        }
        return out;
    } else if constexpr (IsShared<T>::value) {
        if (empty()) return T();
        const RecordPtr* p = std::get_if<RecordPtr>(&_v);
        if (!p) return std::nullopt;
        if (auto t = p->As<typename T::element_type>()) return T(t);
        return std::nullopt;
    } else {
        static_assert(Describable<T>, "not a kind of value that can be stored");
        const RecordPtr* p = std::get_if<RecordPtr>(&_v);
        if (!p) return std::nullopt;
        if (auto t = p->As<T>()) return *t;
        return std::nullopt;
    }
}

}  // namespace engine
