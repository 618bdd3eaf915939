/*
 * Orders a match's entries, reads the prizes of its template and joins the two by position into
 * the public list. `Entries` fixes the order, and the index in its result is the place: `Prizes`
 * returns a list indexed the same way, and `PositionOf` reports that index plus one. `ToJson`
 * computes all this afresh from the tables on each call, so the places shown for a running match
 * are provisional.
 */
#include "server/domain/match_ranking.hpp"

#include <algorithm>

#include "server/domain/account_record.hpp"
#include "server/domain/cosmetics.hpp"
#include "server/domain/money.hpp"
#include "server/domain/score_checks.hpp"

namespace Velmora::Server {

bool MatchRanking::Entry::Held() const {
    return verification == ScoreChecks::kUnderReview;
}

std::vector<MatchRanking::Entry> MatchRanking::Entries(Transaction& tx, int64_t match_id) {
    std::vector<Entry> entries;
    // The left join keeps entries that have no score check; an inner join would drop them from the
    // ranking.
    for (const Row& row :
         tx.Query("SELECT mp.player_id, mp.state, mp.is_house, mp.score, mp.save_seq,"
                  " mp.joined_at, sc.state AS verification FROM match_players mp"
                  " LEFT JOIN score_checks sc ON sc.match_id = mp.match_id AND"
                  " sc.player_id = mp.player_id WHERE mp.match_id = ?",
                  {match_id})) {
        entries.push_back({row.Int("player_id"), row.Text("state") == "finished",
                           row.Int("is_house") != 0, row.Int("score"), row.Int("save_seq"),
                           row.Int("joined_at"), row.Text("verification")});
    }
    // Each test decides only when all earlier ones tie. A held 900, a human 800 and a house 800
    // rank as human, house, held, because `Held` is compared before the score. The final
    // `player_id` makes the order total, so equal entries do not change places between calls.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.finished != b.finished) return a.finished;
        if (a.Held() != b.Held()) return !a.Held();
        if (!a.finished) {
            if (a.joined_at != b.joined_at) return a.joined_at < b.joined_at;
            return a.player_id < b.player_id;
        }
        if (a.score != b.score) return a.score > b.score;
        if (a.is_house != b.is_house) return !a.is_house;
        if (a.save_seq != b.save_seq) return a.save_seq < b.save_seq;
        return a.player_id < b.player_id;
    });
    return entries;
}

// Place 1 is at index 0, and places without a reward row stay at zero. Ranks outside 1 to `places`
// are skipped, since they would index outside the vector: with 4 places, a reward for rank 5 is
// ignored.
std::vector<MatchRanking::Prize> MatchRanking::Prizes(Transaction& tx, int64_t template_id,
                                                      size_t places) {
    std::vector<Prize> prizes(places);
    for (const Row& row :
         tx.Query("SELECT rank, soft_cents, hard_cents FROM template_rewards WHERE template_id = ?",
                  {template_id})) {
        int64_t rank = row.Int("rank");
        if (rank >= 1 && static_cast<size_t>(rank) <= places) {
            prizes[rank - 1] = {row.Int("soft_cents"), row.Int("hard_cents")};
        }
    }
    return prizes;
}

// The same test for cash as in `HousePlayers::SeatsCondition`; a change to one belongs in the
// other.
bool MatchRanking::PaysCash(Transaction& tx, int64_t template_id) {
    return tx.QueryInt(
               "SELECT COUNT(*) FROM template_rewards WHERE template_id = ? AND hard_cents > 0",
               {template_id}) > 0;
}

int64_t MatchRanking::PositionOf(const std::vector<Entry>& entries, int64_t player_id) {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].player_id == player_id) return static_cast<int64_t>(i + 1);
    }
    return 0;
}

Json MatchRanking::ToJson(Transaction& tx, int64_t match_id) {
    auto match = tx.QueryOne(
        "SELECT m.state, m.template_id, t.max_places FROM matches m"
        " JOIN templates t ON t.id = m.template_id WHERE m.id = ?",
        {match_id});
    Json list = Json::array();
    // An unknown match gives an empty list, not an error.
    if (!match) return list;
    auto entries = Entries(tx, match_id);
    // Sized to the larger of entries and places, so that `prizes[i]` below exists for every entry,
    // even if a match holds more than `max_places`.
    auto prizes = Prizes(tx, match->Int("template_id"),
                         std::max<size_t>(entries.size(), match->Int("max_places")));
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        auto player = AccountRecord::Load(tx, entry.player_id);
        Json equipped = Json::array();
        for (const Row& row :
             tx.Query("SELECT c.id, c.name, c.image_path, c.price_cents, c.price_type, c.type"
                      " FROM cosmetics c JOIN player_cosmetics p ON p.cosmetic_id = c.id"
                      " WHERE p.player_id = ? AND p.equipped = 1 ORDER BY c.id",
                      {entry.player_id})) {
            equipped.push_back(Cosmetics::Record(row));
        }
        // The missing player is tested first because the last branch dereferences `player`. A
        // house player is shown by its id, which keeps its "House_" login out of the public list.
        std::string name = !player          ? std::string("Deleted player")
                           : entry.is_house ? std::to_string(entry.player_id)
                                            : AccountRecord::PublicName(*player);
        bool guest = entry.is_house ||
                     (player && player->Int("is_guest") != 0 && player->Int("is_deleted") == 0);
        // A held entry shows zero rewards, and the prize of its place is not passed on to another
        // entry here. A player still in the match shows a score of 0 whatever is stored.
        list.push_back(Json{
            {"id", entry.player_id},
            {"username", name},
            {"score", entry.finished ? entry.score : 0},
            {"is_guest", guest},
            {"match_state", match->Text("state")},
            {"player_match_state", entry.finished ? "finished" : "ongoing"},
            {"equipped_cosmetics", equipped},
            {"soft_rewards", Money::FromCents(entry.Held() ? 0 : prizes[i].soft_cents)},
            {"hard_rewards", Money::FromCents(entry.Held() ? 0 : prizes[i].hard_cents)},
        });
        // The key is present only when a check has a state other than `kUnchecked`, so readers
        // must accept its absence.
        if (entry.verification != "" && entry.verification != ScoreChecks::kUnchecked) {
            list.back()["verification"] = entry.verification;
        }
    }
    return list;
}

}  // namespace Velmora::Server
