#pragma once

#include <functional>
#include <vector>

#include "client/games/match3/model/board_bonus_action.hpp"
#include "client/games/match3/model/cell.hpp"

namespace Velmora::Match3 {

class Match3Board;

// Reaches one of its cells per wait period, in a shuffled order, then deletes every gem it
// reached at once. Holds one board lock.
class ColorAction : public IBoardBonusAction {
  public:
    ColorAction(Match3Board& board, std::vector<Cell> cells, float wait, Vector2 origin,
                std::function<void()> callback);
    bool Tick(float deltaTime) override;

    const std::vector<Cell>& CellsToDelete() const { return cellsToDelete; }

  private:
    Match3Board& board_;
    std::vector<Cell> cellsToDelete;
    std::vector<Cell> targetedCells;
    float waitBetweenGems;
    float elapsedTime = 0.0f;
    Vector2 origin_;
    std::function<void()> _callback;
};

}  // namespace Velmora::Match3
