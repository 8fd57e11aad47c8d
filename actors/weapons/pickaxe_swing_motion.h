#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"

class AnimatorEventTransmitter;

// Swings the hand that holds the pickaxe: on the swing's "AttackStarted" it turns this pivot about the
// vertical from `fromAngle` to `toAngle` degrees (the sense the sweep covers), and puts it back to rest
// on "AttackCompleted". The holder's animator only times the swing; this gives it its arc.
class PickaxeSwingMotion : public engine::Component {
public:
    float fromAngle = 70.0f;
    float toAngle = -70.0f;
    float duration = 0.3f;
    float restAngle = 0.0f;

    static void Describe(engine::Settings<PickaxeSwingMotion>& s) {
        s.Field("fromAngle", &PickaxeSwingMotion::fromAngle);
        s.Field("toAngle", &PickaxeSwingMotion::toAngle);
        s.Field("duration", &PickaxeSwingMotion::duration);
        s.Field("restAngle", &PickaxeSwingMotion::restAngle);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAnimationEvent(std::string id);

    engine::Ref<AnimatorEventTransmitter> _relay;
    engine::Tween _swing;
};
