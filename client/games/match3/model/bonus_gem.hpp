#pragma once

#include "client/games/match3/model/gem.hpp"

namespace Velmora::Match3 {

// A gem that acts once, when tapped, swapped or reached by a sweep.
class BonusGem : public Gem {
  public:
    BonusGem(std::int64_t id, const GemTemplate& gemTemplate, Vector2 position);

    // A usable gem not yet used is set off; otherwise an unclaimed gem that does not
    // survive one point of damage joins receivingMatch.
    static void HandleContent(Match3Board& board, Cell cell, Match& receivingMatch);
};

}  // namespace Velmora::Match3
