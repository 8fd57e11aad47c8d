/*
 * Looks up named shader properties kind by kind, giving a neutral value for an absent name and
 * never adding an entry.
 */
#include "engine/render/material.h"

namespace engine {

ENGINE_REGISTER_RECORD(Material, "Material");

namespace {
// A missing key yields a value-initialised result, such as 0.0f or an empty string, returned by
// copy.
template <class M>
typename M::mapped_type Find(const M& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? typename M::mapped_type{} : it->second;
}
}  // namespace

float Material::GetFloat(const std::string& property) const { return Find(_floats, property); }
Vector4 Material::GetVector(const std::string& property) const { return Find(_vectors, property); }
// Bypasses Find so that a missing colour is explicitly Color::clear(), whatever a default Color
// holds.
Color Material::GetColor(const std::string& property) const {
    auto it = _colors.find(property);
    return it == _colors.end() ? Color::clear() : it->second;
}
std::string Material::GetTexture(const std::string& property) const { return Find(_textures, property); }

bool Material::HasProperty(const std::string& property) const {
    return HasFloat(property) || HasVector(property) || HasColor(property) || HasTexture(property);
}

}  // namespace engine
