/*
 * Turns a tween's linear progress into eased progress. EvaluateEase deals with the two ends and
 * passes what lies between to Unclamped, which picks the formula. Many In and InOut forms are
 * built by mirroring or halving an Out form, so a change to OutBounce or OutElastic changes three
 * eases.
 */
#include "engine/tween/ease.hpp"

#include <cmath>

namespace Velmora::Engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas that meet at 1, with low points at 0, 0.75, 0.9375 and 0.984375. As n is d
// squared, the first reaches 1 at t = 1/d; the second is 0.5/d from its centre there and gives
// 0.25 + 0.75 = 1 as well.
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

// A sine wave under an exponential envelope; period 0.3 of the tween, amplitude 1.
float OutElastic(float t) {
    // The shift of 0.075 is a quarter period, so at t = 0 the sine is -1 and the sum is 0.
    constexpr float c = 2.0f * kPi / 0.3f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - 0.075f) * c) + 1.0f;
}

// Two mirrored halves that meet at 0.5. With power 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float InOutPower(float t, int power) {
    if (t < 0.5f) return 0.5f * std::pow(2.0f * t, static_cast<float>(power));
    return 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, static_cast<float>(power));
}

// Expects t strictly between 0 and 1. Some formulas miss their ends slightly: InExpo near 0 is
// about 0.001, not 0.
float Unclamped(Ease ease, float t, float s) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * kPi));
        case Ease::InBack:
            // Negative while t is below s / (s + 1), about 0.63 for the default overshoot: this is
            // the swing back before the start.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half covers half the range, so the overshoot is enlarged to keep the swing
            // visible.
            const float k = s * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * u * u * ((k + 1.0f) * u - k);
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }
        case Ease::InElastic:
            // An In ease is its Out ease turned about the centre: In(t) = 1 - Out(1 - t).
            return 1.0f - OutElastic(1.0f - t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return t < 0.5f ? 0.5f * (1.0f - OutElastic(1.0f - 2.0f * t))
                            : 0.5f * OutElastic(2.0f * t - 1.0f) + 0.5f;
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    return t;
}

}  // namespace

// A NaN t fails the first comparison and so answers 0. Results between the ends may leave [0, 1]
// for the back and elastic eases.
float EvaluateEase(Ease ease, float t, float overshoot) {
    // The ends are pinned so that a finished tween lands exactly on its end value.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Unclamped(ease, t, overshoot);
}

}  // namespace Velmora::Engine
