#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/ui/image.h"
#include "framework/events/game_events.h"

// The pooled icon of a currency flight.
class FlyingResourceImage : public engine::Component {
public:
    engine::Ref<engine::Image> resourceImage;

    static void Describe(engine::Settings<FlyingResourceImage>& s) {
        s.Field("resourceImage", &FlyingResourceImage::resourceImage);
    }

    // Shows the resource's sprite; a kind the resource store does not know keeps the sprite it has.
    void Initialize(ResourceType resourceType);
    // The same with a sprite the caller already knows.
    void Initialize(const engine::AssetRef<engine::Sprite>& sprite);
};
