#pragma once

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// One resource line of a sign: an icon and "{amount}" or "{amount}/{capacity}".
class ResourceAmountHolder : public engine::Component {
public:
    engine::Ref<engine::Image> resourceImage;
    engine::Ref<engine::Text> resourceAmountText;

    static void Describe(engine::Settings<ResourceAmountHolder>& s) {
        s.Field("resourceImage", &ResourceAmountHolder::resourceImage);
        s.Field("resourceAmountText", &ResourceAmountHolder::resourceAmountText);
    }

    void Initialize(const engine::AssetRef<engine::Sprite>& resourceSprite, int amount, int capacity);
    // A capacity below 0 shows the amount alone.
    void UpdateResourceAmountHolder(int amount, int capacity);
};
