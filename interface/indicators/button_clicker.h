/*
 * Ties a button's clicks to a scale tween on the component's own transform, which need not be the
 * button's.
 */
#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"

// Gives a button a small punch of scale on every click.
class ButtonClicker : public engine::Component {
public:
    engine::Ref<engine::Button> buttonToClicked;
    // Read at each click, so a change applies from the next punch.
    float duration = 0.2f;

    static void Describe(engine::Settings<ButtonClicker>& s) {
        s.Field("buttonToClicked", &ButtonClicker::buttonToClicked);
        s.Field("duration", &ButtonClicker::duration);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClicked();

    // Kept so that the next click can stop it.
    engine::Tween _punch;
};
