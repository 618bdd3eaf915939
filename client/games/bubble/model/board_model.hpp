#pragma once

#include <optional>
#include <vector>

#include "client/games/bubble/model/bubble_kind.hpp"
#include "client/games/bubble/model/grid_geometry.hpp"
#include "client/games/bubble/model/grid_position.hpp"

namespace Velmora::Bubble {

// A snapshot of the board as cells: what the printed board, the auto-play planner and
// the tests reason about. Rows have their grid widths; the board grows by rows.
class BoardModel {
  public:
    using Cell = std::optional<BubbleCell>;

    explicit BoardModel(GridGeometry geometry = {}, int rows = 0);

    const GridGeometry& Geometry() const { return geometry_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int RowWidth(int y) const {
        return static_cast<int>(rows_.at(static_cast<std::size_t>(y)).size());
    }

    // None outside the board.
    Cell Get(GridPosition p) const;
    bool IsOccupied(GridPosition p) const { return Get(p).has_value(); }
    // Appends rows as needed; positions outside a row are ignored.
    void Set(GridPosition p, Cell cell);
    int OccupiedCount() const;
    std::vector<GridPosition> OccupiedCells() const;

    // Occupied grid neighbours in slot order.
    std::vector<GridPosition> Neighbours(GridPosition p) const;
    // Occupied cells not in row 0 that no path of occupied neighbours joins to row 0,
    // from the last row up, each row from its first cell.
    std::vector<GridPosition> HangingCells() const;
    // The cells a colour bubble of `color` at p would pop: its colour group through
    // neighbours, plus the specials touching the group (they count toward the 3). Empty
    // when the group has fewer than 3 cells. p itself need not be occupied.
    std::vector<GridPosition> MatchGroup(GridPosition p, int color) const;
    // The free cell nearest to a world point among the 9 probes 0.6 apart around it;
    // ties keep the first probe (x offsets outer, y inner). (-1, -1) when none is free.
    GridPosition BestAvailableNear(Engine::Vector2 point) const;

  private:
    GridGeometry geometry_;
    std::vector<std::vector<Cell>> rows_;
};

}  // namespace Velmora::Bubble
