/*
 * Declares a component that turns a click on its own object's button into a request to show one
 * panel.
 */
#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "interface/panels/panel_type.h"

namespace engine {
class Button;
}

// A HUD button that opens the panel it names.
class OpenPanelButton : public engine::Component {
public:
    Brindle::UIManager::PanelType panelType = Brindle::UIManager::PanelType::None;
    bool showAsPopUp = true;

    static void Describe(engine::Settings<OpenPanelButton>& s) {
        s.Field("panelType", &OpenPanelButton::panelType);
        s.Field("showAsPopUp", &OpenPanelButton::showAsPopUp);
    }

    void OnButtonClicked();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Found in Awake, not a setting; on an object without a button it stays empty and the
    // component does nothing.
    engine::Ref<engine::Button> _button;
};
