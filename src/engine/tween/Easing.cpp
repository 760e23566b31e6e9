#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hall::engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2 * kPi;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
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

// The phase shift of an elastic curve: an amplitude below 1 cannot reach the target, so it is
// raised to 1.
void ElasticShape(float& amplitude, float period, float& shift) {
    if (amplitude < 1) {
        amplitude = 1;
        shift = period / 4;
    } else {
        shift = period / kTwoPi * std::asin(1 / amplitude);
    }
}

float InElastic(float t, float amplitude, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (period <= 0) period = 0.3f;
    float shift;
    ElasticShape(amplitude, period, shift);
    t -= 1;
    return -(amplitude * std::pow(2.0f, 10 * t) * std::sin((t - shift) * kTwoPi / period));
}

float OutElastic(float t, float amplitude, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (period <= 0) period = 0.3f;
    float shift;
    ElasticShape(amplitude, period, shift);
    return amplitude * std::pow(2.0f, -10 * t) * std::sin((t - shift) * kTwoPi / period) + 1;
}

float InOutElastic(float t, float amplitude, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (period <= 0) period = 0.3f * 1.5f;
    float shift;
    ElasticShape(amplitude, period, shift);
    t = 2 * t - 1;
    float wave = std::sin((t - shift) * kTwoPi / period);
    if (t < 0) return -0.5f * amplitude * std::pow(2.0f, 10 * t) * wave;
    return 0.5f * amplitude * std::pow(2.0f, -10 * t) * wave + 1;
}

float InPower(float t, int power) {
    float r = t;
    for (int i = 1; i < power; ++i)
        r *= t;
    return r;
}

float OutPower(float t, int power) {
    return 1 - InPower(1 - t, power);
}

float InOutPower(float t, int power) {
    if (t < 0.5f) return InPower(2 * t, power) / 2;
    return 1 - InPower(2 - 2 * t, power) / 2;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t, const Params& params) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float s = params.overshoot;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InElastic:
            return InElastic(t, params.amplitude, params.period);
        case Ease::OutElastic:
            return OutElastic(t, params.amplitude, params.period);
        case Ease::InOutElastic:
            return InOutElastic(t, params.amplitude, params.period);
        case Ease::InBack:
            return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            float c = s * 1.525f;
            if (t < 0.5f) return (4 * t * t * ((c + 1) * 2 * t - c)) / 2;
            float u = 2 * t - 2;
            return (u * u * ((c + 1) * u + c) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

}  // namespace hall::engine
