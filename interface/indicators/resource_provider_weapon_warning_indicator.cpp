/*
 * Puts a weapon sprite and a text on the sign, then fades it from opaque to clear over the given
 * time. When the fade ends, ResetAndDespawn stops the sequence, sets alpha back to 1 and gives the
 * object to the pool, or destroys it when there is no PoolManager.
 */
#include "interface/indicators/resource_provider_weapon_warning_indicator.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "framework/pool/pool_manager.h"

ENGINE_REGISTER_COMPONENT(ResourceProviderWeaponWarningIndicator);

void ResourceProviderWeaponWarningIndicator::Initialize(const engine::AssetRef<engine::Sprite>& weaponSprite,
                                                        const std::string& needLevelText, float duration) {
    if (duration <= 0.0f) duration = fadeDuration;
    if (weaponImage) weaponImage->SetSprite(weaponSprite);
    if (warningText) warningText->SetText(needLevelText);
    // Stops a fade left from an earlier call, so that two sequences do not write the alphas at
    // once.
    _fadeSequence.Kill(false);
    engine::Sequence seq = engine::Sequence::Create();
    // One value drives the three alphas so they stay together.
    seq.Append(engine::Tween::Value(1.0f, 0.0f, duration, [this](float a) { SetAlpha(a); }, this)
                   .SetEase(engine::Ease::InOutSine));
    seq.OnComplete(this, &ResourceProviderWeaponWarningIndicator::ResetAndDespawn);
    _fadeSequence = seq;
}

void ResourceProviderWeaponWarningIndicator::SetAlpha(float alpha) {
    for (engine::SpriteRenderer* r : {weaponImage.get(), arrowImage.get()}) {
        if (!r) continue;
        // The colour is read back first so that the tint survives and just the alpha changes.
        engine::Color c = r->color();
        c.a = alpha;
        r->SetColor(c);
    }
    if (warningText) {
        engine::Color c = warningText->color();
        c.a = alpha;
        warningText->SetColor(c);
    }
}

void ResourceProviderWeaponWarningIndicator::ResetObject() {
    _fadeSequence.Kill(false);
    // The fade ends at alpha 0; without this a reused sign would stay clear until its next fade
    // writes a value.
    SetAlpha(1.0f);
}

void ResourceProviderWeaponWarningIndicator::ResetAndDespawn() {
    ResetObject();
    if (auto* pools = Brindle::PoolManager::PoolManager::Instance()) {
        pools->Despawn(Brindle::PoolManager::Pools::Types::ResourceProviderWeaponWarningIndicator, gameObject());
    } else {
        engine::Destroy(gameObject());
    }
}
