/*
 * Runs the colour bonus over several frames: cells are shuffled once, then marked and scored one
 * at a time, and finally damaged together. The board lock taken in the constructor is released by
 * the last Tick, so the action must be ticked until it returns false.
 */
#include "client/games/match3/model/color_action.hpp"

#include <utility>

#include "client/games/match3/model/match3_board.hpp"
#include "engine/random/shared_random.hpp"

namespace Velmora::Match3 {

ColorAction::ColorAction(Match3Board& board, std::vector<Cell> cells, float wait, Vector2 origin,
                         std::function<void()> callback)
    : board_(board),
      cellsToDelete(std::move(cells)),
      waitBetweenGems(wait),
      origin_(origin),
      _callback(std::move(callback)) {
    const int count = static_cast<int>(cellsToDelete.size());
    for (int i = 1; i < count; ++i) {
        // Swaps a cell from the part not yet fixed into slot i - 1; fewer than two cells draw no
        // random number.
        const int j = Engine::SharedRandom::RangeInt(i - 1, count);
        std::swap(cellsToDelete[static_cast<std::size_t>(i - 1)],
                  cellsToDelete[static_cast<std::size_t>(j)]);
    }
    board_.LockBoard();
}

bool ColorAction::Tick(float deltaTime) {
    elapsedTime += deltaTime;
    if (elapsedTime <= waitBetweenGems) return true;
    // Leftover time carries over, but a tick handles at most one cell however long the frame was.
    elapsedTime -= waitBetweenGems;

    if (!cellsToDelete.empty()) {
        const Cell c = cellsToDelete.front();
        BoardCell* cell = board_.FindCell(c);
        if (cell && cell->ContainingGem) {
            Gem& gem = *cell->ContainingGem;
            targetedCells.push_back(c);
            board_.Signals().GemTargetedByColor(gem);
            const ScoringInfo& info = board_.Scoring()._match5Bonus;
            board_.SendScore(info, MultipliedPoints(board_.CurrentComboMult(), info.scoreToAdd),
                             gem.Position());
        }
        // An empty cell is dropped too and still costs its wait.
        cellsToDelete.erase(cellsToDelete.begin());
        return true;
    }

    if (_callback) _callback();
    // Gems are looked up again by cell, since one marked earlier may be gone by now.
    for (Cell c : targetedCells) {
        BoardCell* cell = board_.FindCell(c);
        if (cell && cell->ContainingGem && !cell->ContainingGem->Damage(1)) {
            board_.DestroyGem(c, false);
        }
    }
    board_.UnlockBoard();
    return false;
}

}  // namespace Velmora::Match3
