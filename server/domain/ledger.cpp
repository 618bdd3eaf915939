/*
 * Writes the ledger rows for movements of money, one for each currency that moved. Balances are
 * not touched here, so the caller updates them in the same transaction, as `Levels::Collect` does.
 */
#include "server/domain/ledger.hpp"

namespace Velmora::Server {

void Ledger::Record(Transaction& tx, int64_t player_id, const char* kind,
                    const std::string& reference, const Amounts& amounts, int64_t at) {
    for (auto [currency, cents] : {std::pair{"soft", amounts.soft}, std::pair{"hard", amounts.hard},
                                   std::pair{"bonus", amounts.bonus}}) {
        if (cents == 0) continue;
        tx.Execute(
            "INSERT INTO ledger (player_id, currency, amount_cents, kind, reference, created_at)"
            " VALUES (?, ?, ?, ?, ?, ?)",
            {player_id, std::string(currency), cents, std::string(kind), reference, at});
    }
}

// Copies each entry's fee columns into refund rows: an entry that paid 200 soft and nothing else
// gets one row of 200 soft. The column name is joined into the text because a placeholder cannot
// stand for a column; it comes from this fixed list only.
void Ledger::RecordRefunds(Transaction& tx, int64_t match_id, int64_t at) {
    for (auto [currency, column] :
         {std::pair{"soft", "fee_soft_cents"}, std::pair{"hard", "fee_hard_cents"},
          std::pair{"bonus", "fee_bonus_cents"}}) {
        tx.Execute(std::string("INSERT INTO ledger (player_id, currency, amount_cents, kind,"
                               " reference, created_at) SELECT player_id, ?, ") +
                       column + ", 'refund', ?, ? FROM match_players WHERE match_id = ? AND " +
                       column + " != 0",
                   {std::string(currency), std::to_string(match_id), at, match_id});
    }
}

}  // namespace Velmora::Server
