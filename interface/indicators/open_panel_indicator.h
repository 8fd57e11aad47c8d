#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "interface/panels/panel_type.h"

// A world button that opens a panel (the house's upgrade panel).
class OpenPanelIndicator : public engine::Component {
public:
    Brindle::UIManager::PanelType panelType = Brindle::UIManager::PanelType::None;
    engine::Ref<engine::Button> showPanelButton;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    static void Describe(engine::Settings<OpenPanelIndicator>& s) {
        s.Field("panelType", &OpenPanelIndicator::panelType);
        s.Field("showPanelButton", &OpenPanelIndicator::showPanelButton);
        s.Field("canvasGroup", &OpenPanelIndicator::canvasGroup);
    }

    // Raised on a click, before the panel opens, so its owner can prepare it.
    engine::Event<> PanelAboutToOpen;

    void ShowIndicator(bool show);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnShowPanelButtonClicked();

    engine::Tween _fadeTween;
};
