#pragma once

#include <functional>

#include "engine/core/asset_ref.h"
#include "engine/render/sprite.h"
#include "framework/events/game_events.h"

// Where the interface finds a resource's sprite: the resource store's infos once it is there.
struct ResourceSprites {
    using Lookup = std::function<engine::AssetRef<engine::Sprite>(ResourceType)>;
    // Empty when nobody knows the kind.
    static engine::AssetRef<engine::Sprite> Find(ResourceType type);
    // Replaces the lookup (empty: none); returns the previous one.
    static Lookup SetLookup(Lookup lookup);
};
