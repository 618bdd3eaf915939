#pragma once

#include <vector>

#include "engine/math/vector.hpp"

namespace Velmora::Engine {

// A Catmull-Rom curve through its control points, with uniform parameter per
// span. It passes through every point, so t = 0 is exactly the first point and
// t = 1 exactly the last. Points are in the owner's space; the caller places them.
class Spline {
  public:
    Spline() = default;
    explicit Spline(std::vector<Vector3> points) : points_(std::move(points)) {}

    const std::vector<Vector3>& Points() const { return points_; }
    void SetPoints(std::vector<Vector3> points) { points_ = std::move(points); }

    // t is clamped to [0, 1]. No points: the origin; one point: that point.
    Vector3 EvaluatePosition(float t) const;
    // Unit tangent at t (forward z when undefined).
    Vector3 EvaluateTangent(float t) const;

  private:
    std::vector<Vector3> points_;
};

}  // namespace Velmora::Engine
