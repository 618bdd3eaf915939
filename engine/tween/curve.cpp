/*
 * Samples a value from time-stamped keys by blending the two keys around the asked time. The
 * constructor and AddKey both keep keys_ sorted by time, because Evaluate finds its segment by
 * binary search and takes the first and last key as the ends of the range.
 */
#include "engine/tween/curve.hpp"

#include <algorithm>

namespace Velmora::Engine {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys of equal time in the order given, so two keys at one time make a
    // step from the earlier to the later value.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return Curve({{startTime, startValue, 0.0f, 0.0f}, {endTime, endValue, 0.0f, 0.0f}});
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    const float span = endTime - startTime;
    // Both ends at the same time would divide by zero, so the slope falls back to flat.
    const float slope = span != 0.0f ? (endValue - startValue) / span : 0.0f;
    return Curve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

void Curve::AddKey(CurveKey key) {
    // upper_bound puts a new key behind those already at the same time, the same order the
    // constructor keeps.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const CurveKey& k) { return t < k.time; });
    keys_.insert(at, key);
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // With the ends handled above, a time between them has a key on both sides, so next - 1 and
    // next are both valid.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h01 = -2.0f * t3 + 3.0f * t2;
    const float h11 = t3 - t2;
    // Tangents are slopes per unit of time, so span scales them to the unit interval. Flat keys
    // (0, 0) and (2, 10) at time 1 give t = 0.5, h01 = 0.5 and a value of 5.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace Velmora::Engine
