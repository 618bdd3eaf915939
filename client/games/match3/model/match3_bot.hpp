#pragma once

#include <optional>
#include <vector>

#include "client/games/match3/model/cell.hpp"

namespace Velmora::Match3 {

class Match3Board;

// A move a player can make: a tap on a cell, or a swipe from a cell to its neighbour.
struct BotMove {
    enum class Kind { Tap, Swap };
    Kind kind = Kind::Swap;
    Cell from;
    Cell to;
    bool operator==(const BotMove&) const = default;
};

// Chooses moves on a settled board. It only proposes moves the board keeps: a tap on a
// usable bonus, a swap with a bonus, or a swap that makes a match; never a wrong swap.
class Match3Bot {
  public:
    // Every valid move, unordered preference aside (taps first, then swaps in cell order).
    static std::vector<BotMove> ValidMoves(Match3Board& board);
    // The preferred move: tap a bonus; colour + colour, colour + gem, line + line swaps;
    // a swap that makes a bonus; else the longest line, lowest cells first.
    static std::optional<BotMove> ChooseMove(Match3Board& board);
    // Whether the board is settled enough for a move to be judged on what it shows.
    static bool CanPlay(const Match3Board& board);
};

}  // namespace Velmora::Match3
