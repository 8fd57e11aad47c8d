/*
 * Declares a sign that gets its time as a ready string from its owner and does no counting itself.
 */
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

// A world sign with a time text.
class TimerIndicator : public engine::Component {
public:
    engine::Ref<engine::Text> timerText;

    static void Describe(engine::Settings<TimerIndicator>& s) { s.Field("timerText", &TimerIndicator::timerText); }

    void UpdateIndicator(const std::string& time);
    void ShowTimerIndicator(bool show);

    void OnDisable() override;

private:
    engine::CanvasGroup* Group();

    // Empty until Group() first needs it; Group() looks again as long as it is empty.
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Tween _fadeTween;
};
