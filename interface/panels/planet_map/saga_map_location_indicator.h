#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"

// The you-are-here marker on the current planet's card: bobs up and down for as long as it shows.
class SagaMapLocationIndicator : public engine::Component {
public:
    float movement = 30.0f;
    float duration = 5.0f;

    static void Describe(engine::Settings<SagaMapLocationIndicator>& s) {
        s.Field("movement", &SagaMapLocationIndicator::movement);
        s.Field("duration", &SagaMapLocationIndicator::duration);
    }

    bool IsBobbing() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Tween _bobTween;
};
