/*
 * Picks the gems a colour bonus takes and queues a ColorAction for them. Use chooses between one
 * gem type and the whole board, the delete methods collect cells in the board's cell order, and
 * the action receives a callback into HandleBonusGem, which opens a match for the bonus's own
 * cell. The static _processingBoardClear flag is shared between bonuses, so two swapped together
 * do not both start a whole-board clear.
 */
#include "client/games/match3/model/color_clear.hpp"

#include <map>
#include <memory>

#include "client/games/match3/model/color_action.hpp"
#include "client/games/match3/model/match3_board.hpp"

namespace Velmora::Match3 {

bool ColorClear::_processingBoardClear = false;

void ColorClear::Use(Match3Board& board, Gem* swappedGem, bool) {
    if (_used) return;
    _used = true;
    board.Signals().BonusActivated(*this);
    // Types from zero up name a target directly; a negative type falls through to the tests below.
    if (swappedGem && swappedGem->GemType() >= 0) {
        DeleteSpecificType(board, swappedGem->GemType());
    } else if (swappedGem && swappedGem->GemType() == GemType() && !_processingBoardClear) {
        // Raised before the clear is queued, so a partner used meanwhile takes the single-type
        // branch below.
        _processingBoardClear = true;
        DeleteBoard(board);
    } else {
        DeleteSpecificType(board, FindMostAvailableGem(board));
    }
    board.Signals().PlaySound(BoardSignals::Sound::ColorActivation);
}

void ColorClear::DeleteSpecificType(Match3Board& board, int type) {
    std::vector<Cell> cells;
    for (Cell c : board.CellOrder()) {
        const BoardCell* cell = board.FindCell(c);
        // A gem already claimed by a match stays with that match.
        if (cell->ContainingGem && cell->ContainingGem->GemType() == type &&
            !cell->ContainingGem->CurrentMatch) {
            cells.push_back(c);
        }
    }
    // The callback captures this bonus and the board by address, so both must outlive any call to
    // it.
    board.AddBoardBonusAction(
        std::make_unique<ColorAction>(board, std::move(cells), NormalWaitBetweenGems, Position(),
                                      [this, &board] { HandleBonusGem(board); }));
}

void ColorClear::DeleteBoard(Match3Board& board) {
    std::vector<Cell> cells;
    for (Cell c : board.CellOrder()) {
        const BoardCell* cell = board.FindCell(c);
        if (cell->ContainingGem && !cell->ContainingGem->CurrentMatch) cells.push_back(c);
    }
    board.AddBoardBonusAction(
        std::make_unique<ColorAction>(board, std::move(cells), ClearWaitBetweenGems, Position(),
                                      [this, &board] { HandleBonusGem(board); }));
    board.ScheduleBoardClearEnd(kBoardClearStartSeconds);
}

void ColorClear::HandleBonusGem(Match3Board& board) {
    const Cell own = CurrentCell();
    auto match = board.CreateMatch(own);
    HandleContent(board, own, *match);
}

// Answers -1 when no gem is counted.
int ColorClear::FindMostAvailableGem(const Match3Board& board) {
    std::map<int, int> counts;
    for (Cell c : board.CellOrder()) {
        const BoardCell* cell = board.FindCell(c);
        if (!cell->ContainingGem) continue;
        if (cell->ContainingGem->CurrentState() == Gem::State::Disappearing) continue;
        ++counts[cell->ContainingGem->GemType()];
    }
    auto rank = [](int type) {
        for (std::size_t i = 0; i < GemPriority.size(); ++i) {
            if (GemPriority[i] == type) return static_cast<int>(i);
        }
        return -1;  // unlisted types rank first
    };
    int best = -1;
    int bestCount = 0;
    for (const auto& [type, count] : counts) {
        // The map visits types in rising order. With five gems each of types 0 and 4, type 0 leads
        // first, then 4 replaces it because its rank 0 beats rank 2.
        if (bestCount == 0 || count > bestCount ||
            (count == bestCount && rank(type) < rank(best))) {
            best = type;
            bestCount = count;
        }
    }
    return best;
}

}  // namespace Velmora::Match3
