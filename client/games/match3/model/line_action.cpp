/*
 * Advances one arm of a line sweep cell by cell, setting off bonuses and damaging other gems. The
 * board lock taken in the constructor is given back by the Tick that reaches the last cell, so the
 * action has to be ticked until it answers false.
 */
#include "client/games/match3/model/line_action.hpp"

#include "client/games/match3/model/line_clear.hpp"
#include "client/games/match3/model/match3_board.hpp"

namespace Velmora::Match3 {

LineAction::LineAction(Match3Board& board, Cell start, Cell direction)
    : board_(board), _currentCell(start), _direction(direction) {
    board_.LockBoard();
}

bool LineAction::Tick(float deltaTime) {
    elapsedTime += deltaTime;
    if (elapsedTime <= waitBetweenGems) return true;
    // The surplus time is dropped, so a long frame still advances one cell.
    elapsedTime = 0.0f;
    _currentCell = _currentCell + _direction;

    BoardCell* cell = board_.FindCell(_currentCell);
    if (cell && cell->ContainingGem) {
        Gem& gem = *cell->ContainingGem;
        const bool vertical = _direction.x == 0;
        if (gem.Usable() && gem.Template().Kind == GemKind::LineClear) {
            // A line bonus that is hit fires across this sweep: a vertical arm triggers a
            // horizontal one.
            static_cast<LineClear&>(gem).UseLine(
                board_, nullptr, false,
                vertical ? LineBonusDirection::Horizontal : LineBonusDirection::Vertical);
        } else if (gem.Usable()) {
            gem.Use(board_, nullptr, false);
        } else if (!gem.Damage(1)) {
            board_.DestroyGem(_currentCell, false);
        }
        // DestroyGem merely queues a match, so the reference is still valid here.
        board_.Signals().LineHit(gem);
        const ScoringInfo& info = board_.Scoring()._match4Bonus;
        board_.SendScore(info, MultipliedPoints(board_.CurrentComboMult(), info.scoreToAdd),
                         gem.Position());
    }
    // A gap in the board ends the arm just as the edge does.
    if (!board_.FindCell(_currentCell + _direction)) {
        board_.UnlockBoard();
        return false;
    }
    return true;
}

}  // namespace Velmora::Match3
