#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/spline/spline.hpp"

namespace Velmora::Engine {

// Moves its object along a spline at a steady speed in world units per second (scaled
// time), measured along the curve rather than in spline parameter, so a path with
// uneven points is still travelled evenly. The spline's points are in the object's
// parent space: the mover sets the local position.
class SplineMover : public Component {
  public:
    enum class Wrap {
        Clamp,     // stops at the end
        Loop,      // jumps back to the start
        PingPong,  // turns back at each end
    };

    SplineMover() = default;
    SplineMover(Spline spline, float speed, Wrap wrap = Wrap::PingPong);

    const Spline& GetSpline() const { return spline_; }
    void SetSpline(Spline spline);
    // Length along the curve.
    float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }

    float Speed() const { return speed_; }
    void SetSpeed(float unitsPerSecond) { speed_ = unitsPerSecond; }
    // Caps the speed; negative means no cap.
    float MaxSpeed() const { return maxSpeed_; }
    void SetMaxSpeed(float unitsPerSecond) { maxSpeed_ = unitsPerSecond; }
    // The speed actually travelled at.
    float CurrentSpeed() const;
    Wrap GetWrap() const { return wrap_; }
    void SetWrap(Wrap wrap) { wrap_ = wrap; }

    // Distance travelled from the start, in [0, Length]; setting it places the object.
    float Distance() const { return distance_; }
    void SetDistance(float distance);
    // +1 towards the end, -1 back towards the start (ping-pong).
    int Direction() const { return direction_; }
    // The point at a distance along the curve (clamped); the ends are exact.
    Vector3 PositionAtDistance(float distance) const;

    void Start() override;
    void Update() override;

  private:
    void BuildLengths();
    void Advance(float step);

    Spline spline_;
    std::vector<float> lengths_;  // cumulative, one per sample
    float speed_ = 1.0f;
    float maxSpeed_ = -1.0f;
    Wrap wrap_ = Wrap::PingPong;
    float distance_ = 0.0f;
    int direction_ = 1;
};

}  // namespace Velmora::Engine
