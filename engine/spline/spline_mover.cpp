/*
 * Moves an object evenly along a curve by converting distance into curve parameter. Setting a
 * spline samples it into a table of cumulative lengths; each update advances the distance, wraps
 * it and looks it up in that table to place the object. Spline and table must match, so SetSpline
 * changes both together.
 */
#include "engine/spline/spline_mover.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace Velmora::Engine {

namespace {
constexpr int kSamplesPerSpan = 16;
}

SplineMover::SplineMover(Spline spline, float speed, Wrap wrap) : speed_(speed), wrap_(wrap) {
    SetSpline(std::move(spline));
}

void SplineMover::SetSpline(Spline spline) {
    spline_ = std::move(spline);
    BuildLengths();
    // A shorter curve pulls the distance back to its end. The object itself is not moved here,
    // only at the next placement.
    distance_ = std::clamp(distance_, 0.0f, Length());
}

void SplineMover::BuildLengths() {
    lengths_.clear();
    std::size_t points = spline_.Points().size();
    // The empty table makes Length 0, which in turn makes Advance do nothing.
    if (points < 2) return;
    // 5 points give 4 spans, 64 samples and, with the leading zero, 65 entries.
    int samples = static_cast<int>(points - 1) * kSamplesPerSpan;
    lengths_.reserve(static_cast<std::size_t>(samples) + 1);
    lengths_.push_back(0.0f);
    Vector3 previous = spline_.EvaluatePosition(0.0f);
    for (int i = 1; i <= samples; ++i) {
        Vector3 p = spline_.EvaluatePosition(static_cast<float>(i) / static_cast<float>(samples));
        lengths_.push_back(lengths_.back() + Vector3::Distance(previous, p));
        previous = p;
    }
}

float SplineMover::CurrentSpeed() const {
    // A cap of 0 is a real cap and stops the object.
    return maxSpeed_ < 0.0f ? speed_ : std::min(speed_, maxSpeed_);
}

Vector3 SplineMover::PositionAtDistance(float distance) const {
    if (lengths_.empty() || Length() <= 0.0f) return spline_.EvaluatePosition(0.0f);
    if (distance <= 0.0f) return spline_.EvaluatePosition(0.0f);
    if (distance >= Length()) return spline_.EvaluatePosition(1.0f);
    // Finds the first entry beyond the distance; the one before it starts the segment. The checks
    // above keep distance strictly inside the table, so i and i + 1 both exist. With lengths 0, 2,
    // 5 and distance 3, i is 1, fraction is 1/3 and the parameter is (1 + 1/3) / 2, about 0.667.
    auto upper = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
    std::size_t i = static_cast<std::size_t>(upper - lengths_.begin()) - 1;
    float span = lengths_[i + 1] - lengths_[i];
    float fraction = span > 0.0f ? (distance - lengths_[i]) / span : 0.0f;
    float samples = static_cast<float>(lengths_.size() - 1);
    return spline_.EvaluatePosition((static_cast<float>(i) + fraction) / samples);
}

void SplineMover::SetDistance(float distance) {
    distance_ = std::clamp(distance, 0.0f, Length());
    GetTransform().SetLocalPosition(PositionAtDistance(distance_));
}

void SplineMover::Advance(float step) {
    float length = Length();
    if (length <= 0.0f) return;
    switch (wrap_) {
        case Wrap::Clamp:
            distance_ = std::clamp(distance_ + step, 0.0f, length);
            break;
        case Wrap::Loop:
            distance_ = std::fmod(distance_ + step, length);
            // fmod keeps the sign of its first operand, so a negative sum is lifted back into
            // range.
            if (distance_ < 0.0f) distance_ += length;
            break;
        case Wrap::PingPong: {
            // Unfolded, the way there and back is one loop of twice the length.
            float u = direction_ > 0 ? distance_ : 2.0f * length - distance_;
            // With length 10, distance 8 outbound and step 5, u is 13: direction becomes -1 and
            // distance 7. The next step starts from 20 - 7 = 13 and reaches 18, which is distance
            // 2.
            u = std::fmod(u + step, 2.0f * length);
            if (u < 0.0f) u += 2.0f * length;
            direction_ = u < length ? 1 : -1;
            distance_ = u <= length ? u : 2.0f * length - u;
            break;
        }
    }
}

void SplineMover::Start() {
    SetDistance(distance_);
}

void SplineMover::Update() {
    float speed = CurrentSpeed();
    // A negative speed stops the object just as zero does; it does not run the path backwards.
    if (speed <= 0.0f) return;
    Advance(speed * Time::DeltaTime());
    // Also runs for a path without length, so a single point holds the object there.
    GetTransform().SetLocalPosition(PositionAtDistance(distance_));
}

}  // namespace Velmora::Engine
