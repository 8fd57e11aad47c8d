/*
 * Puts a sprite on a flying icon, either one passed in or one looked up by resource kind, ignoring
 * a missing image or an unknown kind.
 */
#include "interface/currency/flying_resource_image.h"

#include "engine/core/type_info.h"
#include "interface/currency/resource_sprites.h"

ENGINE_REGISTER_COMPONENT(FlyingResourceImage);

void FlyingResourceImage::Initialize(ResourceType resourceType) {
    engine::AssetRef<engine::Sprite> sprite = ResourceSprites::Find(resourceType);
    if (sprite) Initialize(sprite);
}

void FlyingResourceImage::Initialize(const engine::AssetRef<engine::Sprite>& sprite) {
    if (resourceImage) resourceImage->SetSprite(sprite);
}
