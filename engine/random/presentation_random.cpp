/*
 * Provides one shared generator, seeded from two clocks on first use, so its sequence is not meant
 * to be repeatable.
 */
#include "engine/random/presentation_random.hpp"

#include <chrono>

namespace Velmora::Engine {
namespace {

std::int32_t ClockSeed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                       std::chrono::system_clock::now().time_since_epoch().count();
    const auto bits = static_cast<std::uint64_t>(ticks);
    // Folds the upper half into the lower before narrowing: 0x0000000100000002 gives 3.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
}

}  // namespace

RandomGenerator& PresentationRandom::Generator() {
    static RandomGenerator generator(ClockSeed());
    return generator;
}

}  // namespace Velmora::Engine
