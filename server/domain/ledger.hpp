#pragma once

#include <cstdint>
#include <string>

#include "server/store/store.hpp"

namespace Velmora::Server {

// The books: every movement of a player's coins (`soft`), cash (`hard`) or bonus cash
// (`bonus`), one row per currency moved, written in the transaction that moves the
// balance. A player's balance in each currency is the sum of their rows.
class Ledger {
  public:
    // Signed hundredths, by currency; a zero writes no row.
    struct Amounts {
        int64_t soft = 0;
        int64_t hard = 0;
        int64_t bonus = 0;
    };

    // `kind` says why (grant, fee, prize, refund, purchase, withdrawal, free_coins, quest,
    // level, cosmetic); `reference` what (a match, transaction, withdrawal, quest or level).
    static void Record(Transaction& tx, int64_t player_id, const char* kind,
                       const std::string& reference, const Amounts& amounts, int64_t at);
    // The fees of every entry of a forfeited match, given back.
    static void RecordRefunds(Transaction& tx, int64_t match_id, int64_t at);
};

}  // namespace Velmora::Server
