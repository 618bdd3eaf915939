#pragma once

#include <array>
#include <cstdint>

namespace Velmora::Engine {

// A small deterministic generator. Its algorithm and seeding are a fixed contract:
// every client of a match deals the same playfield from the same seed, so nothing
// below may change without changing every client at once.
//
// Algorithm: xoshiro128** (32-bit output, 128-bit state s[0..3] of uint32).
//   result = rotl(s[1] * 5, 7) * 9
//   t = s[1] << 9
//   s[2] ^= s[0]; s[3] ^= s[1]; s[1] ^= s[2]; s[0] ^= s[3]; s[2] ^= t; s[3] = rotl(s[3], 11)
//
// Seeding: Seed(seed) replaces the whole state, so the same seed gives the same
// sequence whatever was drawn before. A SplitMix64 generator starts at
// uint64(uint32(seed)) (the seed's two's-complement bits, zero-extended) and gives
// two outputs a, b:
//   step: z = (c += 0x9E3779B97F4A7C15); z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
//         z = (z ^ (z >> 27)) * 0x94D049BB133111EB; output z ^ (z >> 31)
//   s[0] = low32(a), s[1] = high32(a), s[2] = low32(b), s[3] = high32(b)
// Two consecutive SplitMix64 outputs are never both zero, so the state is never all zero.
//
// Draws: every RangeInt and RangeFloat call takes exactly one 32-bit output x.
//   RangeInt(min, max):   span = int64(max) - int64(min);
//                         result = min + int32((uint64(x) * span) >> 32), in [min, max).
//                         When max <= min the result is min (the draw is still taken,
//                         and the call is logged as a content error).
//   RangeFloat(min, max): u = min(float(x >> 8) * (1.0f / 16777215.0f), 1.0f), so u = 0 and
//                         u = 1 both occur; result = min + (max - min) * u in float
//                         arithmetic (no fused multiply-add), clamped to the closed range
//                         between min and max. max < min interpolates the same way.
//
// Not thread-safe: used from the main thread only.
class RandomGenerator {
  public:
    using State = std::array<std::uint32_t, 4>;

    explicit RandomGenerator(std::int32_t seed = 0) { Seed(seed); }

    void Seed(std::int32_t seed);

    // Uniform integer in [min, maxExclusive).
    std::int32_t RangeInt(std::int32_t min, std::int32_t maxExclusive);
    // Uniform float in [min, maxInclusive].
    float RangeFloat(float min, float maxInclusive);
    // The raw next output; the two Range calls are built on it.
    std::uint32_t NextUInt32();

    // The whole state, so tests can pin and restore a position in the sequence.
    State GetState() const { return state_; }
    void SetState(const State& state);

  private:
    State state_{};
};

}  // namespace Velmora::Engine
