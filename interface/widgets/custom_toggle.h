#pragma once

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"

// A button that flips between on and off, showing a sprite for each.
class CustomToggle : public engine::Component {
public:
    engine::AssetRef<engine::Sprite> toggleOffSprite;
    engine::AssetRef<engine::Sprite> toggleOnSprite;

    static void Describe(engine::Settings<CustomToggle>& s) {
        s.Field("toggleOffSprite", &CustomToggle::toggleOffSprite);
        s.Field("toggleOnSprite", &CustomToggle::toggleOnSprite);
    }

    // The new state, after a tap.
    engine::Event<bool> ButtonStateChanged;

    // Sets the state and its look without telling anyone.
    void ChangeState(bool toggleOn);
    bool IsOn() const { return _isToggleOn; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClicked();
    void ShowState();

    engine::Ref<engine::Button> _toggleButton;
    bool _isToggleOn = false;
};

// A button with a tick that shows while checked.
class CustomCheckBox : public engine::Component {
public:
    engine::Ref<engine::GameObject> checkBoxImage;

    static void Describe(engine::Settings<CustomCheckBox>& s) {
        s.Field("checkBoxImage", &CustomCheckBox::checkBoxImage);
    }

    engine::Event<bool> ButtonStateChanged;

    void ChangeState(bool check);
    bool IsChecked() const { return _isChecked; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClicked();

    engine::Ref<engine::Button> _checkBoxButton;
    bool _isChecked = false;
};
