/*
 * Maps a vibration kind to a vendor preset and plays it, provided game_state reports haptics on at
 * that very call. The first manager to wake takes a shared slot and survives scene loads, while a
 * later one destroys its own object. Vibrate uses no member state, so the stand-by returned for an
 * empty slot behaves like a real manager.
 */
#include "services/haptics/game_vibration_manager.h"

#include "engine/core/game_object.h"
#include "services/game_state.h"
#include "services/vendor/vendor_registry.h"

ENGINE_REGISTER_COMPONENT(GameVibrationManager);

namespace {

engine::Ref<GameVibrationManager>& Live() {
    static engine::Ref<GameVibrationManager> instance;
    return instance;
}

vendor::HapticPreset PresetOf(VibrationType type) {
    switch (type) {
        case VibrationType::SoftImpact: return vendor::HapticPreset::SoftImpact;
        case VibrationType::MediumImpact: return vendor::HapticPreset::MediumImpact;
        case VibrationType::Success: return vendor::HapticPreset::Success;
        case VibrationType::LightImpact: break;
    }
    return vendor::HapticPreset::LightImpact;
}

}  // namespace

GameVibrationManager* GameVibrationManager::Instance() {
    if (GameVibrationManager* live = Live().get()) return live;
    static GameVibrationManager standBy;
    return &standBy;
}

void GameVibrationManager::Awake() {
    if (GameVibrationManager* live = Live().get(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    Live() = this;
    engine::DontDestroyOnLoad(gameObject());
}

void GameVibrationManager::OnDestroy() {
    // A duplicate also passes through here, and the comparison keeps it from emptying the slot the
    // first manager holds.
    if (Live().get() == this) Live().reset();
}

void GameVibrationManager::Vibrate(VibrationType type) {
    if (!game_state::IsHapticActive()) return;
    vendor::VendorRegistry::Haptics().PlayPreset(PresetOf(type));
}
