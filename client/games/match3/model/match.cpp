/*
 * Records a gem's cell and points the gem back at its match, which must already be held by a
 * shared_ptr.
 */
#include "client/games/match3/model/match.hpp"

#include "client/games/match3/model/gem.hpp"

namespace Velmora::Match3 {

void Match::AddGem(Gem& gem) {
    if (gem.CurrentMatch) return;
    MatchingGem.push_back(gem.CurrentCell());
    gem.CurrentMatch = shared_from_this();
}

}  // namespace Velmora::Match3
