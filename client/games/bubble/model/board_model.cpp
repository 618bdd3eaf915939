/*
 * Keeps a bubble board as rows of optional cells and answers what is free, what touches, what
 * would pop and what would fall. Get holds the bounds check for reads, and the searches rely on it
 * through IsOccupied to see places off the board as empty. Neighbours feeds both flood fills; what
 * it returns is occupied, so they index and dereference it without another test. After
 * construction, Set alone changes the cells.
 */
#include "client/games/bubble/model/board_model.hpp"

#include <algorithm>
#include <limits>

namespace Velmora::Bubble {

BoardModel::BoardModel(GridGeometry geometry, int rows) : geometry_(geometry) {
    for (int y = 0; y < rows; ++y) {
        // A negative width would turn into a huge size in the cast to size_t, so it is raised to 0
        // first.
        rows_.emplace_back(static_cast<std::size_t>(std::max(geometry_.GetMaxRowWidth(y), 0)));
    }
}

BoardModel::Cell BoardModel::Get(GridPosition p) const {
    if (p.x < 0 || p.y < 0 || p.y >= RowCount()) return std::nullopt;
    const auto& row = rows_[static_cast<std::size_t>(p.y)];
    if (p.x >= static_cast<int>(row.size())) return std::nullopt;
    return row[static_cast<std::size_t>(p.x)];
}

void BoardModel::Set(GridPosition p, Cell cell) {
    if (p.x < 0 || p.y < 0) return;
    // RowCount() is the index of the row about to be appended, which gives each new row its own
    // even or odd width. The added rows stay even when x then falls outside the row or the written
    // cell is empty.
    while (RowCount() <= p.y) {
        rows_.emplace_back(
            static_cast<std::size_t>(std::max(geometry_.GetMaxRowWidth(RowCount()), 0)));
    }
    auto& row = rows_[static_cast<std::size_t>(p.y)];
    if (p.x < static_cast<int>(row.size())) row[static_cast<std::size_t>(p.x)] = cell;
}

int BoardModel::OccupiedCount() const {
    return static_cast<int>(OccupiedCells().size());
}

std::vector<GridPosition> BoardModel::OccupiedCells() const {
    std::vector<GridPosition> cells;
    for (int y = 0; y < RowCount(); ++y) {
        for (int x = 0; x < RowWidth(y); ++x) {
            if (IsOccupied({x, y})) cells.push_back({x, y});
        }
    }
    return cells;
}

std::vector<GridPosition> BoardModel::Neighbours(GridPosition p) const {
    std::vector<GridPosition> found;
    for (int slot = 0; slot < 6; ++slot) {
        GridPosition n = GridGeometry::NeighbourCell(p, slot);
        if (IsOccupied(n)) found.push_back(n);
    }
    return found;
}

std::vector<GridPosition> BoardModel::HangingCells() const {
    std::vector<std::vector<bool>> reached(rows_.size());
    for (std::size_t y = 0; y < rows_.size(); ++y) reached[y].assign(rows_[y].size(), false);
    std::vector<GridPosition> stack;
    if (RowCount() > 0) {
        for (int x = 0; x < RowWidth(0); ++x) {
            if (IsOccupied({x, 0})) {
                reached[0][static_cast<std::size_t>(x)] = true;
                stack.push_back({x, 0});
            }
        }
    }
    while (!stack.empty()) {
        GridPosition p = stack.back();
        stack.pop_back();
        for (GridPosition n : Neighbours(p)) {
            auto seen = reached[static_cast<std::size_t>(n.y)][static_cast<std::size_t>(n.x)];
            if (seen) continue;
            // Cells are marked when pushed, not when popped, so a cell reached from several
            // neighbours enters the stack once.
            reached[static_cast<std::size_t>(n.y)][static_cast<std::size_t>(n.x)] = true;
            stack.push_back(n);
        }
    }
    std::vector<GridPosition> hanging;
    // Row 0 is left out because its occupied cells are the seeds of the fill.
    for (int y = RowCount() - 1; y >= 1; --y) {
        for (int x = 0; x < RowWidth(y); ++x) {
            if (IsOccupied({x, y}) &&
                !reached[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
                hanging.push_back({x, y});
            }
        }
    }
    return hanging;
}

std::vector<GridPosition> BoardModel::MatchGroup(GridPosition p, int color) const {
    std::vector<GridPosition> group{p};
    auto contains = [&group](GridPosition c) {
        return std::find(group.begin(), group.end(), c) != group.end();
    };
    std::vector<GridPosition> stack{p};
    while (!stack.empty()) {
        GridPosition at = stack.back();
        stack.pop_back();
        for (GridPosition n : Neighbours(at)) {
            if (contains(n)) continue;
            Cell cell = Get(n);
            // Specials join the group but are not pushed, so the group does not spread through
            // them. With p, one neighbour of the colour and one bomb touching either, the group
            // has 3 cells and is kept.
            if (cell->IsSpecial()) {
                group.push_back(n);
            } else if (cell->color == color) {
                group.push_back(n);
                stack.push_back(n);
            }
        }
    }
    if (group.size() < 3) group.clear();
    return group;
}

GridPosition BoardModel::BestAvailableNear(Engine::Vector2 point) const {
    float best = std::numeric_limits<float>::max();
    GridPosition result{-1, -1};
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
            Engine::Vector2 probe =
                point + Engine::Vector2{0.6f * static_cast<float>(i), 0.6f * static_cast<float>(j)};
            GridPosition c = geometry_.BoundBorders(geometry_.WorldToGridPos(probe));
            // A probe may land past the last row, because BoundBorders does not limit y from
            // above. Get reports such a cell as empty, so it counts as free.
            if (IsOccupied(c)) continue;
            float dist = Engine::Vector2::Distance(geometry_.GridToWorldPos(c), point);
            if (dist < best) {
                best = dist;
                result = c;
            }
        }
    }
    return result;
}

}  // namespace Velmora::Bubble
