/*
 * Looks the info up afresh on each call and keeps nothing, so an empty result can turn into a
 * sprite later.
 */
#include "interface/currency/resource_sprites.h"

#include "economy/resources/resource_controller.h"

engine::AssetRef<engine::Sprite> ResourceSprites::Find(ResourceType type) {
    ResourceController* store = ResourceController::Instance();
    if (!store) return {};
    ResourceInfo* info = store->GetResourceInfo(type);
    return info ? info->resourceSprite : engine::AssetRef<engine::Sprite>();
}
