#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

namespace Brindle::UIManager::Utilities {

// Fades a panel's canvas group in (usable only once fully in) and out (never usable again until the
// next fade-in).
class PanelFadeController : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> panelCanvasGroup;
    float fadeInDuration = 0.25f;
    float fadeOutDuration = 0.25f;

    static void Describe(engine::Settings<PanelFadeController>& s) {
        s.Field("panelCanvasGroup", &PanelFadeController::panelCanvasGroup);
        s.Field("fadeInDuration", &PanelFadeController::fadeInDuration);
        s.Field("fadeOutDuration", &PanelFadeController::fadeOutDuration);
    }

    void FadeIn();
    void FadeOut();

private:
    engine::Tween _fadeTween;
};

}  // namespace Brindle::UIManager::Utilities
