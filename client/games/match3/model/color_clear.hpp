#pragma once

#include <array>

#include "client/games/match3/model/bonus_gem.hpp"

namespace Velmora::Match3 {

// Clears every gem of one type, or the whole board when two of them are swapped together.
class ColorClear : public BonusGem {
  public:
    using BonusGem::BonusGem;

    void Use(Match3Board& board, Gem* swappedGem, bool isBonus) override;
    void DeleteSpecificType(Match3Board& board, int type);
    void DeleteBoard(Match3Board& board);
    void HandleBonusGem(Match3Board& board);
    static int FindMostAvailableGem(const Match3Board& board);

    float NormalWaitBetweenGems = 0.07f;
    float ClearWaitBetweenGems = 0.03f;

    // Tie-break order of FindMostAvailableGem: an earlier type wins.
    static constexpr std::array<int, 5> GemPriority{4, 3, 0, 2, 1};
    // True while a whole-board clear is starting; shared by every colour bonus.
    static bool _processingBoardClear;
    static void EndBoardClear() { _processingBoardClear = false; }
    static void ResetShared() { _processingBoardClear = false; }

    static constexpr float kBoardClearStartSeconds = 0.1f;
};

}  // namespace Velmora::Match3
