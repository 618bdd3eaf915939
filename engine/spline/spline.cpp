/*
 * Evaluates the curve by splitting the parameter into a span and a fraction within it, then
 * blending four neighbouring points with a cubic. Tangents come from the difference of two nearby
 * positions, so they follow the position code. Nothing is cached between calls.
 */
#include "engine/spline/spline.hpp"

#include <algorithm>
#include <cmath>

namespace Velmora::Engine {

namespace {

// At u = 0 the sum is p1 * 2 and at u = 1 it is p2 * 2; halved, the span runs exactly from p1 to
// p2.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

}  // namespace

Vector3 Spline::EvaluatePosition(float t) const {
    if (points_.empty()) return {};
    if (points_.size() == 1) return points_.front();
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= 0.0f) return points_.front();
    if (t >= 1.0f) return points_.back();
    std::size_t spans = points_.size() - 1;
    float f = t * static_cast<float>(spans);
    // With 5 points and t = 0.6, spans is 4 and f is 2.4, so i is 2 and u is 0.4. The min keeps i
    // + 1 a valid index.
    std::size_t i = std::min(static_cast<std::size_t>(std::floor(f)), spans - 1);
    float u = f - static_cast<float>(i);
    Vector3 p1 = points_[i], p2 = points_[i + 1];
    // Mirrored end points keep the end spans straight towards their neighbours.
    Vector3 p0 = i > 0 ? points_[i - 1] : p1 * 2.0f - p2;
    Vector3 p3 = i + 2 < points_.size() ? points_[i + 2] : p2 * 2.0f - p1;
    return CatmullRom(p0, p1, p2, p3, u);
}

Vector3 Spline::EvaluateTangent(float t) const {
    constexpr float kStep = 1e-3f;
    float a = std::clamp(t - kStep, 0.0f, 1.0f), b = std::clamp(t + kStep, 0.0f, 1.0f);
    Vector3 d = EvaluatePosition(b) - EvaluatePosition(a);
    // Coinciding points give almost no difference, and normalising that would divide by about
    // zero.
    if (d.Length() < 1e-7f) return {0, 0, 1};
    return d.Normalized();
}

}  // namespace Velmora::Engine
