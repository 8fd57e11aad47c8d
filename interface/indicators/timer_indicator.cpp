/*
 * Writes a time text into the sign and fades the sign through SignFade, on a CanvasGroup that is
 * looked up at first use and then kept.
 */
#include "interface/indicators/timer_indicator.h"

#include "engine/core/type_info.h"
#include "interface/indicators/fade_rule.h"

ENGINE_REGISTER_COMPONENT(TimerIndicator);

engine::CanvasGroup* TimerIndicator::Group() {
    if (!_canvasGroup) _canvasGroup = GetComponent<engine::CanvasGroup>();
    return _canvasGroup.get();
}

void TimerIndicator::UpdateIndicator(const std::string& time) {
    if (timerText) timerText->SetText(time);
}

void TimerIndicator::ShowTimerIndicator(bool show) { SignFade::Apply(Group(), _fadeTween, show); }

void TimerIndicator::OnDisable() { _fadeTween.Kill(true); }
