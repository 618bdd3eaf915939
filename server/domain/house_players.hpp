#pragma once

#include "server/domain/domain_context.hpp"
#include "server/store/store.hpp"

namespace Velmora::Server {

// House players fill free places so one person can play a whole tournament.
// They are players rows with `is_house` = 1, and join already finished with a
// score drawn from the game's range. They decide who wins, so by default they
// sit only where the prizes are coins (`DomainSettings::house_players`).
class HousePlayers {
  public:
    explicit HousePlayers(DomainContext& context) : context_(context) {}

    // Whether the setting lets house players fill matches of this template.
    bool MaySit(Transaction& tx, int64_t template_id) const;
    // The same as an SQL condition on a template id column.
    std::string SeatsCondition(const std::string& template_column) const;
    // Adds `count` house players to the match; returns how many were added.
    int64_t Fill(Transaction& tx, int64_t match_id, int64_t game_id, int64_t count) const;
    // The next save order of a match (ties in score go to the earlier save).
    static int64_t NextSaveSeq(Transaction& tx, int64_t match_id);

  private:
    int64_t CreateHousePlayer(Transaction& tx) const;

    DomainContext& context_;
};

}  // namespace Velmora::Server
