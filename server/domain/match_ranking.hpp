#pragma once

#include <string>
#include <vector>

#include "server/domain/reply.hpp"
#include "server/store/store.hpp"

namespace Velmora::Server {

// The order of a match's participants: finished players by score (highest
// first; a tie goes to a human over a house player, then to the earlier save),
// then those still playing in the order they joined. An entry held for a review ranks after
// the other finished ones.
class MatchRanking {
  public:
    struct Entry {
        int64_t player_id = 0;
        bool finished = false;
        bool is_house = false;
        int64_t score = 0;
        int64_t save_seq = 0;
        int64_t joined_at = 0;
        // The state of its score check ("" when it has none).
        std::string verification;
        // Held for a review: ranked after every other finished entry, and wins nothing.
        bool Held() const;
    };
    struct Prize {
        int64_t soft_cents = 0;
        int64_t hard_cents = 0;
    };

    static std::vector<Entry> Entries(Transaction& tx, int64_t match_id);
    static std::vector<Prize> Prizes(Transaction& tx, int64_t template_id, size_t places);
    // True when some rank of the template wins cash.
    static bool PaysCash(Transaction& tx, int64_t template_id);
    // The public `Ranking` list: no e-mail, device data or addresses, and house players
    // shown as the guests they stand in for.
    static Json ToJson(Transaction& tx, int64_t match_id);
    // 1-based position of a player, 0 when absent.
    static int64_t PositionOf(const std::vector<Entry>& entries, int64_t player_id);
};

}  // namespace Velmora::Server
