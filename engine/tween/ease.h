#pragma once

#include "engine/core/enum_names.h"

namespace engine {

// Easing curves for tweens. `Unset` stands for the tween default (OutQuad for a single tween, Linear
// for the time line of a sequence), so a setting left empty in content reads as "the default".
enum class Ease {
    Unset = 0,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The shape parameters some curves take. Back overshoots by `overshoot`; Elastic swings with
// `amplitude` (below 1 counts as 1) and `period` (0 picks the usual 0.3, or 0.45 for InOut).
struct EaseParams {
    static constexpr float kDefaultOvershoot = 1.70158f;
    float overshoot = kDefaultOvershoot;
    float amplitude = 1.0f;
    float period = 0.0f;
};

// The eased progress for a linear progress t in [0, 1]. Every curve gives 0 at 0 and 1 at 1; Back
// and Elastic leave [0, 1] in between. `Unset` eases like OutQuad.
float Evaluate(Ease ease, float t, const EaseParams& params = {});

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Ease, {engine::Ease::Unset, "Unset"}, {engine::Ease::Linear, "Linear"},
                  {engine::Ease::InSine, "InSine"}, {engine::Ease::OutSine, "OutSine"},
                  {engine::Ease::InOutSine, "InOutSine"}, {engine::Ease::InQuad, "InQuad"},
                  {engine::Ease::OutQuad, "OutQuad"}, {engine::Ease::InOutQuad, "InOutQuad"},
                  {engine::Ease::InCubic, "InCubic"}, {engine::Ease::OutCubic, "OutCubic"},
                  {engine::Ease::InOutCubic, "InOutCubic"}, {engine::Ease::InQuart, "InQuart"},
                  {engine::Ease::OutQuart, "OutQuart"}, {engine::Ease::InOutQuart, "InOutQuart"},
                  {engine::Ease::InQuint, "InQuint"}, {engine::Ease::OutQuint, "OutQuint"},
                  {engine::Ease::InOutQuint, "InOutQuint"}, {engine::Ease::InExpo, "InExpo"},
                  {engine::Ease::OutExpo, "OutExpo"}, {engine::Ease::InOutExpo, "InOutExpo"},
                  {engine::Ease::InCirc, "InCirc"}, {engine::Ease::OutCirc, "OutCirc"},
                  {engine::Ease::InOutCirc, "InOutCirc"}, {engine::Ease::InBack, "InBack"},
                  {engine::Ease::OutBack, "OutBack"}, {engine::Ease::InOutBack, "InOutBack"},
                  {engine::Ease::InElastic, "InElastic"}, {engine::Ease::OutElastic, "OutElastic"},
                  {engine::Ease::InOutElastic, "InOutElastic"}, {engine::Ease::InBounce, "InBounce"},
                  {engine::Ease::OutBounce, "OutBounce"}, {engine::Ease::InOutBounce, "InOutBounce"});
