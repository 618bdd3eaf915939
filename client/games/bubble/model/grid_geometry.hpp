#pragma once

#include <array>

#include "client/games/bubble/model/grid_position.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Bubble {

// The offset-row grid: row y holds sizeX cells when y is odd and sizeX - 1 when y is
// even; one grid step is one world unit; the spawn point is row 0's height and the
// board's horizontal centre.
struct GridGeometry {
    int sizeX = 10;
    Engine::Vector2 spawnPoint{};

    int GetMaxRowWidth(int y) const { return (y % 2 != 0) ? sizeX : sizeX - 1; }
    Engine::Vector2 GridToWorldPos(GridPosition p) const;
    // Not the inverse of GridToWorldPos: the 0.75 x (w - 2) offset can give the cell
    // to the right of the nearest one. Callers that need the nearest probe around it.
    GridPosition WorldToGridPos(Engine::Vector2 p) const;
    // y raised to at least 0, x clamped into its row (no upper bound on y).
    GridPosition BoundBorders(GridPosition p) const;
    // The grid neighbour of slot 0 … 5: upper left, upper right, right, lower right,
    // lower left, left.
    static GridPosition NeighbourCell(GridPosition p, int slot);
};

}  // namespace Velmora::Bubble
