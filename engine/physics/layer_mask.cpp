/*
 * Turns layer names into 32-bit masks and back, both for code and for masks read from JSON
 * content. Names are looked up in the physics settings at the moment of the call, so a mask built
 * earlier does not follow a later change of names. Lists are combined by setting one bit per
 * layer.
 */
#include "engine/physics/layer_mask.h"

#include "engine/core/log.h"
#include "engine/physics/physics.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) { return Physics::settings().NameToLayer(name); }

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= PhysicsSettings::kLayerCount) return {};
    return Physics::settings().layerNames[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Error("LayerMask.GetMask: no layer is named '{}'.", name);
            continue;
        }
        // The shift is done unsigned because layer 31 gives 0x80000000, the sign bit of an int.
        mask |= static_cast<int>(1u << layer);
    }
    return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (const std::string& name : names) mask |= GetMask({std::string_view(name)});
    return mask;
}

bool FieldJson<LayerMask>::Read(LayerMask& v, const Json& j, JsonReader& r) {
    if (j.is_number_integer()) {
        const int64_t n = j.get<int64_t>();
        if (n < INT32_MIN || n > UINT32_MAX) return r.Fail("a 32-bit layer mask", j);
        // Going through uint32_t keeps the bit pattern: 4294967295 and -1 both end as -1, all 32
        // layers.
        v.value = static_cast<int>(static_cast<uint32_t>(n));
        return true;
    }
    if (!j.is_array()) return r.Fail("a layer mask (a number, or a list of layer names)", j);
    int mask = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        JsonScope item(r, i);
        const Json& e = j[i];
        int layer = -1;
        if (e.is_string()) {
            layer = LayerMask::NameToLayer(e.get<std::string>());
            if (layer < 0) return r.Fail("the name of a physics layer", e);
        } else if (e.is_number_integer()) {
            const int64_t n = e.get<int64_t>();
            if (n < 0 || n > 31) return r.Fail("a layer number from 0 to 31", e);
            layer = static_cast<int>(n);
        } else {
            return r.Fail("a layer name or number", e);
        }
        mask |= static_cast<int>(1u << layer);
    }
    // Stored only once the whole list has been read, so a bad entry leaves v untouched.
    v.value = mask;
    return true;
}

}  // namespace engine
