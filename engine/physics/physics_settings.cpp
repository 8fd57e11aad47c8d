/*
 * Holds the layer names, the collision matrix and the JSON reader that fills them. Load reads and
 * parses the text, then FromJson checks it key by key on top of a default-built object, so keys
 * left out keep their defaults. The first fault ends the read with its JSON pointer and message,
 * and Load adds the path before logging it. A JsonScope is opened around each nested value so that
 * the pointer names the right place.
 */
#include "engine/physics/physics_settings.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

PhysicsSettings::PhysicsSettings() {
    collisionMatrix.fill(0xffffffffu);
    // Slots not set here stay empty, which leaves layer 3 and layers 6 to 31 unnamed.
    layerNames[0] = "Default";
    layerNames[1] = "TransparentFX";
    layerNames[2] = "Ignore Raycast";
    layerNames[4] = "Water";
    layerNames[5] = "UI";
}

bool PhysicsSettings::LayersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    // Bit b of row a. With a = 1 and row 0xfffffffb, b = 2 gives 0 and b = 3 gives 1.
    return (collisionMatrix[static_cast<size_t>(a)] >> b) & 1u;
}

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::Error("Physics layers are 0 to 31 (got {} and {}).", a, b);
        return;
    }
    // Changes one bit of one row; it runs for (a, b) and for (b, a) to keep the matrix symmetric.
    // When a equals b both calls touch the same bit.
    auto set = [collide](uint32_t& row, int bit) {
        if (collide) {
            row |= 1u << bit;
        } else {
            row &= ~(1u << bit);
        }
    };
    set(collisionMatrix[static_cast<size_t>(a)], b);
    set(collisionMatrix[static_cast<size_t>(b)], a);
}

int PhysicsSettings::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (layerNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

namespace {

// A layer given by number or by one of the names read so far.
bool ReadLayer(const PhysicsSettings& s, const Json& j, JsonReader& r, int& out) {
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v < 0 || v >= PhysicsSettings::kLayerCount) return r.Fail("a layer number from 0 to 31", j);
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_string()) {
        out = s.NameToLayer(j.get<std::string>());
        if (out < 0) return r.Fail("the name of a layer listed in \"layers\"", j);
        return true;
    }
    return r.Fail("a layer name or number", j);
}

}  // namespace

std::optional<PhysicsSettings> PhysicsSettings::FromJson(const Json& j, std::string& error) {
    PhysicsSettings s;
    JsonReader r;
    auto fail = [&]() -> std::optional<PhysicsSettings> {
        error = (r.errorPointer().empty() ? std::string("/") : r.errorPointer()) + ": " + r.error();
        return std::nullopt;
    };
    if (!j.is_object()) {
        r.Fail("an object of physics settings", j);
        return fail();
    }
    // Unknown keys are refused before anything is read, so a misspelt key is an error instead of a
    // silent default.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key != "gravity" && key != "queriesHitTriggers" && key != "layers" && key != "ignoredCollisions") {
            JsonScope scope(r, key);
            r.Fail("one of \"gravity\", \"queriesHitTriggers\", \"layers\", \"ignoredCollisions\" (unknown key)");
            return fail();
        }
    }
    if (j.contains("gravity")) {
        JsonScope scope(r, "gravity");
        if (!FieldJson<Vector3>::Read(s.gravity, j["gravity"], r)) return fail();
    }
    if (j.contains("queriesHitTriggers")) {
        JsonScope scope(r, "queriesHitTriggers");
        if (!FieldJson<bool>::Read(s.queriesHitTriggers, j["queriesHitTriggers"], r)) return fail();
    }
    if (j.contains("layers")) {
        JsonScope scope(r, "layers");
        const Json& layers = j["layers"];
        if (!layers.is_array() || layers.size() > static_cast<size_t>(kLayerCount)) {
            r.Fail("a list of at most 32 layer names", layers);
            return fail();
        }
        // A given list replaces the default table as a whole: with three names listed, layer 5 is
        // no longer "UI".
        s.layerNames = {};
        for (size_t i = 0; i < layers.size(); ++i) {
            JsonScope item(r, i);
            if (!layers[i].is_string()) {
                r.Fail("a layer name (\"\" for none)", layers[i]);
                return fail();
            }
            const std::string name = layers[i].get<std::string>();
            // The table was just emptied and fills in order, so this search sees only earlier
            // entries: in ["A", "B", "A"] the fault falls on index 2. Empty names may repeat.
            if (!name.empty() && s.NameToLayer(name) >= 0) {
                r.Fail("a name no other layer has", layers[i]);
                return fail();
            }
            s.layerNames[i] = name;
        }
    }
    // Read after "layers", because ReadLayer looks names up in s and must see the new table.
    if (j.contains("ignoredCollisions")) {
        JsonScope scope(r, "ignoredCollisions");
        const Json& pairs = j["ignoredCollisions"];
        if (!pairs.is_array()) {
            r.Fail("a list of layer pairs", pairs);
            return fail();
        }
        for (size_t i = 0; i < pairs.size(); ++i) {
            JsonScope item(r, i);
            const Json& pair = pairs[i];
            if (!pair.is_array() || pair.size() != 2) {
                r.Fail("a pair of layers [a, b]", pair);
                return fail();
            }
            int a = 0, b = 0;
            {
                JsonScope first(r, size_t{0});
                if (!ReadLayer(s, pair[0], r, a)) return fail();
            }
            {
                JsonScope second(r, size_t{1});
                if (!ReadLayer(s, pair[1], r, b)) return fail();
            }
            s.SetLayersCollide(a, b, false);
        }
    }
    return s;
}

std::optional<PhysicsSettings> PhysicsSettings::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Physics settings '{}' could not be read.", path);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json j;
    try {
        j = Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        Log::Error("Physics settings '{}' are not valid JSON: {}", path, e.what());
        return std::nullopt;
    }
    std::string error;
    auto s = FromJson(j, error);
    if (!s) Log::Error("Physics settings '{}': {}", path, error);
    return s;
}

}  // namespace engine
