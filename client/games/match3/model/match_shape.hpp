#pragma once

#include <vector>

#include "client/games/match3/model/cell.hpp"

namespace Velmora::Match3 {

// A pattern of cells a bonus gem is made from. The rotated and mirrored lists are derived
// from Cells by Rebuild, which loaders call after setting the cells.
class MatchShape {
  public:
    MatchShape() = default;
    MatchShape(std::vector<Cell> cells, bool canRotate, bool canMirror);

    std::vector<Cell> Cells;
    bool CanRotate = false;
    bool CanMirror = false;

    // Lowest x and y, and width/height as highest minus lowest.
    int MinX = 0, MinY = 0, Width = 0, Height = 0;
    std::vector<Cell> Cell90Rot, Cell180Rot, Cell270Rot, CellHMirror, CellVMirror;

    void Rebuild();

    // Tests the shape on every window over cellList; on a fit appends the cells of the
    // fitting orientation to matchedCells and answers true.
    bool FitIn(const std::vector<Cell>& cellList, std::vector<Cell>& matchedCells) const;
    // The same test with cellList already sorted and without duplicates.
    bool FitInSorted(const std::vector<Cell>& members, std::vector<Cell>& matchedCells) const;
};

}  // namespace Velmora::Match3
