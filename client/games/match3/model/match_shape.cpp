/*
 * Derives the turned and mirrored forms of a cell pattern and looks for them inside a group of
 * board cells. Rebuild must run after Cells changes, because matching reads the lists and the
 * lowest corner it leaves behind. FitIn puts its input in order and hands it to FitInSorted, which
 * slides a square window over the group and counts how many cells of each orientation are
 * occupied. The first window holding a complete, permitted orientation ends the search.
 */
#include "client/games/match3/model/match_shape.hpp"

#include <algorithm>
#include <array>

namespace Velmora::Match3 {
namespace {

bool Contains(const std::vector<Cell>& cells, Cell cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

}  // namespace

MatchShape::MatchShape(std::vector<Cell> cells, bool canRotate, bool canMirror)
    : Cells(std::move(cells)), CanRotate(canRotate), CanMirror(canMirror) {
    Rebuild();
}

void MatchShape::Rebuild() {
    // An empty list stands for the single cell (0, 0).
    if (Cells.empty()) Cells.push_back({0, 0});
    const CellBounds bounds = BoundsOf(Cells);
    MinX = bounds.position.x;
    MinY = bounds.position.y;
    Width = bounds.size.x;
    Height = bounds.size.y;
    Cell90Rot.clear();
    Cell180Rot.clear();
    Cell270Rot.clear();
    CellHMirror.clear();
    CellVMirror.clear();
    // Turns and mirrors stay inside the pattern's own bounding box, so all six lists share the
    // lowest corner (MinX, MinY). For (0,0), (1,0), (2,0), (0,1), Width is 2 and Height 1, and
    // Cell90Rot gets (0,2), (0,1), (0,0), (1,2).
    for (Cell c : Cells) {
        const int dx = c.x - MinX;
        const int dy = c.y - MinY;
        Cell90Rot.push_back({MinX + dy, MinY + Width - dx});
        Cell180Rot.push_back({MinX + Width - dx, MinY + Height - dy});
        Cell270Rot.push_back({MinX + Height - dy, MinY + dx});
        CellHMirror.push_back({MinX + Width - dx, c.y});
        CellVMirror.push_back({c.x, MinY + Height - dy});
    }
}

bool MatchShape::FitIn(const std::vector<Cell>& cellList, std::vector<Cell>& matchedCells) const {
    std::vector<Cell> members = cellList;
    // FitInSorted finds members by binary search and compares their number with the shape's, so it
    // needs both order and uniqueness.
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    return FitInSorted(members, matchedCells);
}

bool MatchShape::FitInSorted(const std::vector<Cell>& members,
                             std::vector<Cell>& matchedCells) const {
    if (members.empty()) return false;
    // A placement fits when as many members as the shape has cells land on it: a smaller
    // group fits none (a move search meets mostly such groups).
    std::size_t fewest = Cells.size();
    if (CanRotate)
        fewest = std::min({fewest, Cell90Rot.size(), Cell180Rot.size(), Cell270Rot.size()});
    if (CanMirror) fewest = std::min({fewest, CellHMirror.size(), CellVMirror.size()});
    if (members.size() < fewest) return false;
    const CellBounds bounds = BoundsOf(members);
    const int minX = bounds.position.x;
    const int minY = bounds.position.y;
    const int width = bounds.size.x;
    const int height = bounds.size.y;
    // The window is big + 1 cells on each side, and its corner moves along the longer extent. For
    // a row of three, width is 2 and height 0, so the window is 3 by 3 and x runs from minX to
    // minX + 3.
    const int big = std::max(width, height);
    const int small = std::min(width, height);

    const std::array<const std::vector<Cell>*, 6> lists{&Cells,      &Cell90Rot,   &Cell180Rot,
                                                        &Cell270Rot, &CellHMirror, &CellVMirror};
    // Kept between calls: a bot's move search fits shapes thousands of times a move.
    thread_local std::array<std::vector<Cell>, 6> recorded;
    for (int y = minY; y <= minY + height - small + 1; ++y) {
        for (int x = minX; x <= minX + width - small + 1; ++x) {
            // The lists outlive both the window and the call, so leftovers would count towards
            // this placement.
            for (auto& r : recorded) r.clear();
            for (int j = 0; j <= big; ++j) {
                for (int k = 0; k <= big; ++k) {
                    const Cell window{x + k, y + j};
                    if (!std::binary_search(members.begin(), members.end(), window)) continue;
                    const Cell shapeCell{MinX + k, MinY + j};
                    for (std::size_t l = 0; l < lists.size(); ++l) {
                        if (Contains(*lists[l], shapeCell)) recorded[l].push_back(window);
                    }
                }
            }
            int fitting = -1;
            // An orientation fits when its list of hits is as long as the orientation itself,
            // which relies on the shape naming no cell twice. The unturned form has priority, then
            // the turns, then the mirrors.
            if (recorded[0].size() == Cells.size()) {
                fitting = 0;
            } else if (CanRotate && recorded[1].size() == Cell90Rot.size()) {
                fitting = 1;
            } else if (CanRotate && recorded[2].size() == Cell180Rot.size()) {
                fitting = 2;
            } else if (CanRotate && recorded[3].size() == Cell270Rot.size()) {
                fitting = 3;
            } else if (CanMirror && recorded[4].size() == CellHMirror.size()) {
                fitting = 4;
            } else if (CanMirror && recorded[5].size() == CellVMirror.size()) {
                fitting = 5;
            }
            if (fitting >= 0) {
                const auto& hit = recorded[static_cast<std::size_t>(fitting)];
                // The hits come in window order, by y and then x, not in the order of Cells.
                // Earlier contents of matchedCells are kept.
                matchedCells.insert(matchedCells.end(), hit.begin(), hit.end());
                return true;
            }
        }
    }
    return false;
}

}  // namespace Velmora::Match3
