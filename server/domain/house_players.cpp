/*
 * Fills free match places with house players and decides which templates admit them.
 * `SeatsCondition` holds the rule as SQL text, and `MaySit` runs that text for one template.
 * `Fill` does the seating: it reuses house players not yet in the match, has `CreateHousePlayer`
 * make the rest, and inserts each as a finished entry. It does not check the rule itself, so a
 * caller asks first.
 */
#include "server/domain/house_players.hpp"

#include "server/support/crypto.hpp"

namespace Velmora::Server {

int64_t HousePlayers::NextSaveSeq(Transaction& tx, int64_t match_id) {
    return tx.QueryInt(
        "SELECT COALESCE(MAX(save_seq), 0) + 1 FROM match_players WHERE match_id = ?", {match_id},
        1);
}

// The argument is pasted into the SQL text, so it must be a column name or a placeholder, not
// data. `CoinPrizes` leaves the switch for the query below: a template with one reward row of 500
// `hard_cents` is refused, one with only soft rewards or no rewards is admitted.
std::string HousePlayers::SeatsCondition(const std::string& template_column) const {
    switch (context_.settings.house_players) {
        case HouseSeats::All:
            return "1 = 1";
        case HouseSeats::None:
            return "1 = 0";
        case HouseSeats::CoinPrizes:
            break;
    }
    return "NOT EXISTS (SELECT 1 FROM template_rewards r WHERE r.template_id = " + template_column +
           " AND r.hard_cents > 0)";
}

bool HousePlayers::MaySit(Transaction& tx, int64_t template_id) const {
    return tx.QueryInt("SELECT " + SeatsCondition("?"), {template_id}) != 0;
}

int64_t HousePlayers::CreateHousePlayer(Transaction& tx) const {
    int64_t number = tx.QueryInt("SELECT COUNT(*) FROM players WHERE is_house = 1") + 1;
    int64_t id;
    // The id is random, so it is drawn again until no player has it; `login_key` is built from it
    // and is therefore as unique as the id.
    do {
        id = Crypto::RandomId();
    } while (tx.QueryInt("SELECT COUNT(*) FROM players WHERE id = ?", {id}) > 0);
    std::string login = "House_";
    login += std::to_string(number);
    std::string login_key = "house:";
    login_key += std::to_string(id);
    tx.Execute(
        "INSERT INTO players (id, is_guest, is_house, login, login_key, created_at)"
        " VALUES (?, 0, 1, ?, ?, ?)",
        {id, login, login_key, context_.Now()});
    tx.Execute(
        "INSERT OR IGNORE INTO player_cosmetics (player_id, cosmetic_id, equipped)"
        " SELECT ?, id, 1 FROM cosmetics WHERE is_default = 1",
        {id});
    return id;
}

int64_t HousePlayers::Fill(Transaction& tx, int64_t match_id, int64_t game_id,
                           int64_t count) const {
    if (count <= 0) return 0;
    auto game =
        tx.QueryOne("SELECT house_score_min, house_score_max FROM games WHERE id = ?", {game_id});
    // An unknown game falls back to scores from 0 to 1000.
    int64_t low = game ? game->Int("house_score_min") : 0;
    int64_t high = game ? game->Int("house_score_max") : 1000;
    if (high < low) std::swap(low, high);
    std::vector<int64_t> ids;
    // Skips house players already seated here, so nobody enters a match twice. The loop after it
    // tops the list up to exactly `count`, which is why `count` can be subtracted from
    // `open_places` below.
    for (const Row& row :
         tx.Query("SELECT id FROM players WHERE is_house = 1 AND id NOT IN"
                  " (SELECT player_id FROM match_players WHERE match_id = ?) ORDER BY id LIMIT ?",
                  {match_id, count})) {
        ids.push_back(row.Int("id"));
    }
    while (static_cast<int64_t>(ids.size()) < count) ids.push_back(CreateHousePlayer(tx));
    int64_t now = context_.Now();
    for (int64_t id : ids) {
        // The + 1 counts both ends of the range: 0 to 1000 holds 1001 scores.
        int64_t score = low + Crypto::RandomBelow(static_cast<uint32_t>(high - low + 1));
        // `NextSaveSeq` is asked again for each row because it sees the rows inserted before:
        // after a highest value of 4, two house players get 5 and 6.
        tx.Execute(
            "INSERT INTO match_players (match_id, player_id, is_house, state, score, joined_at,"
            " saved_at, save_seq, reward_collected) VALUES (?, ?, 1, 'finished', ?, ?, ?, ?, 1)",
            {match_id, id, score, now, now, NextSaveSeq(tx, match_id)});
    }
    tx.Execute("UPDATE matches SET open_places = open_places - ? WHERE id = ?", {count, match_id});
    return count;
}

}  // namespace Velmora::Server
