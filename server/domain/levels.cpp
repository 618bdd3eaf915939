/*
 * Turns experience into levels and pays out level rewards. `AddXp` only moves the player's level;
 * rewards wait until `Redeem` or `RedeemAll` picks the levels due and hands them to `Collect`. The
 * collected levels live in the player's `level_rewards` text, which is what stops a second payout,
 * so the check, the payment and the new text belong in one transaction.
 */
#include "server/domain/levels.hpp"

#include <algorithm>
#include <set>
#include <sstream>

#include "server/domain/ledger.hpp"
#include "server/domain/money.hpp"

namespace Velmora::Server {
namespace {

// Reads "1,3,4" into a set; empty text gives an empty set and empty items are skipped.
// `std::stoll` throws on an item that does not start with a number.
std::set<int64_t> ParseIds(const std::string& text) {
    std::set<int64_t> ids;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        if (!item.empty()) ids.insert(std::stoll(item));
    }
    return ids;
}

// The reverse of `ParseIds`. The set keeps the ids sorted and free of duplicates.
std::string JoinIds(const std::set<int64_t>& ids) {
    std::string text;
    for (int64_t id : ids) {
        if (!text.empty()) text += ",";
        text += std::to_string(id);
    }
    return text;
}

std::vector<int64_t> CosmeticIds(const Json& ids) {
    std::vector<int64_t> list;
    for (const Json& id : ids) list.push_back(id.get<int64_t>());
    return list;
}

const char* kAlreadyCollected = "This level reward was already collected.";

}  // namespace

// The level is derived from the total, so one gain can cross several levels: with starts at 0, 100
// and 250, a player at 90 who gains 200 has 290 and lands on level 3. A negative gain counts as 0,
// and an unknown player gets the default progress with nothing written.
Levels::Progress Levels::AddXp(Transaction& tx, int64_t player_id, int64_t xp) const {
    auto row = tx.QueryOne("SELECT level, xp FROM players WHERE id = ?", {player_id});
    if (!row) return {};
    int64_t total = row->Int("xp") + std::max<int64_t>(0, xp);
    int64_t level = tx.QueryInt("SELECT MAX(level_id) FROM levels WHERE xp_start <= ?", {total}, 1);
    // Keeps the level at 1 or above even when the total reaches no start in the table.
    level = std::max<int64_t>(1, level);
    tx.Execute("UPDATE players SET xp = ?, level = ? WHERE id = ?", {total, level, player_id});
    // `row` was read before the update, so this compares the new level with the old one.
    return {level > row->Int("level"), level, total};
}

Json Levels::List(Transaction& tx) const {
    Json list = Json::array();
    for (const Row& row : tx.Query("SELECT * FROM levels ORDER BY level_id")) {
        list.push_back(Json{{"level_id", row.Int("level_id")},
                            {"xp_start", row.Int("xp_start")},
                            {"xp_finish", row.Int("xp_finish")},
                            {"xp_total", row.Int("xp_finish") - row.Int("xp_start")},
                            {"hard_currency_amount", Money::FromCents(row.Int("hard_cents"))},
                            {"soft_currency_amount", Money::FromCents(row.Int("soft_cents"))},
                            {"cosmetic_ids", Json::parse(row.Text("cosmetic_ids"))}});
    }
    return list;
}

// Pays the given levels without checking them: the callers make sure that each exists, is reached
// and is not yet collected. The ledger gets rows per level while the balance moves once, by the
// sums: 500 soft for one level and 700 for the next make two rows and a single update of 1200.
Json Levels::Collect(Transaction& tx, int64_t player_id,
                     const std::vector<int64_t>& level_ids) const {
    auto player = tx.QueryOne("SELECT level_rewards FROM players WHERE id = ?", {player_id});
    std::set<int64_t> collected = ParseIds(player->Text("level_rewards"));
    int64_t soft = 0, hard = 0;
    Json earned = Json::array();
    for (int64_t level_id : level_ids) {
        auto level = tx.QueryOne("SELECT * FROM levels WHERE level_id = ?", {level_id});
        soft += level->Int("soft_cents");
        hard += level->Int("hard_cents");
        Ledger::Record(tx, player_id, "level", std::to_string(level_id),
                       {level->Int("soft_cents"), level->Int("hard_cents")}, context_.Now());
        for (int64_t cosmetic : CosmeticIds(Json::parse(level->Text("cosmetic_ids")))) {
            // A cosmetic for which `Grant` returns false is left out of the reply, but its level
            // still counts as collected.
            if (!cosmetics_.Grant(tx, player_id, cosmetic)) continue;
            auto item = tx.QueryOne("SELECT * FROM cosmetics WHERE id = ?", {cosmetic});
            if (item) earned.push_back(Cosmetics::Record(*item));
        }
        collected.insert(level_id);
    }
    // Balances and the collected list change in one statement; the list is rewritten whole, with
    // the earlier ids kept.
    tx.Execute(
        "UPDATE players SET soft_cents = soft_cents + ?, hard_cents = hard_cents + ?,"
        " level_rewards = ? WHERE id = ?",
        {soft, hard, JoinIds(collected), player_id});
    return Json{{"state", true},
                {"message", ""},
                {"soft_currency_earned", Money::FromCents(soft)},
                {"hard_currency_earned", Money::FromCents(hard)},
                {"cosmetics_earned", earned}};
}

Reply Levels::Redeem(Transaction& tx, const Caller& caller, int64_t level_id) const {
    auto player =
        tx.QueryOne("SELECT level, level_rewards FROM players WHERE id = ?", {caller.player_id});
    // Existence is checked before reach, so an id beyond the table answers 404 and not "not
    // reached yet".
    if (tx.QueryInt("SELECT COUNT(*) FROM levels WHERE level_id = ?", {level_id}) == 0) {
        return Reply::Message(404, "This level does not exist.");
    }
    if (level_id > player->Int("level")) {
        return Reply::Message(409, "This level has not been reached yet.");
    }
    if (ParseIds(player->Text("level_rewards")).count(level_id) > 0) {
        return Reply::Message(409, kAlreadyCollected);
    }
    return Reply::Ok(Collect(tx, caller.player_id, {level_id}));
}

// Collects every reached level still open: at level 4 with "1,3" collected, levels 2 and 4 are
// due. With nothing due it answers 409 like a repeated `Redeem`, and `Collect` is not called.
Reply Levels::RedeemAll(Transaction& tx, const Caller& caller) const {
    auto player =
        tx.QueryOne("SELECT level, level_rewards FROM players WHERE id = ?", {caller.player_id});
    std::set<int64_t> collected = ParseIds(player->Text("level_rewards"));
    std::vector<int64_t> due;
    for (const Row& row :
         tx.Query("SELECT level_id FROM levels WHERE level_id <= ? ORDER BY level_id",
                  {player->Int("level")})) {
        if (collected.count(row.Int("level_id")) == 0) due.push_back(row.Int("level_id"));
    }
    if (due.empty()) return Reply::Message(409, kAlreadyCollected);
    return Reply::Ok(Collect(tx, caller.player_id, due));
}

}  // namespace Velmora::Server
