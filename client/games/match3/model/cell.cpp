/*
 * Converts world points to cells and measures the rectangle around a set of cells.
 */
#include "client/games/match3/model/cell.hpp"

#include <algorithm>
#include <cmath>

namespace Velmora::Match3 {

Cell WorldToCell(Vector2 world) {
    return {static_cast<int>(std::floor(world.x)), static_cast<int>(std::floor(world.y))};
}

CellBounds BoundsOf(const std::vector<Cell>& cells) {
    if (cells.empty()) return {};
    Cell low = cells.front(), high = cells.front();
    for (Cell c : cells) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    // Cells (1,2) and (4,3) give position (1,2) and size (3,1); a single cell gives size (0,0).
    return {low, high - low};
}

}  // namespace Velmora::Match3
