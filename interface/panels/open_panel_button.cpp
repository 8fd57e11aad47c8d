/*
 * Opens the panel chosen in the settings when the button on the same object is pressed; the button
 * is looked up once in Awake and listened to only while this component is enabled.
 */
#include "interface/panels/open_panel_button.h"

#include "engine/core/type_info.h"
#include "engine/ui/button.h"
#include "interface/panels/ui_manager.h"

ENGINE_REGISTER_COMPONENT(OpenPanelButton);

void OpenPanelButton::Awake() { _button = GetComponent<engine::Button>(); }

void OpenPanelButton::OnEnable() {
    if (auto* b = _button.get()) b->onClick.Add(this, &OpenPanelButton::OnButtonClicked);
}

void OpenPanelButton::OnDisable() {
    if (auto* b = _button.get()) b->onClick.Remove(this, &OpenPanelButton::OnButtonClicked);
}

void OpenPanelButton::OnButtonClicked() { Brindle::UIManager::UIManager::Show(panelType, showAsPopUp); }
