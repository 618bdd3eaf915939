#pragma once

#include <array>
#include <compare>
#include <vector>

#include "engine/math/vector.hpp"

namespace Velmora::Match3 {

// A board cell in tile-grid coordinates (x to the right, y upward). Cells are one world
// unit wide and the grid sits at the world origin, so a cell's centre is (x + 0.5, y + 0.5).
using Engine::Vector2;

struct Cell {
    int x = 0;
    int y = 0;

    constexpr Cell operator+(Cell o) const { return {x + o.x, y + o.y}; }
    constexpr Cell operator-(Cell o) const { return {x - o.x, y - o.y}; }
    constexpr Cell operator-() const { return {-x, -y}; }
    constexpr bool operator==(const Cell&) const = default;
    // Ordered by row, then column: the tile registration order.
    constexpr auto operator<=>(const Cell& o) const {
        if (auto c = y <=> o.y; c != 0) return c;
        return x <=> o.x;
    }

    Vector2 Centre() const { return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}; }
};

namespace Directions {
inline constexpr Cell Up{0, 1};
inline constexpr Cell Right{1, 0};
inline constexpr Cell Down{0, -1};
inline constexpr Cell Left{-1, 0};
}  // namespace Directions

// The neighbour steps, in the order every search visits them.
inline constexpr std::array<Cell, 4> Neighbours{Directions::Up, Directions::Right, Directions::Down,
                                                Directions::Left};

// The cell holding a world point; floor, so negative coordinates map correctly.
Cell WorldToCell(Vector2 world);

// Smallest rectangle holding the cells: position = lowest x and y, size = highest minus
// lowest. No cells give an empty rectangle at the origin.
struct CellBounds {
    Cell position;
    Cell size;
};

CellBounds BoundsOf(const std::vector<Cell>& cells);

}  // namespace Velmora::Match3
