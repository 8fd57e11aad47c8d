/*
 * Turns engine values into JSON and back, and words the errors when the content does not fit.
 * ReadFieldList matches each key of an object to a field by name and hands the value to that
 * field, while vectors, colours and boxes have their own FieldJson code. Readers return false on a
 * mismatch and share a JsonReader, which holds the path to the current value and the first error.
 * The registry at the end finds record entries by name or by C++ type.
 */
#include "engine/core/field_json.h"

#include <fmt/format.h>

#include "engine/core/settings.h"

namespace engine {

// Fills the "got ..." half of a reader error, so most names carry their article. The JSON library
// keeps signed and unsigned integers as separate types; both read as "an integer" here.
std::string JsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

namespace {

// Appends `j`'s text to `out` until `out` holds more than `limit` characters; false once it does.
// Each level writes a character before going deeper, so the depth is bounded by `limit` too.
bool AppendShort(const Json& j, std::string& out, size_t limit) {
    // Tested again for every element, so a huge list stops soon after the limit. A single long
    // string is still appended whole, and JsonShortText cuts it.
    if (out.size() > limit) return false;
    // Text read from save bytes need not be UTF-8; the quote must not throw over it.
    const auto scalar = [](const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); };
    if (j.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& e : j) {
            if (!first) out += ',';
            first = false;
            if (!AppendShort(e, out, limit)) return false;
        }
        out += ']';
    } else if (j.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ',';
            first = false;
            out += scalar(Json(it.key())) + ':';
            if (!AppendShort(it.value(), out, limit)) return false;
        }
        out += '}';
    } else {
        out += scalar(j);
    }
    return out.size() <= limit;
}

}  // namespace

std::string JsonShortText(const Json& j, size_t limit) {
    std::string out;
    if (AppendShort(j, out, limit)) return out;
    // Leaves room for the dots: with a limit of 10, at most 7 bytes of text and "..." remain. The
    // text is longer than the limit here, so out[cut] exists.
    size_t cut = limit > 3 ? limit - 3 : 0;
    // Never in the middle of a character.
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    return out.substr(0, cut) + "...";
}

// Joins the path into a JSON pointer: the steps "a/b" and "x~y" give "/a~1b/x~0y". An empty path
// gives an empty string, which means the whole document.
std::string JsonReader::pointer() const {
    if (_path.empty()) return "";
    std::string out;
    for (const std::string& p : _path) {
        out += '/';
        // JSON pointer escaping.
        for (char c : p) {
            if (c == '~') out += "~0";
            else if (c == '/') out += "~1";
            else out += c;
        }
    }
    return out;
}

// Keeps only the first failure, with the path as it stands at that moment. The result is always
// false, so a reader can fail and return in one statement.
bool JsonReader::Fail(const std::string& what) {
    if (_error.empty()) {
        _errorPointer = pointer();
        _error = "expected " + what;
    }
    return false;
}

bool JsonReader::Fail(const std::string& what, const Json& got) {
    if (_error.empty()) {
        _errorPointer = pointer();
        _error = "expected " + what + ", got " + JsonKindName(got) + " " + JsonShortText(got);
    }
    return false;
}

namespace detail {

// Fills `out` from the front, so a bad element leaves the earlier ones already written. Color's
// reader passes a local array, which keeps a half-read list out of its value.
bool ReadFloats(const Json& j, float* out, size_t n, const char* what, JsonReader& r) {
    if (!j.is_array() || j.size() != n) return r.Fail(what, j);
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            JsonScope s(r, i);
            return r.Fail("a number", j[i]);
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

bool ReadInts(const Json& j, int* out, size_t n, const char* what, JsonReader& r) {
    if (!j.is_array() || j.size() != n) return r.Fail(what, j);
    for (size_t i = 0; i < n; ++i) {
        JsonScope s(r, i);
        if (!FieldJson<int>::Read(out[i], j[i], r)) return false;
    }
    return true;
}

}  // namespace detail

// For each type below, FromArray and Write must agree on the element order, or a value would
// change when written and read back. Rect is x, y, width, height, not two corners.
Vector2 FieldJson<Vector2>::FromArray(const float* f) { return {f[0], f[1]}; }
Json FieldJson<Vector2>::Write(const Vector2& v, JsonWriter&) { return Json::array({v.x, v.y}); }
Vector3 FieldJson<Vector3>::FromArray(const float* f) { return {f[0], f[1], f[2]}; }
Json FieldJson<Vector3>::Write(const Vector3& v, JsonWriter&) { return Json::array({v.x, v.y, v.z}); }
Vector4 FieldJson<Vector4>::FromArray(const float* f) { return {f[0], f[1], f[2], f[3]}; }
Json FieldJson<Vector4>::Write(const Vector4& v, JsonWriter&) { return Json::array({v.x, v.y, v.z, v.w}); }
Quaternion FieldJson<Quaternion>::FromArray(const float* f) { return {f[0], f[1], f[2], f[3]}; }
Json FieldJson<Quaternion>::Write(const Quaternion& v, JsonWriter&) { return Json::array({v.x, v.y, v.z, v.w}); }
Rect FieldJson<Rect>::FromArray(const float* f) { return {f[0], f[1], f[2], f[3]}; }
Json FieldJson<Rect>::Write(const Rect& v, JsonWriter&) { return Json::array({v.x, v.y, v.width, v.height}); }

bool FieldJson<Color>::Read(Color& v, const Json& j, JsonReader& r) {
    if (j.is_string()) {
        if (Color::TryParseHtml(j.get<std::string>().c_str(), v)) return true;
        return r.Fail("a colour as \"#RRGGBB\" or \"#RRGGBBAA\"", j);
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so a list of three is opaque: [0.5, 0, 0] becomes (0.5, 0, 0, 1).
        float f[4] = {0, 0, 0, 1};
        if (!detail::ReadFloats(j, f, j.size(), "a colour as [r, g, b, a]", r)) return false;
        v = {f[0], f[1], f[2], f[3]};
        return true;
    }
    return r.Fail("a colour as [r, g, b, a] or \"#RRGGBB\"", j);
}

Json FieldJson<Color>::Write(const Color& v, JsonWriter&) { return Json::array({v.r, v.g, v.b, v.a}); }

bool FieldJson<Color32>::Read(Color32& v, const Json& j, JsonReader& r) {
    int c[4];
    if (!detail::ReadInts(j, c, 4, "a byte colour as [r, g, b, a]", r)) return false;
    // Checked before the casts, because uint8_t would wrap 256 to 0. For [0, 0, 256, 255] the
    // error names index 2.
    for (int i = 0; i < 4; ++i) {
        if (c[i] < 0 || c[i] > 255) {
            JsonScope s(r, static_cast<size_t>(i));
            return r.Fail("a byte 0..255", j[static_cast<size_t>(i)]);
        }
    }
    v = Color32(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]),
                static_cast<uint8_t>(c[3]));
    return true;
}

Json FieldJson<Color32>::Write(const Color32& v, JsonWriter&) { return Json::array({v.r, v.g, v.b, v.a}); }

bool FieldJson<Bounds>::Read(Bounds& v, const Json& j, JsonReader& r) {
    // With both keys present, a count of 2 also rules out extra keys, whatever rejectUnknownKeys
    // says.
    if (!j.is_object() || !j.contains("center") || !j.contains("size") || j.size() != 2)
        return r.Fail("a box as {\"center\": [x, y, z], \"size\": [x, y, z]}", j);
    Vector3 c, s;
    {
        JsonScope sc(r, "center");
        if (!FieldJson<Vector3>::Read(c, j["center"], r)) return false;
    }
    {
        JsonScope sc(r, "size");
        if (!FieldJson<Vector3>::Read(s, j["size"], r)) return false;
    }
    v = Bounds(c, s);
    return true;
}

Json FieldJson<Bounds>::Write(const Bounds& v, JsonWriter& w) {
    return Json{{"center", FieldJson<Vector3>::Write(v.center, w)}, {"size", FieldJson<Vector3>::Write(v.size(), w)}};
}

// The keys in `j` drive the read: a field whose key is absent is not touched. Fields are written
// as their keys come up, so when a later key fails, the earlier ones have already changed in
// `object`.
bool ReadFieldList(const FieldList& fields, void* object, const Json& j, JsonReader& r, const char* skipKey) {
    if (!j.is_object()) return r.Fail("an object of settings", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (skipKey && it.key() == skipKey) continue;
        const IField* field = nullptr;
        // There is no early exit, so the last of two fields with one name wins, as it does in
        // WriteFieldList.
        for (const auto& f : fields)
            if (f->name() == it.key()) field = f.get();
        JsonScope s(r, it.key());
        if (!field) {
            if (!r.rejectUnknownKeys) continue;
            // With fields speed and mass and the key "sped", the error reads: expected one of the
            // settings speed, mass (unknown setting "sped").
            std::string known;
            for (const auto& f : fields) known += (known.empty() ? "" : ", ") + f->name();
            return r.Fail(known.empty() ? std::string("no settings here (unknown setting \"") + it.key() + "\")"
                                        : "one of the settings " + known + " (unknown setting \"" + it.key() + "\")");
        }
        if (!field->ReadJson(object, it.value(), r)) return false;
    }
    return true;
}

Json WriteFieldList(const FieldList& fields, const void* object, JsonWriter& w) {
    Json out = Json::object();
    for (const auto& f : fields) out[f->name()] = f->WriteJson(object, w);
    return out;
}

// Built on the first call, so code that runs during static initialisation can already use it.
RecordRegistry& RecordRegistry::Instance() {
    static RecordRegistry registry;
    return registry;
}

const RecordRegistry::Entry* RecordRegistry::Find(const std::string& name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : &it->second;
}

std::vector<const RecordRegistry::Entry*> RecordRegistry::Registered() const {
    std::vector<const Entry*> out;
    for (const auto& [name, entry] : _byName) out.push_back(&entry);
    return out;
}

// Goes from type to name and then from name to entry, and gives null if either lookup fails. The
// pointer refers into the registry, so the caller does not own it.
const RecordRegistry::Entry* RecordRegistry::Find(std::type_index type) const {
    auto it = _names.find(type);
    return it == _names.end() ? nullptr : Find(it->second);
}

}  // namespace engine
