#pragma once

#include <vector>

namespace Velmora::Match3 {

// Speed factor over fall time: straight lines between keys, flat outside them.
class FallCurve {
  public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };

    FallCurve() = default;
    explicit FallCurve(std::vector<Key> keys);

    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return keys_; }

  private:
    std::vector<Key> keys_;
};

}  // namespace Velmora::Match3
