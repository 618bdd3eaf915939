/*
 * Layer numbers for the runner's colliders, with a helper that turns one into a query mask.
 */
#pragma once

#include <cstdint>

namespace Velmora::Runner {

// Collision layers of the runner's world.
struct RunnerLayers {
    static constexpr int Ground = 6;
    static constexpr int Player = 7;
    static constexpr int Obstacle = 8;
    static constexpr int Coin = 9;
    static constexpr int Bonus = 10;
    static constexpr int SafePoint = 21;
    static constexpr int SmallObstacle = 22;
    static constexpr int Bumper = 23;

    // Layer 6 gives 64; masks combine with |, and a layer must be 0 to 31.
    static constexpr std::uint32_t Mask(int layer) { return 1u << layer; }
};

}  // namespace Velmora::Runner
