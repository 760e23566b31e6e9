#pragma once

#include <algorithm>

#include "engine/tween/TweenEnums.h"

namespace hall::engine {

// The standard easing curves: an eased fraction for a time fraction in [0, 1]. Every curve
// starts at 0 and ends at 1; back and elastic curves overshoot in between.
class Easing {
  public:
    static constexpr float kDefaultOvershoot = 1.70158f;  // back: about 10% overshoot
    static constexpr float kDefaultAmplitude = 1.0f;      // elastic: no extra swing
    static constexpr float kDefaultPeriod = 0;            // elastic: 0 picks the curve's own period

    struct Params {
        float overshoot = kDefaultOvershoot;
        float amplitude = kDefaultAmplitude;
        float period = kDefaultPeriod;
    };

    // One curve, for `t` in [0, 1].
    using Function = float (*)(float t, const Params& params);

    // `t` is clamped to [0, 1]. An unknown ease value eases linearly.
    static float Evaluate(Ease ease, float t, const Params& params);
    static float Evaluate(Ease ease, float t) { return Evaluate(ease, t, Params{}); }
    // The curve of an ease, looked up once (tweens keep it): linear for an unknown value.
    static Function FunctionOf(Ease ease);
    static float Evaluate(Function curve, float t, const Params& params) {
        return curve(std::clamp(t, 0.0f, 1.0f), params);
    }
};

}  // namespace hall::engine
