/*
 * Hands each player daily and weekly quests, advances them from the tracked entries of a game and
 * pays out the completed ones. EnsureAssigned copies definitions from quest_defs into
 * player_quests for the current periods; ApplyProgress calls it itself, while Active, Redeem and
 * RedeemAll see just the rows already stored. These readers share one query, which drops a quest
 * once its period ends. A quest goes from assigned to completed to redeemed through guarded
 * updates inside the caller's transaction.
 */
#include "server/domain/quests.hpp"

#include <algorithm>

#include "server/domain/body_reader.hpp"
#include "server/domain/ledger.hpp"
#include "server/domain/money.hpp"
#include "server/support/crypto.hpp"
#include "server/support/utc_time.hpp"

namespace Velmora::Server {
namespace {

// The period is half-open: at exactly period_end a quest is gone and the next period's quests
// apply. Callers bind player, now, now in that order, then the values of the conditions they
// append.
constexpr const char* kActiveQuests =
    "SELECT q.id, q.progress, q.is_completed, q.is_redeemed, q.period_end, d.quest_type,"
    " d.description, d.game_id, d.check_type, d.check_data, d.max_progression, d.soft_cents,"
    " d.hard_cents FROM player_quests q JOIN quest_defs d ON d.id = q.quest_def_id"
    " WHERE q.player_id = ? AND q.period_start <= ? AND q.period_end > ?";

}  // namespace

// Compares period_start for equality, so start must be the exact value Assign stored, not just a
// time within the period.
int64_t Quests::Held(Transaction& tx, int64_t player_id, const char* type, int64_t start) const {
    return tx.QueryInt(
        "SELECT COUNT(*) FROM player_quests q JOIN quest_defs d ON d.id = q.quest_def_id"
        " WHERE q.player_id = ? AND q.period_start = ? AND d.quest_type = ?",
        {player_id, start, std::string(type)});
}

// Leaves out only definitions held in this same period, so a quest can come back in a later one.
std::vector<int64_t> Quests::Candidates(Transaction& tx, int64_t player_id, const char* type,
                                        int64_t start) const {
    std::vector<int64_t> candidates;
    for (const Row& row : tx.Query(
             "SELECT id FROM quest_defs WHERE quest_type = ? AND id NOT IN (SELECT quest_def_id"
             " FROM player_quests WHERE player_id = ? AND period_start = ?) ORDER BY id",
             {std::string(type), player_id, start})) {
        candidates.push_back(row.Int("id"));
    }
    return candidates;
}

// Tops the period up to kPerPeriod and can be repeated without adding more. A short catalogue
// gives fewer quests, not an error.
void Quests::Assign(Transaction& tx, int64_t player_id, const char* type, int64_t start,
                    int64_t end) const {
    int64_t have = Held(tx, player_id, type, start);
    if (have >= kPerPeriod) return;
    std::vector<int64_t> candidates = Candidates(tx, player_id, type, start);
    // A different pick of the catalogue each period.
    for (size_t i = candidates.size(); i > 1; --i) {
        // Fisher-Yates from the back: slot i - 1 is swapped with one of the first i slots.
        // Counting down to 2 leaves lists of zero or one entry alone.
        std::swap(candidates[i - 1], candidates[Crypto::RandomBelow(static_cast<uint32_t>(i))]);
    }
    // With one quest held and ten candidates, have runs from 1 to 4 and three rows are inserted.
    for (size_t i = 0; i < candidates.size() && have < kPerPeriod; ++i, ++have) {
        int64_t id;
        // Ids are random, so draw again until one is free in player_quests.
        do {
            id = Crypto::RandomId();
        } while (tx.QueryInt("SELECT COUNT(*) FROM player_quests WHERE id = ?", {id}) > 0);
        tx.Execute(
            "INSERT INTO player_quests (id, player_id, quest_def_id, period_start, period_end)"
            " VALUES (?, ?, ?, ?, ?)",
            {id, player_id, candidates[i], start, end});
    }
}

// Running out of candidates counts as assigned too: with three daily definitions Held stops at 3,
// and a test for four alone would stay false for good.
bool Quests::Assigned(Transaction& tx, int64_t player_id, const char* type, int64_t start) const {
    return Held(tx, player_id, type, start) >= kPerPeriod ||
           Candidates(tx, player_id, type, start).empty();
}

// Day and week come from one clock reading, so both belong to the same moment even around
// midnight. Each end equals the next period's start, leaving no gap or overlap.
void Quests::EnsureAssigned(Transaction& tx, int64_t player_id) const {
    int64_t now = context_.Now();
    int64_t day = UtcTime::DayStart(now);
    int64_t week = UtcTime::WeekStart(now);
    Assign(tx, player_id, "DAILY", day, day + UtcTime::kDay);
    Assign(tx, player_id, "WEEKLY", week, week + 7 * UtcTime::kDay);
}

bool Quests::AllAssigned(Transaction& tx, int64_t player_id) const {
    int64_t now = context_.Now();
    return Assigned(tx, player_id, "DAILY", UtcTime::DayStart(now)) &&
           Assigned(tx, player_id, "WEEKLY", UtcTime::WeekStart(now));
}

// Assigns nothing, so a new period looks empty until EnsureAssigned has run. The quest_id sent is
// the player_quests id that Redeem expects, not the definition's id. Redeemed quests stay listed
// until their period ends.
Json Quests::Active(Transaction& tx, int64_t player_id) const {
    int64_t now = context_.Now();
    Json list = Json::array();
    for (const Row& row : tx.Query(std::string(kActiveQuests) + " ORDER BY d.quest_type, d.id",
                                   {player_id, now, now})) {
        list.push_back(Json{{"quest_id", row.Int("id")},
                            {"quest_description", row.Text("description")},
                            {"quest_check_side", "SERVER"},
                            {"quest_type", row.Text("quest_type")},
                            {"quest_playable_date", UtcTime::Format(row.Int("period_end"))},
                            {"is_completed", row.Int("is_completed") != 0},
                            {"is_redeemed", row.Int("is_redeemed") != 0},
                            {"current_progression", row.Int("progress")},
                            {"max_progression", row.Int("max_progression")},
                            {"hard_currency_amount", Money::FromCents(row.Int("hard_cents"))},
                            {"soft_currency_amount", Money::FromCents(row.Int("soft_cents"))}});
    }
    return list;
}

void Quests::ApplyProgress(Transaction& tx, int64_t player_id, int64_t game_id,
                           const Json* tracked) const {
    // Without tracked entries nothing is written, not even the assignment.
    if (!tracked) return;
    EnsureAssigned(tx, player_id);
    int64_t now = context_.Now();
    // Read once for all entries, so the progress in these rows goes stale after the first update.
    // The UPDATE below therefore adds to the stored value, and two entries for one quest add up.
    auto quests =
        tx.Query(std::string(kActiveQuests) + " AND q.is_completed = 0", {player_id, now, now});
    for (const Json& item : *tracked) {
        if (!item.is_object())
            throw BadRequest("tracked_quests holds an entry that is not an object.");
        BodyReader entry(item);
        int64_t entry_game = entry.Int("quest_check_game_id").value_or(0);
        std::string type = entry.Text("quest_check_type").value_or("");
        std::string data = entry.Text("quest_check_data").value_or("");
        // Missing or negative amounts become 0 and are skipped, so an entry cannot take progress
        // back.
        int64_t amount = std::max<int64_t>(0, entry.Int("current_progression").value_or(0));
        // Progress counts for the game that was played only.
        if (entry_game != game_id || amount == 0) continue;
        for (const Row& quest : quests) {
            int64_t quest_game = quest.Int("game_id");
            // A quest with game_id 0 counts for any game; type and data must match exactly.
            if ((quest_game != 0 && quest_game != game_id) || quest.Text("check_type") != type ||
                quest.Text("check_data") != data) {
                continue;
            }
            int64_t max = quest.Int("max_progression");
            // Progress stops at the maximum. With max 10 and progress 7, an amount of 50 is first
            // cut to 10, then 17 >= 10 stores 10 and completes the quest; an amount of 2 stores 9
            // and leaves it open. Cutting the amount first also keeps a huge value from
            // overflowing the sum.
            tx.Execute(
                "UPDATE player_quests SET progress = CASE WHEN progress + ?2 >= ?1 THEN ?1 ELSE"
                " progress + ?2 END, is_completed = CASE WHEN progress + ?2 >= ?1 THEN 1 ELSE 0 END"
                " WHERE id = ?3 AND is_completed = 0",
                {max, std::min(amount, max), quest.Int("id")});
        }
    }
}

// Returns 1 when the reward was paid and 0 when the quest was not completed or already redeemed.
// The flag is flipped first and the changed row count decides, so repeating the call does not pay
// twice.
int64_t Quests::Credit(Transaction& tx, int64_t player_id, const Row& quest) const {
    int64_t changed = tx.Execute(
        "UPDATE player_quests SET is_redeemed = 1 WHERE id = ? AND player_id = ?"
        " AND is_completed = 1 AND is_redeemed = 0",
        {quest.Int("id"), player_id});
    if (changed == 0) return 0;
    tx.Execute(
        "UPDATE players SET soft_cents = soft_cents + ?, hard_cents = hard_cents + ? WHERE id = ?",
        {quest.Int("soft_cents"), quest.Int("hard_cents"), player_id});
    // Records the same two amounts that were added to the balance; keep them in step.
    Ledger::Record(tx, player_id, "quest", std::to_string(quest.Int("id")),
                   {quest.Int("soft_cents"), quest.Int("hard_cents")}, context_.Now());
    return 1;
}

Reply Quests::Redeem(Transaction& tx, const Caller& caller, int64_t quest_id) const {
    int64_t now = context_.Now();
    auto quest = tx.QueryOne(std::string(kActiveQuests) + " AND q.id = ?",
                             {caller.player_id, now, now, quest_id});
    // An unknown id, another player's quest, a lapsed one and one not ready to pay all get the
    // same 409.
    if (!quest || Credit(tx, caller.player_id, *quest) == 0) {
        return Reply::Fail(409,
                           Json{{"state", false}, {"message", "This quest cannot be redeemed."}});
    }
    return Reply::Ok(Json{{"state", true}});
}

// Completed quests whose period has ended fall outside the query and are not paid. The reply is a
// success as soon as one quest was credited.
Reply Quests::RedeemAll(Transaction& tx, const Caller& caller) const {
    int64_t now = context_.Now();
    int64_t credited = 0;
    for (const Row& quest :
         tx.Query(std::string(kActiveQuests) + " AND q.is_completed = 1 AND q.is_redeemed = 0",
                  {caller.player_id, now, now})) {
        credited += Credit(tx, caller.player_id, quest);
    }
    if (credited == 0) {
        return Reply::Fail(409,
                           Json{{"state", false}, {"message", "There are no quests to redeem."}});
    }
    return Reply::Ok(Json{{"state", true}});
}

}  // namespace Velmora::Server
