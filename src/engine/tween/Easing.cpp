/*
 * Turns a progress t from 0 to 1 into an eased value. Evaluate clamps t and picks the curve by a
 * switch; FunctionOf returns a pointer to the same curve from a table, and calls through that
 * pointer are not clamped, so the caller must keep t in range. The curves build on shared helpers
 * for powers, bounces and elastic waves. Only the elastic and back curves read the parameters.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace hall::engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2 * kPi;

// Four parabolic arcs, split at t of about 0.364, 0.727 and 0.909. Since n equals d squared, the
// first arc reaches exactly 1 at t = 1 / d, and the later arcs start and end at 1, so the pieces
// join without a jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        // Centres the arc on its lowest point, 0.75. Its ends lie 0.5 / d away and add 0.25, which
        // gives 1.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    // The last arc dips to 0.984375 and is back at 1 when t is 1.
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The phase shift of an elastic curve: an amplitude below 1 cannot reach the target, so it is
// raised to 1.
void ElasticShape(float& amplitude, float period, float& shift) {
    if (amplitude < 1) {
        amplitude = 1;
        shift = period / 4;
    } else {
        // Chosen so that amplitude * sin(-shift * 2 pi / period) is -1, which makes the curves
        // meet their end values. Amplitude 2 gives asin(0.5) = pi / 6 and so a shift of period /
        // 12; amplitude 1 gives period / 4, as above.
        shift = period / kTwoPi * std::asin(1 / amplitude);
    }
}

float InElasticCurve(float t, float amplitude, float period) {
    // The ends are returned exactly, because the formula leaves a small remainder of the wave at
    // the start.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // A zero or negative period cannot be divided by sensibly and falls back to a default.
    if (period <= 0) period = 0.3f;
    float shift;
    ElasticShape(amplitude, period, shift);
    // t now runs from -1 to 0, so the power grows from about 0.001 to 1 and the swings widen
    // towards the end.
    t -= 1;
    return -(amplitude * std::pow(2.0f, 10 * t) * std::sin((t - shift) * kTwoPi / period));
}

float OutElasticCurve(float t, float amplitude, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (period <= 0) period = 0.3f;
    float shift;
    ElasticShape(amplitude, period, shift);
    // Here the power shrinks with t, so the wave dies down around the target value 1.
    return amplitude * std::pow(2.0f, -10 * t) * std::sin((t - shift) * kTwoPi / period) + 1;
}

float InOutElasticCurve(float t, float amplitude, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (period <= 0) period = 0.3f * 1.5f;
    float shift;
    ElasticShape(amplitude, period, shift);
    // Maps t to -1 to 1: the wave grows in the first half and fades in the second. At the middle
    // the sine is -1 / amplitude, so both branches give 0.5.
    t = 2 * t - 1;
    float wave = std::sin((t - shift) * kTwoPi / period);
    if (t < 0) return -0.5f * amplitude * std::pow(2.0f, 10 * t) * wave;
    return 0.5f * amplitude * std::pow(2.0f, -10 * t) * wave + 1;
}

// Multiplies power - 1 times: 0.5 with power 3 gives 0.125. A power of 1 or less returns t itself.
float InPower(float t, int power) {
    float r = t;
    for (int i = 1; i < power; ++i)
        r *= t;
    return r;
}

// The In curve turned half way round: 0.5 with power 3 gives 1 - 0.125 = 0.875.
float OutPower(float t, int power) {
    return 1 - InPower(1 - t, power);
}

float InOutPower(float t, int power) {
    if (t < 0.5f) return InPower(2 * t, power) / 2;
    return 1 - InPower(2 - 2 * t, power) / 2;
}

// One function per curve: Evaluate's switch inlines them all; tweens keep a pointer to
// theirs (looked up when the ease is set), which saves the dispatch every frame.
[[gnu::always_inline]] inline float LinearEase(float t, const Easing::Params&) {
    return t;
}

[[gnu::always_inline]] inline float InSineEase(float t, const Easing::Params&) {
    return 1 - std::cos(t * kPi / 2);
}

[[gnu::always_inline]] inline float OutSineEase(float t, const Easing::Params&) {
    return std::sin(t * kPi / 2);
}

// The cosine falls from 1 to -1 over half a turn; shifting and halving turns that into a rise from
// 0 to 1.
[[gnu::always_inline]] inline float InOutSineEase(float t, const Easing::Params&) {
    return -(std::cos(kPi * t) - 1) / 2;
}

[[gnu::always_inline]] inline float InQuadEase(float t, const Easing::Params&) {
    return InPower(t, 2);
}

[[gnu::always_inline]] inline float OutQuadEase(float t, const Easing::Params&) {
    return OutPower(t, 2);
}

[[gnu::always_inline]] inline float InOutQuadEase(float t, const Easing::Params&) {
    return InOutPower(t, 2);
}

[[gnu::always_inline]] inline float InCubicEase(float t, const Easing::Params&) {
    return InPower(t, 3);
}

[[gnu::always_inline]] inline float OutCubicEase(float t, const Easing::Params&) {
    return OutPower(t, 3);
}

[[gnu::always_inline]] inline float InOutCubicEase(float t, const Easing::Params&) {
    return InOutPower(t, 3);
}

[[gnu::always_inline]] inline float InQuartEase(float t, const Easing::Params&) {
    return InPower(t, 4);
}

[[gnu::always_inline]] inline float OutQuartEase(float t, const Easing::Params&) {
    return OutPower(t, 4);
}

[[gnu::always_inline]] inline float InOutQuartEase(float t, const Easing::Params&) {
    return InOutPower(t, 4);
}

[[gnu::always_inline]] inline float InQuintEase(float t, const Easing::Params&) {
    return InPower(t, 5);
}

[[gnu::always_inline]] inline float OutQuintEase(float t, const Easing::Params&) {
    return OutPower(t, 5);
}

[[gnu::always_inline]] inline float InOutQuintEase(float t, const Easing::Params&) {
    return InOutPower(t, 5);
}

// The power alone would give about 0.001 at t = 0, so the start is pinned to 0; the end reaches 1
// by itself.
[[gnu::always_inline]] inline float InExpoEase(float t, const Easing::Params&) {
    return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}

// Mirrors InExpoEase, so here it is the end that must be pinned.
[[gnu::always_inline]] inline float OutExpoEase(float t, const Easing::Params&) {
    return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}

[[gnu::always_inline]] inline float InOutExpoEase(float t, const Easing::Params&) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Both halves give 0.5 at t = 0.5, where each power is 1.
    return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
}

// A quarter circle: t = 0.6 gives 1 - 0.8 = 0.2. Beyond t = 1 the root's argument turns negative
// and the result is not a number.
[[gnu::always_inline]] inline float InCircEase(float t, const Easing::Params&) {
    return 1 - std::sqrt(1 - t * t);
}

[[gnu::always_inline]] inline float OutCircEase(float t, const Easing::Params&) {
    return std::sqrt(1 - (t - 1) * (t - 1));
}

[[gnu::always_inline]] inline float InOutCircEase(float t, const Easing::Params&) {
    // Two quarter circles at half size: t = 0.3 gives (1 - 0.8) / 2 = 0.1 and t = 0.7 gives (0.8 +
    // 1) / 2 = 0.9.
    return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
}

[[gnu::always_inline]] inline float InElasticEase(float t, const Easing::Params& p) {
    return InElasticCurve(t, p.amplitude, p.period);
}

[[gnu::always_inline]] inline float OutElasticEase(float t, const Easing::Params& p) {
    return OutElasticCurve(t, p.amplitude, p.period);
}

[[gnu::always_inline]] inline float InOutElasticEase(float t, const Easing::Params& p) {
    return InOutElasticCurve(t, p.amplitude, p.period);
}

// Dips below 0 before rising: with overshoot 1, t = 0.25 gives -0.03125. An overshoot of 0 leaves
// a plain cubic.
[[gnu::always_inline]] inline float InBackEase(float t, const Easing::Params& p) {
    const float s = p.overshoot;
    return (s + 1) * t * t * t - s * t * t;
}

// The mirrored curve passes 1 before settling: with overshoot 1, t = 0.75 gives 1.03125.
[[gnu::always_inline]] inline float OutBackEase(float t, const Easing::Params& p) {
    const float s = p.overshoot;
    float u = t - 1;
    return 1 + (s + 1) * u * u * u + s * u * u;
}

[[gnu::always_inline]] inline float InOutBackEase(float t, const Easing::Params& p) {
    // The overshoot is enlarged for the half-size curves. Whatever its value, the terms in c
    // cancel at t = 0.5 and both halves give 0.5.
    float c = p.overshoot * 1.525f;
    if (t < 0.5f) return (4 * t * t * ((c + 1) * 2 * t - c)) / 2;
    float u = 2 * t - 2;
    return (u * u * ((c + 1) * u + c) + 2) / 2;
}

// The out curve turned round, so the small bounces come first.
[[gnu::always_inline]] inline float InBounceEase(float t, const Easing::Params&) {
    return 1 - OutBounce(1 - t);
}

[[gnu::always_inline]] inline float OutBounceEase(float t, const Easing::Params&) {
    return OutBounce(t);
}

[[gnu::always_inline]] inline float InOutBounceEase(float t, const Easing::Params&) {
    // Each half runs a whole bounce at half size: t = 0.25 uses OutBounce(0.5) = 0.765625 and
    // gives about 0.117.
    return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
}

// In the order of the Ease values.
constexpr Easing::Function kEases[] = {
    &LinearEase,       &InSineEase,  &OutSineEase,  &InOutSineEase,  &InQuadEase,    &OutQuadEase,
    &InOutQuadEase,    &InCubicEase, &OutCubicEase, &InOutCubicEase, &InQuartEase,   &OutQuartEase,
    &InOutQuartEase,   &InQuintEase, &OutQuintEase, &InOutQuintEase, &InExpoEase,    &OutExpoEase,
    &InOutExpoEase,    &InCircEase,  &OutCircEase,  &InOutCircEase,  &InElasticEase, &OutElasticEase,
    &InOutElasticEase, &InBackEase,  &OutBackEase,  &InOutBackEase,  &InBounceEase,  &OutBounceEase,
    &InOutBounceEase,
};
// Checks the number of entries, not their order: a new ease needs its function at the matching
// place in the table as well as a case in Evaluate.
static_assert(std::size(kEases) == static_cast<size_t>(Ease::InOutBounce) + 1);

}  // namespace

Easing::Function Easing::FunctionOf(Ease ease) {
    // A value that IsKnownEase rejects gets the linear curve instead of an index into the table.
    return IsKnownEase(ease) ? kEases[static_cast<size_t>(ease)] : &LinearEase;
}

float Easing::Evaluate(Ease ease, float t, const Params& params) {
    // Progress past the end counts as the end: 1.2 is evaluated as 1.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return LinearEase(t, params);
        case Ease::InSine:
            return InSineEase(t, params);
        case Ease::OutSine:
            return OutSineEase(t, params);
        case Ease::InOutSine:
            return InOutSineEase(t, params);
        case Ease::InQuad:
            return InQuadEase(t, params);
        case Ease::OutQuad:
            return OutQuadEase(t, params);
        case Ease::InOutQuad:
            return InOutQuadEase(t, params);
        case Ease::InCubic:
            return InCubicEase(t, params);
        case Ease::OutCubic:
            return OutCubicEase(t, params);
        case Ease::InOutCubic:
            return InOutCubicEase(t, params);
        case Ease::InQuart:
            return InQuartEase(t, params);
        case Ease::OutQuart:
            return OutQuartEase(t, params);
        case Ease::InOutQuart:
            return InOutQuartEase(t, params);
        case Ease::InQuint:
            return InQuintEase(t, params);
        case Ease::OutQuint:
            return OutQuintEase(t, params);
        case Ease::InOutQuint:
            return InOutQuintEase(t, params);
        case Ease::InExpo:
            return InExpoEase(t, params);
        case Ease::OutExpo:
            return OutExpoEase(t, params);
        case Ease::InOutExpo:
            return InOutExpoEase(t, params);
        case Ease::InCirc:
            return InCircEase(t, params);
        case Ease::OutCirc:
            return OutCircEase(t, params);
        case Ease::InOutCirc:
            return InOutCircEase(t, params);
        case Ease::InElastic:
            return InElasticEase(t, params);
        case Ease::OutElastic:
            return OutElasticEase(t, params);
        case Ease::InOutElastic:
            return InOutElasticEase(t, params);
        case Ease::InBack:
            return InBackEase(t, params);
        case Ease::OutBack:
            return OutBackEase(t, params);
        case Ease::InOutBack:
            return InOutBackEase(t, params);
        case Ease::InBounce:
            return InBounceEase(t, params);
        case Ease::OutBounce:
            return OutBounceEase(t, params);
        case Ease::InOutBounce:
            return InOutBounceEase(t, params);
    }
    // Reached only by a value that matches no case; the clamped t is then the linear result, in
    // line with FunctionOf.
    return t;
}

}  // namespace hall::engine
