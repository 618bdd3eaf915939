#pragma once

#include "client/games/match3/model/bonus_gem.hpp"

namespace Velmora::Match3 {

enum class LineBonusDirection { None = 0, Horizontal = 1, Vertical = 2 };

// Sweeps its row, its column or both, one cell per 0.07 s.
class LineClear : public BonusGem {
  public:
    using BonusGem::BonusGem;

    void Use(Match3Board& board, Gem* swappedGem, bool isBonus) override;
    void UseLine(Match3Board& board, Gem* swappedGem, bool isBonus,
                 LineBonusDirection forceDirection);
    void CreateLineAction(Match3Board& board, Cell direction, bool skipOriginVFX);
    static int GetDirectionLength(const Match3Board& board, Cell startCell, Cell direction);

    // The direction of the next tie, shared by every line bonus of the process.
    static LineBonusDirection NextDirection;
    static void ResetShared() { NextDirection = LineBonusDirection::Horizontal; }

  private:
    LineBonusDirection _forceDirection = LineBonusDirection::None;
};

}  // namespace Velmora::Match3
