/*
 * Turns a seed into a reproducible stream of 32-bit values and maps each value to an integer or
 * float range. Seeding expands the 32-bit seed through a second mixing generator, so that nearby
 * seeds start from unrelated states. Both range methods go through NextUInt32, the one place where
 * a draw advances the state. The count and order of draws are therefore part of the result, even
 * for calls whose range is empty.
 */
#include "engine/random/random_generator.hpp"

#include <string>

#include "engine/log/log.hpp"

namespace Velmora::Engine {
namespace {

// bits must be 1 to 31, because shifting a 32-bit value by 32 is undefined.
constexpr std::uint32_t RotateLeft(std::uint32_t value, int bits) {
    return (value << bits) | (value >> (32 - bits));
}

// Advances the caller's counter, so two calls in a row give two different outputs.
std::uint64_t SplitMix64Next(std::uint64_t& counter) {
    std::uint64_t z = (counter += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// x >> 8 leaves 24 bits, at most 16777215, which a float holds exactly.
constexpr float kUnitScale = 1.0f / 16777215.0f;

// Kept out of line so the draw itself stays small.
[[gnu::cold, gnu::noinline]] void LogEmptyRange(std::int32_t min, std::int32_t maxExclusive) {
    Log::Warning("RandomGenerator.RangeInt: empty range [" + std::to_string(min) + ", " +
                 std::to_string(maxExclusive) + "), returning " + std::to_string(min));
}

}  // namespace

void RandomGenerator::Seed(std::int32_t seed) {
    std::uint64_t counter = static_cast<std::uint32_t>(seed);
    const std::uint64_t a = SplitMix64Next(counter);
    const std::uint64_t b = SplitMix64Next(counter);
    state_ = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
              static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
}

std::uint32_t RandomGenerator::NextUInt32() {
    State& s = state_;
    // The result comes from s[1] before the state moves, and t must also be saved before s[1]
    // changes below.
    const std::uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

std::int32_t RandomGenerator::RangeInt(std::int32_t min, std::int32_t maxExclusive) {
    // Draw before testing the range, or an empty range would shift every later value.
    const std::uint64_t x = NextUInt32();
    if (maxExclusive <= min) {
        LogEmptyRange(min, maxExclusive);
        return min;
    }
    // Widened to 64 bits because the full int32 range spans 4294967295, too large for int32.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(min));
    // Scales x down to [0, span) without a division. For min 3, max 7 and x = 0x80000000, span is
    // 4, offset is 2 and the result is 5.
    const auto offset = static_cast<std::int64_t>((x * span) >> 32);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(min) + offset);
}

float RandomGenerator::RangeFloat(float min, float maxInclusive) {
    const std::uint32_t x = NextUInt32();
    float unit = static_cast<float>(x >> 8) * kUnitScale;
    if (unit > 1.0f) unit = 1.0f;
    const float value = min + (maxInclusive - min) * unit;
    // Float rounding can carry the value just past an end. The ends are sorted first because min
    // may be the larger one.
    const float low = min < maxInclusive ? min : maxInclusive;
    const float high = min < maxInclusive ? maxInclusive : min;
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

void RandomGenerator::SetState(const State& state) {
    if (state == State{}) {
        Log::Warning(
            "RandomGenerator.SetState: an all-zero state never advances; reseeding with 0");
        Seed(0);
        return;
    }
    state_ = state;
}

}  // namespace Velmora::Engine
