#pragma once

#include <vector>

#include "server/domain/domain_context.hpp"
#include "server/domain/reply.hpp"
#include "server/store/store.hpp"

namespace Velmora::Server {

// Daily quests (per UTC day) and weekly quests (weeks start Monday 00:00 UTC),
// up to four of each, assigned lazily. Quests of a past period lapse.
class Quests {
  public:
    explicit Quests(DomainContext& context) : context_(context) {}

    void EnsureAssigned(Transaction& tx, int64_t player_id) const;
    // True when EnsureAssigned has nothing to add for the present periods.
    bool AllAssigned(Transaction& tx, int64_t player_id) const;
    Json Active(Transaction& tx, int64_t player_id) const;
    // Applies the tracked entries of one save to the player's active quests.
    void ApplyProgress(Transaction& tx, int64_t player_id, int64_t game_id,
                       const Json* tracked) const;
    Reply Redeem(Transaction& tx, const Caller& caller, int64_t quest_id) const;
    Reply RedeemAll(Transaction& tx, const Caller& caller) const;

    static constexpr int kPerPeriod = 4;

  private:
    void Assign(Transaction& tx, int64_t player_id, const char* type, int64_t start,
                int64_t end) const;
    // The player's quests of one period, and the ones of the catalogue not yet held.
    int64_t Held(Transaction& tx, int64_t player_id, const char* type, int64_t start) const;
    std::vector<int64_t> Candidates(Transaction& tx, int64_t player_id, const char* type,
                                    int64_t start) const;
    bool Assigned(Transaction& tx, int64_t player_id, const char* type, int64_t start) const;
    int64_t Credit(Transaction& tx, int64_t player_id, const Row& quest) const;

    DomainContext& context_;
};

}  // namespace Velmora::Server
