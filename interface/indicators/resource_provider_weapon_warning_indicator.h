#pragma once

#include <string>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

// A pooled world sign that says which weapon level a resource needs, fades out and goes back to its pool.
class ResourceProviderWeaponWarningIndicator : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> weaponImage;
    engine::Ref<engine::SpriteRenderer> arrowImage;
    engine::Ref<engine::Text> warningText;
    float fadeDuration = 1.0f;

    static void Describe(engine::Settings<ResourceProviderWeaponWarningIndicator>& s) {
        s.Field("weaponImage", &ResourceProviderWeaponWarningIndicator::weaponImage);
        s.Field("arrowImage", &ResourceProviderWeaponWarningIndicator::arrowImage);
        s.Field("warningText", &ResourceProviderWeaponWarningIndicator::warningText);
        s.Field("fadeDuration", &ResourceProviderWeaponWarningIndicator::fadeDuration);
    }

    // A duration of 0 or less means fadeDuration.
    void Initialize(const engine::AssetRef<engine::Sprite>& weaponSprite, const std::string& needLevelText,
                    float duration);
    virtual void ResetObject();
    virtual void ResetAndDespawn();

private:
    void SetAlpha(float alpha);

    engine::Sequence _fadeSequence;
};
