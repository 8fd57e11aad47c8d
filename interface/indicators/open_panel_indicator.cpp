/*
 * Turns a button click into an event and then a request to show a panel. The button is heard only
 * between OnEnable and OnDisable, so showPanelButton must be set before enabling and not be
 * swapped while enabled.
 */
#include "interface/indicators/open_panel_indicator.h"

#include "engine/core/type_info.h"
#include "interface/indicators/fade_rule.h"
#include "interface/panels/ui_manager.h"

ENGINE_REGISTER_COMPONENT(OpenPanelIndicator);

void OpenPanelIndicator::OnEnable() {
    if (showPanelButton) showPanelButton->onClick.Add(this, &OpenPanelIndicator::OnShowPanelButtonClicked);
}

void OpenPanelIndicator::OnDisable() {
    if (showPanelButton) showPanelButton->onClick.Remove(this, &OpenPanelIndicator::OnShowPanelButtonClicked);
}

void OpenPanelIndicator::ShowIndicator(bool show) { SignFade::Apply(canvasGroup.get(), _fadeTween, show); }

void OpenPanelIndicator::OnShowPanelButtonClicked() {
    PanelAboutToOpen.Raise();
    Brindle::UIManager::UIManager::Show(panelType, false);
}
