#pragma once

#include <cstdint>

#include "engine/random/random_generator.hpp"

namespace Velmora::Engine {

// The one generator the whole game draws its playfields from. It is seeded with the
// match seed, and every client that draws in the same order gets the same values
// (algorithm and seeding: see RandomGenerator). Until the first Seed call it holds the
// state of Seed(0), so a run that never seeds is still the same on every launch.
// Presentation effects (sounds, loading bar, currency animation) use
// PresentationRandom instead, so they never shift this sequence.
class SharedRandom {
  public:
    static void Seed(std::int32_t seed) { Generator().Seed(seed); }
    static std::int32_t RangeInt(std::int32_t min, std::int32_t maxExclusive) {
        return Generator().RangeInt(min, maxExclusive);
    }
    static float RangeFloat(float min, float maxInclusive) {
        return Generator().RangeFloat(min, maxInclusive);
    }

    static RandomGenerator::State State() { return Generator().GetState(); }
    static void SetState(const RandomGenerator::State& state) { Generator().SetState(state); }

    static RandomGenerator& Generator();
};

}  // namespace Velmora::Engine
