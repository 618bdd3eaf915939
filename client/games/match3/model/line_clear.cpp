/*
 * Turns a line bonus into sweeps along its row, its column or both. Use first opens a match for
 * the bonus's own cell, then settles the direction from a forced value, the swapped gem or the
 * free length each way, and CreateLineAction queues up to two opposite arms. NextDirection carries
 * over between bonuses to alternate ties.
 */
#include "client/games/match3/model/line_clear.hpp"

#include <memory>

#include "client/games/match3/model/line_action.hpp"
#include "client/games/match3/model/match3_board.hpp"

namespace Velmora::Match3 {

LineBonusDirection LineClear::NextDirection = LineBonusDirection::Horizontal;

void LineClear::UseLine(Match3Board& board, Gem* swappedGem, bool isBonus,
                        LineBonusDirection forceDirection) {
    // Stored before Use runs, because Use has no direction parameter and reads this field.
    _forceDirection = forceDirection;
    Use(board, swappedGem, isBonus);
}

void LineClear::Use(Match3Board& board, Gem* swappedGem, bool) {
    if (_used) return;
    // Set before anything is queued, so a bonus hit again by another sweep does not fire twice.
    _used = true;
    const Cell own = CurrentCell();
    auto match = board.CreateMatch(own);
    HandleContent(board, own, *match);
    board.Signals().BonusActivated(*this);

    if (_forceDirection == LineBonusDirection::Vertical) {
        CreateLineAction(board, Directions::Up, false);
        return;
    }
    if (_forceDirection == LineBonusDirection::Horizontal) {
        CreateLineAction(board, Directions::Right, false);
        return;
    }
    // Two gems of the same type sweep both axes; the second call skips the origin signal, so it is
    // sent once.
    if (swappedGem && swappedGem->GemType() == GemType()) {
        CreateLineAction(board, Directions::Right, false);
        CreateLineAction(board, Directions::Up, true);
    } else if (swappedGem) {
        // A partner in the same column means a vertical swap: own (3, 4) and partner (3, 5) sweep
        // the column.
        const bool sameColumn = swappedGem->CurrentCell().x == own.x;
        CreateLineAction(board, sameColumn ? Directions::Up : Directions::Right, false);
    } else {
        // The own cell is left out of both sums. On a full board 7 wide and 9 high the row gives 6
        // and the column 8, so the column is swept.
        const int row = GetDirectionLength(board, own, Directions::Right) +
                        GetDirectionLength(board, own, Directions::Left);
        const int column = GetDirectionLength(board, own, Directions::Up) +
                           GetDirectionLength(board, own, Directions::Down);
        bool horizontal = row > column;
        if (row == column) {
            // Just a tie reads and flips NextDirection: a first tie goes horizontal, the next one
            // vertical.
            horizontal = NextDirection == LineBonusDirection::Horizontal;
            NextDirection =
                horizontal ? LineBonusDirection::Vertical : LineBonusDirection::Horizontal;
        }
        CreateLineAction(board, horizontal ? Directions::Right : Directions::Up, false);
    }
    board.Signals().PlaySound(BoardSignals::Sound::LineActivation);
}

void LineClear::CreateLineAction(Match3Board& board, Cell direction, bool skipOriginVFX) {
    const Cell own = CurrentCell();
    // An arm is created if it has a first cell to reach, since LineAction steps before it hits.
    if (board.FindCell(own + direction)) {
        board.AddBoardBonusAction(std::make_unique<LineAction>(board, own, direction));
    }
    if (board.FindCell(own - direction)) {
        board.AddBoardBonusAction(std::make_unique<LineAction>(board, own, -direction));
    }
    if (!skipOriginVFX) board.Signals().LineSweepStarted(own, direction);
}

int LineClear::GetDirectionLength(const Match3Board& board, Cell startCell, Cell direction) {
    int length = 0;
    // Counting stops at the first missing cell, so cells beyond a gap do not add length.
    for (Cell c = startCell + direction; board.FindCell(c); c = c + direction) ++length;
    return length;
}

}  // namespace Velmora::Match3
