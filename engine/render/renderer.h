#pragma once

#include <memory>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/render/material.h"

namespace engine {

// Something the window draws for its object, with materials by slot. A renderer draws while it is
// enabled and its object is active.
//
// Slots start as shared materials (data assets other renderers may name too). Asking for
// `material()` or `materials()` gives the renderer copies of its own, made once per slot, so a
// dome that changes its "_Radius" leaves every other dome alone; the shared asset never changes.
class Renderer : public Component {
public:
    int sortingOrder = 0;  // higher draws later among transparent things

    static void Describe(Settings<Renderer>& s) {
        s.Field("materials", &Renderer::_materials);
        s.Field("sortingOrder", &Renderer::sortingOrder);
    }

    // What the slots hold now: the shared assets, or this renderer's copies once it made them.
    Material* sharedMaterial() const;
    std::vector<Material*> sharedMaterials() const;
    void SetSharedMaterial(AssetRef<Material> material);
    void SetSharedMaterials(std::vector<AssetRef<Material>> materials);
    int materialCount() const { return static_cast<int>(_materials.size()); }

    // This renderer's own copy of slot 0 (made on first use). A renderer with no slot gets a new
    // default material, with a warning, rather than nothing to write to.
    Material* material();
    // Own copies of every slot.
    std::vector<Material*> materials();
    // Own copy of one slot; null (with an error) when there is no such slot.
    Material* GetMaterial(int slot);
    // Whether the slot holds this renderer's own copy.
    bool HasOwnMaterial(int slot) const;

    // The box the renderer covers in the world.
    virtual Bounds bounds() const;

private:
    Material* Own(size_t slot);

    std::vector<AssetRef<Material>> _materials;
    std::vector<bool> _own;  // per slot: a copy made by this renderer (never copied by Instantiate)
};

}  // namespace engine
