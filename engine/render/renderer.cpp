/*
 * Manages a renderer's material slots with copy on first write access. The shared accessors expose
 * what a slot holds, while material(), materials() and GetMaterial() go through Own(), which swaps
 * in a private copy once. _own records which slots were swapped; it may be shorter than
 * _materials, and a missing entry counts as not own.
 */
#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

Material* Renderer::sharedMaterial() const { return _materials.empty() ? nullptr : _materials[0].get(); }

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(_materials.size());
    for (const auto& m : _materials) out.push_back(m.get());
    return out;
}

void Renderer::SetSharedMaterial(AssetRef<Material> material) {
    if (_materials.empty()) _materials.resize(1);
    _materials[0] = std::move(material);
    // Without this reset, Own() would take the new shared asset for a private copy and hand it out
    // for writing.
    if (!_own.empty()) _own[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<AssetRef<Material>> materials) {
    _materials = std::move(materials);
    _own.clear();
}

bool Renderer::HasOwnMaterial(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < _own.size() && _own[static_cast<size_t>(slot)];
}

// Callers must pass a slot below _materials.size(). An empty slot gets a fresh material named
// "Default (Instance)"; a shared "ground" becomes "ground (Instance)".
Material* Renderer::Own(size_t slot) {
    if (_own.size() < _materials.size()) _own.resize(_materials.size(), false);
    if (!_own[slot]) {
        const Material* shared = _materials[slot].get();
        auto copy = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
        // The name is read before the slot is overwritten, as that may release the shared
        // material.
        copy->SetName((shared ? shared->name() : std::string("Default")) + " (Instance)");
        _materials[slot] = AssetRef<Material>(std::move(copy));
        _own[slot] = true;
    }
    return _materials[slot].get();
}

Material* Renderer::material() {
    if (_materials.empty()) {
        Log::Warning("Renderer on '{}' has no material; it gets a new default one.", gameObject() ? name() : "?");
        _materials.resize(1);
    }
    return Own(0);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    out.reserve(_materials.size());
    for (size_t i = 0; i < _materials.size(); ++i) out.push_back(Own(i));
    return out;
}

Material* Renderer::GetMaterial(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= _materials.size()) {
        Log::Error("Renderer on '{}' has no material slot {} (it has {}).", gameObject() ? name() : "?", slot,
                   _materials.size());
        return nullptr;
    }
    return Own(static_cast<size_t>(slot));
}

// A box of zero size at the object's position, for renderers that don't override it.
Bounds Renderer::bounds() const { return Bounds(transform() ? transform()->position() : Vector3(), Vector3()); }

}  // namespace engine
