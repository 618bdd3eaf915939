/*
 * Packs a bubble's states into one 32-bit value, where each non-zero flag is its own power of two
 * and can be set, tested or cleared alone. Root | Pinned gives 3, and 3 & ~Root leaves 2.
 */
#pragma once

#include <cstdint>

namespace Velmora::Bubble {

enum class BubbleFlag : std::uint32_t {
    None = 0,
    Root = 1,
    Pinned = 2,
    MarkedForMatch = 4,
    MarkedForDeletion = 8,
    MarkedConnected = 16,
    Falling = 32,
    DirtyToCheckNeighbours = 64,
};

constexpr BubbleFlag operator|(BubbleFlag a, BubbleFlag b) {
    return static_cast<BubbleFlag>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr BubbleFlag operator&(BubbleFlag a, BubbleFlag b) {
    return static_cast<BubbleFlag>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr BubbleFlag operator~(BubbleFlag a) {
    return static_cast<BubbleFlag>(~static_cast<std::uint32_t>(a));
}

}  // namespace Velmora::Bubble
