/*
 * Evaluates a curve by clamping outside the keys and interpolating between neighbours, which
 * relies on the constructor sorting the keys by time.
 */
#include "client/games/match3/model/fall_curve.hpp"

#include <algorithm>

namespace Velmora::Match3 {

FallCurve::FallCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

float FallCurve::Evaluate(float time) const {
    // Without keys the factor is a neutral 1.
    if (keys_.empty()) return 1.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    for (std::size_t i = 1; i < keys_.size(); ++i) {
        const Key& b = keys_[i];
        if (time > b.time) continue;
        const Key& a = keys_[i - 1];
        const float span = b.time - a.time;
        if (span <= 0.0f) return b.value;
        // Between keys (0, 1) and (2, 3), time 0.5 gives 1 + 2 * 0.25 = 1.5.
        return a.value + (b.value - a.value) * ((time - a.time) / span);
    }
    return keys_.back().value;
}

}  // namespace Velmora::Match3
