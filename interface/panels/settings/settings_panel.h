#pragma once

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/render/sprite.h"
#include "interface/panels/panel.h"

namespace engine {
class Button;
}
class CustomToggle;

// The HUD's settings button: opens the settings panel.
class SettingsButton : public engine::Component {
public:
    static void Describe(engine::Settings<SettingsButton>&) {}

    void OnSettingsButtonClicked();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Button> _settingsButton;
};

// The player's one setting, haptics on or off, kept in the game record. Every opening shows the saved
// switch, so a change made elsewhere (the stand-alone button) is what the player sees.
class SettingsPanel : public Brindle::UIManager::Panel {
public:
    engine::Ref<engine::Button> closeButton;
    engine::Ref<CustomToggle> hapticButton;

    static void Describe(engine::Settings<SettingsPanel>& s);

    void OnVibrationStateChanged(bool isChecked);
    void OnCloseButtonClicked();

    void OnEnable() override;
    void OnDisable() override;
};

// A stand-alone haptics switch. It shows the off picture while haptics are on (the picture is what a tap
// turns them to), saves each tap, and gives a light haptic as feedback when it turned them on.
class HapticOnOffButton : public engine::Component {
public:
    engine::AssetRef<engine::Sprite> hapticOnSprite;
    engine::AssetRef<engine::Sprite> hapticOffSprite;
    engine::Ref<engine::Button> hapticButton;

    static void Describe(engine::Settings<HapticOnOffButton>& s);

    bool IsHapticOn() const { return _isHapticOn; }
    void OnHapticButtonClicked();

    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowSprite();

    bool _isHapticOn = true;
};
