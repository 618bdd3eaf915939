#pragma once

#include <cstdint>

namespace Velmora::Bubble {

// A board cell: x along the row from the left, y the row from the top.
struct GridPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    constexpr bool operator==(const GridPosition&) const = default;
};

}  // namespace Velmora::Bubble
