/*
 * Picks a move for the current board by listing what could be played and scoring each candidate.
 * ChooseMove first asks CanPlay, then walks the list from ValidMoves and keeps the highest Score,
 * using FindSwapMatches on the board to see what a plain swap would make. Nothing is stored
 * between calls, and no move is carried out here; the caller receives a BotMove or nothing.
 */
#include "client/games/match3/model/match3_bot.hpp"

#include <algorithm>

#include "client/games/match3/model/match3_board.hpp"

namespace Velmora::Match3 {
namespace {

// The gem pointer is tested before anything is read through it, so empty cells are simply refused.
// A bonus already used or already part of a match is refused as well.
bool IsUsableBonus(const BoardCell& cell) {
    return !cell.Locked && cell.ContainingGem && cell.ContainingGem->Usable() &&
           !cell.ContainingGem->Used() && !cell.ContainingGem->CurrentMatch;
}

// The cell must hold a gem; ChooseMove calls this only after reading both gems of a swap.
GemKind KindAt(const BoardCell& cell) {
    return cell.ContainingGem->Template().Kind;
}

// Higher is better.
struct Score {
    // The defaulted comparison goes through the fields in declaration order, so tier decides
    // first, then length, then lowness. Reordering them changes which move wins.
    int tier = 0;
    int length = 0;
    int lowness = 0;
    auto operator<=>(const Score&) const = default;
};

}  // namespace

bool Match3Bot::CanPlay(const Match3Board& board) {
    return board.BoardInitialized() && board.IsQuiescent();
}

std::vector<BotMove> Match3Bot::ValidMoves(Match3Board& board) {
    std::vector<BotMove> moves;
    for (Cell c : board.CellOrder()) {
        const BoardCell* cell = board.FindCell(c);
        if (IsUsableBonus(*cell)) moves.push_back({BotMove::Kind::Tap, c, c});
    }
    for (Cell c : board.CellOrder()) {
        const BoardCell* cell = board.FindCell(c);
        if (!cell->CanBeMoved()) continue;
        // Looking only right and up meets each neighbouring pair once; the left and down pairs are
        // found from the other cell.
        for (Cell step : {Directions::Right, Directions::Up}) {
            const Cell other = c + step;
            const BoardCell* neighbour = board.FindCell(other);
            if (!neighbour || !neighbour->CanBeMoved()) continue;
            const bool bonus = cell->ContainingGem->Usable() || neighbour->ContainingGem->Usable();
            if (bonus || board.WouldSwapMatch(c, other)) {
                moves.push_back({BotMove::Kind::Swap, c, other});
            }
        }
    }
    return moves;
}

std::optional<BotMove> Match3Bot::ChooseMove(Match3Board& board) {
    if (!CanPlay(board)) return std::nullopt;
    std::optional<BotMove> best;
    Score bestScore;
    // Makes lower rows score higher: with a top of 8, a swap whose lower cell is at y 2 gets
    // lowness 6, one at y 5 gets 3.
    const int top = board.Bounds().position.y + board.Bounds().size.y;
    for (const BotMove& move : ValidMoves(board)) {
        Score score;
        if (move.kind == BotMove::Kind::Tap) {
            // Taps leave length and lowness at zero, so they all tie and the first one listed is
            // kept.
            score.tier = 10;
        } else {
            const BoardCell& a = *board.FindCell(move.from);
            const BoardCell& b = *board.FindCell(move.to);
            const bool aBonus = a.ContainingGem->Usable();
            const bool bBonus = b.ContainingGem->Usable();
            if (aBonus && bBonus && KindAt(a) == GemKind::ColorClear &&
                KindAt(b) == GemKind::ColorClear) {
                score.tier = 9;
            } else if ((aBonus && KindAt(a) == GemKind::ColorClear && !bBonus) ||
                       (bBonus && KindAt(b) == GemKind::ColorClear && !aBonus)) {
                score.tier = 8;
            } else if (aBonus && bBonus && KindAt(a) == GemKind::LineClear &&
                       KindAt(b) == GemKind::LineClear) {
                score.tier = 7;
            } else if (aBonus || bBonus) {
                score.tier = 6;
            } else {
                const auto [first, second] = board.FindSwapMatches(move.from, move.to);
                const bool makesBonus = !first.candidates.empty() || !second.candidates.empty();
                // A match that yields a bonus beats a plain one whatever their lengths, because 5
                // against 1 is settled before length is compared.
                score.tier = makesBonus ? 5 : 1;
                score.length = static_cast<int>(std::max(first.line.size(), second.line.size()));
            }
            score.lowness = top - std::min(move.from.y, move.to.y);
        }
        // The strict comparison keeps the earlier move on a tie, so the choice follows the order
        // of ValidMoves.
        if (!best || bestScore < score) {
            best = move;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace Velmora::Match3
