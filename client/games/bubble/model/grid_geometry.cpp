/*
 * Converts between grid cells and world points and finds neighbouring cells. Rows alternate in
 * width and are each centred on the spawn point, which sets even rows half a unit further right.
 */
#include "client/games/bubble/model/grid_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace Velmora::Bubble {

namespace {
// The tables are indexed by slot. The upper pair of (3, 2) is (3, 1) and (4, 1), while that of (3,
// 3) is (2, 2) and (3, 2).
constexpr std::array<int, 6> kRowShift{-1, -1, 0, 1, 1, 0};
constexpr std::array<int, 6> kColShiftEven{0, 1, 1, 1, 0, -1};
constexpr std::array<int, 6> kColShiftOdd{-1, 0, 1, 0, -1, -1};
}  // namespace

Engine::Vector2 GridGeometry::GridToWorldPos(GridPosition p) const {
    return {spawnPoint.x + static_cast<float>(p.x) - static_cast<float>(GetMaxRowWidth(p.y)) * 0.5f,
            spawnPoint.y - static_cast<float>(p.y)};
}

GridPosition GridGeometry::WorldToGridPos(Engine::Vector2 p) const {
    int y = static_cast<int>(std::trunc(std::abs(p.y - spawnPoint.y)));
    int w = GetMaxRowWidth(y);
    float d = p.x - spawnPoint.x;
    // With w = 10 and d = 0 this gives cell 6, which GridToWorldPos puts one unit right of the
    // spawn point; cell 5 lies exactly on it.
    int x = static_cast<int>(std::trunc(d + 0.75f * static_cast<float>(w - 2)));
    return {std::clamp(x, 0, std::max(w - 1, 0)), y};
}

GridPosition GridGeometry::BoundBorders(GridPosition p) const {
    int y = std::max(p.y, 0);
    return {std::clamp(p.x, 0, std::max(GetMaxRowWidth(y) - 1, 0)), y};
}

GridPosition GridGeometry::NeighbourCell(GridPosition p, int slot) {
    const auto& cols = (p.y % 2 != 0) ? kColShiftOdd : kColShiftEven;
    return {p.x + cols[static_cast<std::size_t>(slot)],
            p.y + kRowShift[static_cast<std::size_t>(slot)]};
}

}  // namespace Velmora::Bubble
