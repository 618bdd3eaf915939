#pragma once

#include <cstdint>

#include "engine/random/random_generator.hpp"

namespace Velmora::Engine {

// A generator for effects only the local player sees (which clip plays, loading-bar
// steps, currency animation). It is seeded from the clock at first use and never
// touches SharedRandom, so presentation can never change a match's playfield.
class PresentationRandom {
  public:
    static std::int32_t RangeInt(std::int32_t min, std::int32_t maxExclusive) {
        return Generator().RangeInt(min, maxExclusive);
    }
    static float RangeFloat(float min, float maxInclusive) {
        return Generator().RangeFloat(min, maxInclusive);
    }
    // Tests pin the sequence; the game never needs to.
    static void Seed(std::int32_t seed) { Generator().Seed(seed); }

    static RandomGenerator& Generator();
};

}  // namespace Velmora::Engine
