#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_json.h"

namespace engine {

// A set of the 32 physics layers, one bit per layer, as queries and settings take it. Reads like a
// plain int (`mask & (1 << layer)`); names come from the project's physics settings.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}  // NOLINT: a mask is an int
    constexpr operator int() const { return value; }  // NOLINT

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(value) >> layer) & 1u); }

    // The layer with this name in the current physics settings, or -1.
    static int NameToLayer(std::string_view name);
    // The layer's name, empty for an unnamed layer or a number out of range.
    static std::string LayerToName(int layer);
    // The mask of the named layers. A name no layer has is logged as an error and adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
};

inline bool operator==(LayerMask a, LayerMask b) { return a.value == b.value; }

// In content a mask is a number or a list of layer names (or numbers): ["Default", "Enemy"].
template <>
struct FieldJson<LayerMask> {
    static std::string TypeName() { return "LayerMask"; }
    static bool Read(LayerMask& v, const Json& j, JsonReader& r);
    static Json Write(const LayerMask& v, JsonWriter&) { return v.value; }
};

}  // namespace engine
