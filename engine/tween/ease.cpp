/*
 * Turns linear progress into eased progress with one switch over the curve, keeping no state
 * between calls. Most curves are closed formulas written in place; the bounce family goes through
 * OutBounce and the elastic family takes its amplitude, period and phase from Elastic. InOut
 * curves split at t = 0.5, where both halves meet at 0.5. Where a formula would miss 0 or 1 at an
 * end, the end is returned directly.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/core/mathf.h"

namespace engine {

namespace {

constexpr float kPi = Mathf::PI;
constexpr float kHalfPi = Mathf::PI * 0.5f;
constexpr float kTwoPi = Mathf::PI * 2.0f;

// Four parabolas of equal steepness, each shifted to its own low point at 0, 0.75, 0.9375 and
// 0.984375. Since n equals d * d, the first arc reaches exactly 1 at t = 1/d, and the later ones
// meet 1 at their joins too. For t = 0.5 the second arc applies: t becomes about -0.04545 and the
// result is 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic swing offset shared by the three elastic curves.
struct Elastic {
    float a;
    float p;
    // Phase shift chosen so that a * sin(s * 2 pi / p) is 1, which makes Wave(0) equal -1 and lets
    // the curves meet their end values.
    float s;
    Elastic(float amplitude, float period) : a(amplitude), p(period) {
        // asin(1 / a) exists only for amplitudes of at least 1, so smaller ones are raised to 1.
        // The shift is then a quarter period: 0.075 for a period of 0.3.
        if (a < 1.0f) {
            a = 1.0f;
            s = p / 4.0f;
        } else {
            s = p / kTwoPi * std::asin(1.0f / a);
        }
    }
    // a * 2^(10 u) * sin((u - s) 2 pi / p) for u <= 0.
    float Wave(float u) const { return a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * kTwoPi / p); }
};

}  // namespace

float Evaluate(Ease ease, float t, const EaseParams& params) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            // The end is returned directly so that it does not hang on how the cosine of a rounded
            // half pi comes out.
            return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return t >= 1.0f ? 1.0f : -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::Unset:
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            // The second half at t = 0.75 gives -1 + 2.5 * 0.75 = 0.875, mirroring 0.125 at t =
            // 0.25.
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // u runs from -1 to 0 over the second half, so the result climbs from 0.5 to 1.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            // Here u runs from -0.5 to 0, hence the factor 8: 8 * 0.0625 = 0.5 at the join.
            const float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        case Ease::InExpo:
            // The power is still 2^-10, about 0.001, at t = 0, so the start needs its own case.
            // OutExpo has the same gap at its end.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            // The floor of 0 keeps the root from returning NaN if t lands slightly above 1.
            return 1.0f - std::sqrt(Mathf::Max(0.0f, 1.0f - t * t));
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(Mathf::Max(0.0f, 1.0f - u * u));
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(Mathf::Max(0.0f, 1.0f - 4.0f * t * t)));
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(Mathf::Max(0.0f, 1.0f - u * u)) + 1.0f);
        }
        case Ease::InBack: {
            const float s = params.overshoot;
            // Negative until t = s / (s + 1), about 0.63 with the default overshoot. At t = 0.5 it
            // is 0.25 * (1.35079 - 1.70158) = -0.0876975.
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::OutBack: {
            const float s = params.overshoot;
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the overshoot is enlarged to make up for it:
            // the default 1.70158 becomes about 2.595, which keeps the swing near a tenth of the
            // range.
            const float s = params.overshoot * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * u * u * ((s + 1.0f) * u - s);
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InElastic: {
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            const Elastic e(params.amplitude, params.period > 0.0f ? params.period : 0.3f);
            // Wave(0) is -1, so the sign flip brings the curve to 1 at the end.
            return -e.Wave(t - 1.0f);
        }
        case Ease::OutElastic: {
            if (t <= 0.0f) return 0.0f;
            // Without this case the decaying swing would leave about 1.0005 at t = 1 with the
            // default shape.
            if (t >= 1.0f) return 1.0f;
            const Elastic e(params.amplitude, params.period > 0.0f ? params.period : 0.3f);
            // The mirror of InElastic: 1 + a 2^(-10 t) sin((t - s) 2 pi / p).
            return e.a * std::pow(2.0f, -10.0f * t) * std::sin((t - e.s) * kTwoPi / e.p) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            const Elastic e(params.amplitude, params.period > 0.0f ? params.period : 0.45f);
            // u runs from -1 to 1. At u = 0 both branches give 0.5, as the sine is -1/a there.
            const float u = 2.0f * t - 1.0f;
            if (u < 0.0f) return -0.5f * e.Wave(u);
            return 0.5f * e.a * std::pow(2.0f, -10.0f * u) * std::sin((u - e.s) * kTwoPi / e.p) + 1.0f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half replays the whole bounce at double speed and half height: t = 0.25 gives
            // 0.5 * (1 - 0.765625) = 0.1171875.
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached when the value matches no enumerator, for instance after a cast from an integer;
    // progress then stays linear.
    return t;
}

}  // namespace engine
