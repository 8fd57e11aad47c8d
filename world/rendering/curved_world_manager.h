#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/render/curved_world.h"
#include "engine/tween/tween.h"

// Owns the world bend: changes its curvature at once or eased over time.
class CurvedWorldManager : public engine::Component {
public:
    static void Describe(engine::Settings<CurvedWorldManager>&) {}

    static CurvedWorldManager* Instance();

    // Stops a running change where it stands; at once for a duration of 0 or less.
    void SetCurveAmount(float amount, float duration);
    float CurveAmount() const;
    engine::Vector3 PivotPosition() const;
    void SetPivot(engine::Transform* pivot);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::CurvedWorldController> _controller;
    engine::Tween _curveAmountChangeTween;
};
