/*
 * Plays a short scale punch on its own transform at each click of the referenced button, listening
 * only while enabled.
 */
#include "interface/indicators/button_clicker.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(ButtonClicker);

void ButtonClicker::OnEnable() {
    if (buttonToClicked) buttonToClicked->onClick.Add(this, &ButtonClicker::OnClicked);
}

void ButtonClicker::OnDisable() {
    if (buttonToClicked) buttonToClicked->onClick.Remove(this, &ButtonClicker::OnClicked);
}

void ButtonClicker::OnClicked() {
    // A punch still running is stopped first, so quick clicks don't stack tweens on one scale.
    _punch.Kill(false);
    _punch = engine::Tween::PunchScale(transform(), {0.1f, 0.1f, 0.1f}, duration, 0, 1.0f);
}
