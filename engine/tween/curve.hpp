#pragma once

#include <vector>

namespace Velmora::Engine {

// One key of a curve: a value at a time, with the slopes on its two sides.
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A curve through keys, cubic Hermite between neighbours; before the first key it holds the
// first value, after the last key the last value. Used as a custom ease and by code that
// samples a designer's curve itself.
class Curve {
  public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);

    // Flat tangents at both ends: slow start, slow finish.
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);

    // Keeps the keys sorted by time.
    void AddKey(CurveKey key);
    const std::vector<CurveKey>& Keys() const { return keys_; }
    bool IsEmpty() const { return keys_.empty(); }

    // An empty curve answers 0.
    float Evaluate(float time) const;

  private:
    std::vector<CurveKey> keys_;
};

}  // namespace Velmora::Engine
