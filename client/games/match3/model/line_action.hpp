#pragma once

#include "client/games/match3/model/board_bonus_action.hpp"
#include "client/games/match3/model/cell.hpp"

namespace Velmora::Match3 {

class Match3Board;

// One arm of a line sweep: reaches the next cell every 0.07 s. Holds one board lock.
class LineAction : public IBoardBonusAction {
  public:
    LineAction(Match3Board& board, Cell start, Cell direction);
    bool Tick(float deltaTime) override;

    static constexpr float waitBetweenGems = 0.07f;

  private:
    Match3Board& board_;
    Cell _currentCell;
    Cell _direction;
    float elapsedTime = 0.0f;
};

}  // namespace Velmora::Match3
