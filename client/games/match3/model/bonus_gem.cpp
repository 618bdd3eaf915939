/*
 * Lets a sweep or other effect act on whatever a cell holds, setting off bonuses and collecting
 * ordinary gems.
 */
#include "client/games/match3/model/bonus_gem.hpp"

#include "client/games/match3/model/match3_board.hpp"

namespace Velmora::Match3 {

BonusGem::BonusGem(std::int64_t id, const GemTemplate& gemTemplate, Vector2 position)
    : Gem(id, gemTemplate, position) {
    _usable = true;
}

void BonusGem::HandleContent(Match3Board& board, Cell cell, Match& receivingMatch) {
    BoardCell* boardCell = board.FindCell(cell);
    if (!boardCell || !boardCell->ContainingGem) return;
    Gem& gem = *boardCell->ContainingGem;
    // A bonus already used takes the other branch, so effects that reach each other cannot set it
    // off twice.
    if (gem.Usable() && !gem.Used()) {
        gem.Use(board, nullptr, false);
    } else if (!gem.CurrentMatch && !gem.Damage(1)) {
        receivingMatch.AddGem(gem);
    }
}

}  // namespace Velmora::Match3
