#pragma once

#include "server/domain/cosmetics.hpp"

namespace Velmora::Server {

// Experience, levels and the level rewards.
class Levels {
  public:
    Levels(DomainContext& context, Cosmetics& cosmetics)
        : context_(context), cosmetics_(cosmetics) {}

    struct Progress {
        bool leveled_up = false;
        int64_t level = 1;
        int64_t xp = 0;
    };
    // Adds experience and recomputes the level (the highest whose start is reached).
    Progress AddXp(Transaction& tx, int64_t player_id, int64_t xp) const;
    Json List(Transaction& tx) const;

    Reply Redeem(Transaction& tx, const Caller& caller, int64_t level_id) const;
    Reply RedeemAll(Transaction& tx, const Caller& caller) const;

  private:
    Json Collect(Transaction& tx, int64_t player_id, const std::vector<int64_t>& level_ids) const;

    DomainContext& context_;
    Cosmetics& cosmetics_;
};

}  // namespace Velmora::Server
