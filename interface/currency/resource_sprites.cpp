#include "interface/currency/resource_sprites.h"

namespace {
ResourceSprites::Lookup& Current() {
    static ResourceSprites::Lookup lookup;
    return lookup;
}
}  // namespace

engine::AssetRef<engine::Sprite> ResourceSprites::Find(ResourceType type) {
    const Lookup& l = Current();
    return l ? l(type) : engine::AssetRef<engine::Sprite>();
}

ResourceSprites::Lookup ResourceSprites::SetLookup(Lookup lookup) {
    Lookup old = std::move(Current());
    Current() = std::move(lookup);
    return old;
}
