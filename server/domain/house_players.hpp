#pragma once

#include "server/domain/domain_context.hpp"
#include "server/store/store.hpp"

namespace Velmora::Server {

// House players fill free places so one person can play a whole tournament.
// They are players rows with `is_house` = 1, named "House_<n>", and join
// already finished with a score drawn from the game's range.
class HousePlayers {
  public:
    explicit HousePlayers(DomainContext& context) : context_(context) {}

    // Adds `count` house players to the match; returns how many were added.
    int64_t Fill(Transaction& tx, int64_t match_id, int64_t game_id, int64_t count) const;
    // The next save order of a match (ties in score go to the earlier save).
    static int64_t NextSaveSeq(Transaction& tx, int64_t match_id);

  private:
    int64_t CreateHousePlayer(Transaction& tx) const;

    DomainContext& context_;
};

}  // namespace Velmora::Server
