/*
 * Holds the state of one cell, the gem in it, the gem on its way and a lock, and answers what may
 * happen there.
 */
#pragma once

#include "client/games/match3/model/gem.hpp"

namespace Velmora::Match3 {

// One playable cell of the board.
struct BoardCell {
    Gem* ContainingGem = nullptr;
    Gem* IncomingGem = nullptr;
    bool Locked = false;

    bool CanFall() const { return !Locked && (!ContainingGem || ContainingGem->CanMove()); }
    bool BlockFall() const { return Locked || (ContainingGem && !ContainingGem->CanMove()); }
    bool CanBeMoved() const { return !Locked && ContainingGem && ContainingGem->CanMove(); }
    // Ignores Locked; gems with a negative type, the bonuses, do not match by colour.
    bool CanMatch() const { return ContainingGem && ContainingGem->GemType() >= 0; }
    bool CanDelete() const { return !Locked; }
    bool IsEmpty() const { return !ContainingGem && !IncomingGem; }
};

}  // namespace Velmora::Match3
