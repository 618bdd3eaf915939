#pragma once

#include <cstdint>
#include <iosfwd>

namespace Velmora::Match3 {

class Match3Board;

// Writes the board a seed deals: "board N" (the index drawn), then one line per row, top
// row first, one character per cell of the bounds: the gem type (0-9, then a-z), a capital
// letter for bonus types (A = -1, B = -2, ...), '.' where there is no cell.
// Answers false, writing nothing, when the content cannot be loaded (the reason is logged).
bool PrintBoard(std::int32_t seed, std::ostream& out);

// The grid part of PrintBoard for a built board.
void WriteBoardGrid(const Match3Board& board, std::ostream& out);

}  // namespace Velmora::Match3
