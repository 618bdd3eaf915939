#pragma once

namespace Velmora::Engine {

// Easing functions map a tween's progress t in [0, 1] to the fraction of the change applied.
// Every ease answers exactly 0 at t = 0 and exactly 1 at t = 1.
enum class Ease {
    Linear,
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
    InSine,
    OutSine,
    InOutSine,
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

// How far the back eases swing past their ends unless a tween says otherwise.
inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased fraction for t (clamped to [0, 1]). `overshoot` only shapes the back eases.
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace Velmora::Engine
