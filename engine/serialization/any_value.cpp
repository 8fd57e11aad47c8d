/*
 * Turns an AnyValue into JSON and back, with the kind kept as the single key of an object: an int
 * 3 becomes {"int": 3}, and an empty value becomes null. Write takes the key from AnyValueKindName
 * and the payload from the active variant member; Read picks its branch from the key. Lists
 * recurse through the same two functions, records go through the record reader and writer, and
 * equality compares the written JSON.
 */
#include "engine/serialization/any_value.h"

#include "engine/core/settings.h"

namespace engine {

namespace {

struct KindName {
    AnyValue::Kind kind;
    const char* name;
};
// Write emits these names and Read compares against its own literals, so a name changed here must
// change there too, or saved values stop reading.
constexpr KindName kKinds[] = {
    {AnyValue::Kind::Bool, "bool"},         {AnyValue::Kind::Int, "int"},
    {AnyValue::Kind::Float, "float"},       {AnyValue::Kind::String, "string"},
    {AnyValue::Kind::Vector2, "Vector2"},   {AnyValue::Kind::Vector3, "Vector3"},
    {AnyValue::Kind::Vector4, "Vector4"},   {AnyValue::Kind::Quaternion, "Quaternion"},
    {AnyValue::Kind::List, "list"},         {AnyValue::Kind::Record, "record"},
};

// make is a lambda from FieldJson<AnyValue>::Read, which as a friend may call the private
// FromStorage; this free function may not. out is left alone when reading fails.
template <class M>
bool ReadAs(AnyValue& out, const Json& j, JsonReader& r, AnyValue (*make)(M)) {
    M m{};
    if (!FieldJson<M>::Read(m, j, r)) return false;
    out = make(std::move(m));
    return true;
}

}  // namespace

const char* AnyValueKindName(AnyValue::Kind kind) {
    if (kind == AnyValue::Kind::Empty) return "empty";
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k.name;
    return "?";
}

bool operator==(const AnyValue& a, const AnyValue& b) {
    // Int 1 and Float 1 are unequal, since no kind is converted.
    if (a.kind() != b.kind()) return false;
    JsonWriter wa, wb;
    return FieldJson<AnyValue>::Write(a, wa) == FieldJson<AnyValue>::Write(b, wb);
}

bool FieldJson<AnyValue>::Read(AnyValue& v, const Json& j, JsonReader& r) {
    // Cleared first and assigned only after a full read, so a failure inside a list leaves v empty
    // rather than half filled.
    v = AnyValue();
    if (j.is_null()) return true;
    if (!j.is_object() || j.size() != 1)
        return r.Fail("a value as {\"<kind>\": value} with a kind of bool, int, float, string, Vector2, "
                      "Vector3, Vector4, Quaternion, list or record",
                      j);
    const std::string& key = j.begin().key();
    const Json& value = j.begin().value();
    JsonScope s(r, key);
    if (key == "bool") return ReadAs<bool>(v, value, r, [](bool x) { return AnyValue::FromStorage(x); });
    if (key == "int") return ReadAs<int>(v, value, r, [](int x) { return AnyValue::FromStorage(x); });
    if (key == "float") return ReadAs<float>(v, value, r, [](float x) { return AnyValue::FromStorage(x); });
    if (key == "string")
        return ReadAs<std::string>(v, value, r, [](std::string x) { return AnyValue::FromStorage(std::move(x)); });
    if (key == "Vector2") return ReadAs<Vector2>(v, value, r, [](Vector2 x) { return AnyValue::FromStorage(x); });
    if (key == "Vector3") return ReadAs<Vector3>(v, value, r, [](Vector3 x) { return AnyValue::FromStorage(x); });
    if (key == "Vector4") return ReadAs<Vector4>(v, value, r, [](Vector4 x) { return AnyValue::FromStorage(x); });
    if (key == "Quaternion")
        return ReadAs<Quaternion>(v, value, r, [](Quaternion x) { return AnyValue::FromStorage(x); });
    if (key == "list") {
        if (!value.is_array()) return r.Fail("a list of values", value);
        // Elements start empty and are read in place: [{"int": 1}, null] gives an Int and an
        // Empty.
        AnyValue::List list(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            JsonScope si(r, i);
            if (!Read(list[i], value[i], r)) return false;
        }
        v = AnyValue::FromStorage(std::move(list));
        return true;
    }
    if (key == "record") {
        RecordPtr p;
        if (!ReadRecordJson(value, r, p)) return false;
        v = AnyValue::FromStorage(std::move(p));
        return true;
    }
    return r.Fail("a kind of bool, int, float, string, Vector2, Vector3, Vector4, Quaternion, list or record");
}

Json FieldJson<AnyValue>::Write(const AnyValue& v, JsonWriter& w) {
    // kind() is the variant's index, so the Kind enum and the Storage types must keep the same
    // order, or the key names the wrong type.
    const char* name = AnyValueKindName(v.kind());
    return std::visit(
        [&](const auto& x) -> Json {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>) {
                return Json();
            } else if constexpr (std::is_same_v<X, AnyValue::List>) {
                Json list = Json::array();
                for (const AnyValue& e : x) list.push_back(Write(e, w));
                return Json{{name, std::move(list)}};
            } else if constexpr (std::is_same_v<X, RecordPtr>) {
                return Json{{name, WriteRecordJson(x, w)}};
            } else {
                return Json{{name, FieldJson<X>::Write(x, w)}};
            }
        },
        v._v);
}

}  // namespace engine
