#pragma once

#include "engine/core/asset_ref.h"
#include "engine/render/sprite.h"
#include "framework/events/game_events.h"

// A resource's sprite from the resource store's infos; empty without a store or an info for the kind.
struct ResourceSprites {
    static engine::AssetRef<engine::Sprite> Find(ResourceType type);
};
