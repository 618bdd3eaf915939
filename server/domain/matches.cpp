/*
 * Runs a match from entry to payout: joining charges a fee and seats the player, saving stores a
 * score, and redeeming moves a prize into the player's balances. Refresh is the hub that joining,
 * saving, ranking, results, redeeming and the sweep all go through. It acts only on an ongoing
 * match, expires late players, seats house players, and then calls Finish or Forfeit, which move
 * the match out of that state for good. Prizes are written to the match_players rows first and
 * reach a balance only through Credit. The database work runs on the Transaction passed in, while
 * the tournament catalogue is kept in memory behind mutexes and a once flag shared by callers.
 */
#include "server/domain/matches.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "server/domain/account_record.hpp"
#include "server/domain/input_record.hpp"
#include "server/domain/ledger.hpp"
#include "server/domain/match_ranking.hpp"
#include "server/domain/money.hpp"
#include "server/support/crypto.hpp"
#include "server/support/utc_time.hpp"

namespace Velmora::Server {
namespace {

// How long after joining a repeated join request is still answered with the same match instead of
// a new paid entry.
constexpr int64_t kJoinReplaySeconds = 30;
// Added to the game's own duration to form the upper limit of a stored duration. A game of 180
// seconds can therefore store at most 1140.
constexpr int64_t kDurationSlackSeconds = 960;
// Five percent of zero is zero, so the usual formula would leave the bots level with a player who
// scored nothing. This fixed score puts them below.
constexpr int64_t kStarterBrawlZeroScore = -114;

// Gives a list with one reward, or an empty list when the amount is zero or less, so a rank
// without a prize in one currency still has an array in that field.
Json Reward(int64_t rank, int64_t cents, const char* type) {
    Json list = Json::array();
    if (cents > 0) {
        list.push_back(Json{{"reward_id", rank},
                            {"amount", Money::FromCents(cents)},
                            {"type", type},
                            {"rank", rank}});
    }
    return list;
}

// s - round-half-even(0.05 * |s|), in integers so no rounding error creeps in.
int64_t StarterBrawlBotScore(int64_t score) {
    // Zero is handled apart because the formula below would return it unchanged.
    if (score == 0) return kStarterBrawlZeroScore;
    // Working on the magnitude makes the cut lower the score on both sides of zero: 100 becomes 95
    // and -100 becomes -105.
    int64_t magnitude = score < 0 ? -score : score;
    int64_t quotient = magnitude * 5 / 100;
    int64_t remainder = magnitude * 5 % 100;
    // A remainder of exactly 50 is a tie and goes to the even quotient. For 350, 1750 gives 17
    // remainder 50, so 18 is taken off and the result is 332. For 250, 1250 gives 12 remainder 50,
    // 12 stays, and the result is 238.
    if (remainder > 50 || (remainder == 50 && quotient % 2 == 1)) ++quotient;
    return score - quotient;
}

const char* kImpossibleSave =
    "This score cannot be reached in the time played, so it was not saved.";
// The text shown to the player. It is separate from ScoreChecks::kUnderReview, which is a
// verification state that Save compares against.
const char* kUnderReview =
    "Your score is under review: the prizes of this match are held until it has been checked.";

// The record a save carries, decoded; `refusal` is set when it cannot be taken.
struct SavedRecord {
    std::optional<std::string> bytes;
    // Zero means no refusal, otherwise the HTTP status to answer with. Bytes may be absent while
    // this is zero, which means that no record was sent.
    int refusal = 0;
};

// Tells three cases apart: no record (no bytes, no refusal), a bad record (400 or 413) and a
// decoded one. Save goes on without a record in the first case and stops in the second.
SavedRecord ReadSavedRecord(const BodyReader& body) {
    auto text = body.Text("input_record");
    if (!text) return {};
    // Checked before decoding, so an oversized body costs no work.
    if (text->size() > (InputRecord::kMaxBytes + 2) / 3 * 4) return {std::nullopt, 413};
    auto bytes = InputRecord::DecodeBase64(*text);
    if (!bytes) return {std::nullopt, 400};
    // The check on the text length works in whole groups of four characters, so it can let through
    // up to two bytes too many. With a limit of 10 bytes, 16 characters pass, and those can decode
    // to 12 bytes.
    if (bytes->size() > InputRecord::kMaxBytes) return {std::nullopt, 413};
    return {std::move(bytes), 0};
}

Reply Refusal(int status, const std::string& message) {
    return Reply::Fail(status, Json{{"state", false}, {"message", message}});
}

}  // namespace

// Builds the JSON of one tournament and caches it by template id. A cached record is returned
// without reading the reward table again, so changes to the template's rows don't show while its
// entry is in the cache.
Json Matches::TemplateRecord(Transaction& tx, const Row& t) const {
    {
        // The lock covers the lookup only and is released before the queries run, so a slow read
        // doesn't hold up other threads. Two threads may then build the same record at once.
        std::lock_guard lock(template_cache_mutex_);
        auto cached = template_cache_.find(t.Int("id"));
        if (cached != template_cache_.end()) return cached->second;
    }
    Json rewards = Json::array();
    for (const Row& r :
         tx.Query("SELECT rank, soft_cents, hard_cents FROM template_rewards WHERE template_id = ?"
                  " ORDER BY rank",
                  {t.Int("id")})) {
        int64_t rank = r.Int("rank");
        rewards.push_back(Json{{"account_rank", rank},
                               {"virtual_rewards", Reward(rank, r.Int("soft_cents"), "virtual")},
                               {"premium_rewards", Reward(rank, r.Int("hard_cents"), "premium")}});
    }
    std::string type = t.Text("entry_price_type");
    Json record{{"id_template", t.Int("id")},
                {"name", t.Text("name")},
                {"entry_price", Money::FromCents(t.Int("entry_price_cents"))},
                {"entry_price_02", Money::FromCents(t.Int("entry_price_02_cents"))},
                {"entry_price_type", type},
                {"is_entry_cash", type == "premium" || type == "both"},
                {"reward_type", t.Text("reward_type")},
                {"max_places", t.Int("max_places")},
                {"duration_seconds", t.Int("duration_seconds")},
                {"has_end_date", 0},
                {"end_date", nullptr},
                {"type", t.Text("type")},
                {"rewards", rewards}};
    std::lock_guard lock(template_cache_mutex_);
    // When another thread has stored the record in the meantime, emplace keeps the stored one and
    // this call returns its own copy.
    template_cache_.emplace(t.Int("id"), record);
    return record;
}

// Reads all games and their templates once, with no player in view. Tutorial ids are collected on
// the side, because they are what Offered later hides per player.
Matches::Catalogue Matches::BuildCatalogue(Transaction& tx) const {
    Catalogue catalogue;
    for (const Row& g : tx.Query("SELECT * FROM games ORDER BY id")) {
        Json templates = Json::array();
        for (const Row& t :
             tx.Query("SELECT * FROM templates WHERE game_id = ? ORDER BY position, id",
                      {g.Int("id")})) {
            templates.push_back(TemplateRecord(tx, t));
            if (t.Int("is_tutorial") != 0) catalogue.tutorial_ids.push_back(t.Int("id"));
        }
        catalogue.games.push_back(Json{{"game_id", g.Int("id")},
                                       {"name", g.Text("name")},
                                       {"duration", g.Int("duration")},
                                       {"is_available", g.Int("is_available") != 0},
                                       {"orange_score_threshold", g.Real("orange_score_threshold")},
                                       {"red_score_threshold", g.Real("red_score_threshold")},
                                       {"orange_time_threshold", g.Real("orange_time_threshold")},
                                       {"red_time_threshold", g.Real("red_time_threshold")},
                                       {"templates", templates}});
    }
    return catalogue;
}

const Matches::Catalogue& Matches::CatalogueOf(Transaction& tx) const {
    // The first caller builds the catalogue and concurrent callers wait for it. If the build
    // throws, the flag stays unset and the next call tries again. Afterwards the catalogue is only
    // read, so the returned reference can be used without a lock.
    std::call_once(catalogue_built_, [&] { catalogue_ = BuildCatalogue(tx); });
    return catalogue_;
}

// Narrows the player's entered templates to the tutorials. The order by template_id matters: the
// result is a key of catalogue_texts_, and the same set in another order would be a different key.
std::vector<int64_t> Matches::EnteredTutorials(Transaction& tx, const Catalogue& catalogue,
                                               int64_t player_id) const {
    std::vector<int64_t> entered;
    for (const Row& r :
         tx.Query("SELECT template_id FROM player_templates WHERE player_id = ? ORDER BY"
                  " template_id",
                  {player_id})) {
        int64_t id = r.Int("template_id");
        if (std::ranges::find(catalogue.tutorial_ids, id) != catalogue.tutorial_ids.end()) {
            entered.push_back(id);
        }
    }
    return entered;
}

// Works on a copy, so the shared catalogue keeps its tutorials for other players. If the player
// has entered tutorial 3 out of 3 and 7, the copy loses template 3 and still offers 7.
Json Matches::Offered(const Catalogue& catalogue, const std::vector<int64_t>& entered) {
    Json games = catalogue.games;
    if (entered.empty()) return games;
    for (Json& game : games) {
        Json& templates = game["templates"];
        for (auto t = templates.begin(); t != templates.end();) {
            bool hidden =
                std::ranges::find(entered, (*t)["id_template"].get<int64_t>()) != entered.end();
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
            // advances by itself only when nothing was removed.
            t = hidden ? templates.erase(t) : t + 1;
        }
    }
    return games;
}

Json Matches::GamesAndTemplates(Transaction& tx, int64_t player_id) const {
    const Catalogue& catalogue = CatalogueOf(tx);
    return Offered(catalogue, EnteredTutorials(tx, catalogue, player_id));
}

// Serves the same content as GamesAndTemplates as ready text. Players who have entered the same
// tutorials share one string, so the number of texts depends on the tutorial combinations and not
// on the number of players.
std::shared_ptr<const std::string> Matches::GamesAndTemplatesText(Transaction& tx,
                                                                  int64_t player_id) const {
    const Catalogue& catalogue = CatalogueOf(tx);
    std::vector<int64_t> entered = EnteredTutorials(tx, catalogue, player_id);
    // Taken after the query, so database work isn't done under the lock. It is held while the text
    // is built, so a text missing for a key is built once even when several requests ask for it
    // together.
    std::lock_guard lock(catalogue_texts_mutex_);
    auto& text = catalogue_texts_[entered];
    if (!text) text = std::make_shared<const std::string>(WireText(Offered(catalogue, entered)));
    // The shared pointer keeps the string alive for the caller after the lock is released.
    return text;
}

// The match and its template must exist, since both rows are used without a check. Callers pass
// the id of a match they have just found or created.
Json Matches::MatchRecord(Transaction& tx, int64_t match_id) const {
    auto m = tx.QueryOne("SELECT * FROM matches WHERE id = ?", {match_id});
    auto t = tx.QueryOne("SELECT * FROM templates WHERE id = ?", {m->Int("template_id")});
    int64_t participants =
        tx.QueryInt("SELECT COUNT(*) FROM match_players WHERE match_id = ?", {match_id});
    // Free slots are worked out from the seated rows and not from the open_places column, and are
    // floored at zero so that an overfull match doesn't report a negative number.
    int64_t places = t->Int("max_places");
    return Json{{"match_id", match_id},
                {"game_template_id", t->Int("id")},
                {"match_date", UtcTime::Format(m->Int("created_at"))},
                {"match_duration", t->Int("duration_seconds")},
                {"private_match", false},
                {"nb_max_participants", places},
                {"nb_participants", participants},
                {"nb_free_slots", std::max<int64_t>(0, places - participants)},
                {"match_state", m->Text("state")},
                {"match_seed", m->Int("seed")},
                {"tournament", TemplateRecord(tx, *t)}};
}

Reply Matches::JoinReply(Transaction& tx, int64_t match_id) const {
    // Refreshing first lets the reply show house players, or a settled state, that became due by
    // the time of this request.
    Refresh(tx, match_id);
    return Reply::Ok(Json{{"state", true},
                          {"message", ""},
                          {"match", MatchRecord(tx, match_id)},
                          {"ranking", MatchRanking::ToJson(tx, match_id)}});
}

// Works out the fee and takes it from the player's balances. An empty result means the entry is
// paid or free, with fees holding what was taken; otherwise the result is the refusal to send. The
// same three amounts must be stored with the entry, because Forfeit refunds from them.
std::optional<Reply> Matches::TakeFee(Transaction& tx, const Caller& caller, const Row& t,
                                      bool rewarded, bool first_match, int64_t fees[3]) const {
    fees[0] = fees[1] = fees[2] = 0;  // soft, hard (cash), bonus
    // Tested before the price type and the advert rules, so a first match is free whatever the
    // template charges.
    if (first_match) return std::nullopt;
    std::string type = t.Text("entry_price_type");
    bool coin_prizes = t.Text("reward_type") == "virtual";
    if (type == "ads" && !rewarded) return Refusal(400, "Watch an ad to enter this tournament.");
    if (rewarded) {
        // The advert is the client's word: it pays only for coin tournaments, a few times a day.
        if (type != "ads" && !(type == "virtual" && coin_prizes)) {
            return Refusal(400, "This tournament cannot be entered with an ad.");
        }
        int64_t today = tx.QueryInt(
            "SELECT COUNT(*) FROM match_players WHERE player_id = ? AND was_rewarded_entry = 1"
            " AND joined_at >= ?",
            {caller.player_id, UtcTime::DayStart(context_.Now())});
        // Entries already made today are counted, so with a limit of 5 the fifth advert entry
        // passes with a count of 4 and the sixth is refused with a count of 5.
        if (today >= context_.settings.rewarded_entries_per_day) {
            return Refusal(429, "No more ad entries today. Please come back tomorrow.");
        }
        // An advert entry leaves all three fees at zero, so a forfeited match gives nothing back
        // for it.
        return std::nullopt;
    }
    auto player = tx.QueryOne(
        "SELECT soft_cents, hard_cents, bonus_cents FROM players WHERE id = ?", {caller.player_id});
    int64_t price = t.Int("entry_price_cents");
    int64_t price2 = t.Int("entry_price_02_cents");
    // The bonus pot is spent before cash. A price of 500 with a bonus of 200 takes 200 from the
    // bonus and 300 from cash. The sum of both pots must already cover the price, or the cash part
    // would exceed what the player has.
    auto take_premium = [&](int64_t amount) {
        fees[2] = std::min(amount, player->Int("bonus_cents"));
        fees[1] = amount - fees[2];
    };
    if (type == "virtual") {
        if (player->Int("soft_cents") < price) {
            return Refusal(402, "Not enough coins to join this tournament.");
        }
        fees[0] = price;
    } else if (type == "premium" || type == "both") {
        if (player->Int("hard_cents") + player->Int("bonus_cents") < price) {
            return Refusal(402, "Not enough money to join this tournament.");
        }
        // This type costs both currencies: the first price in cash or bonus and the second in
        // coins. Both balances are tested before an amount is taken, so a refusal leaves the
        // player untouched.
        if (type == "both") {
            if (player->Int("soft_cents") < price2) {
                return Refusal(402, "Not enough coins to join this tournament.");
            }
            fees[0] = price2;
        }
        take_premium(price);
    } else {
        return Refusal(400, "This tournament cannot be entered.");
    }
    // The balances are tested again inside the update, so the subtraction happens only if all
    // three pots still cover their share. No changed row means that one fell short, and nothing
    // has been taken.
    if (tx.Execute(
            "UPDATE players SET soft_cents = soft_cents - ?, hard_cents = hard_cents - ?,"
            " bonus_cents = bonus_cents - ? WHERE id = ? AND soft_cents >= ? AND hard_cents >= ?"
            " AND bonus_cents >= ?",
            {fees[0], fees[1], fees[2], caller.player_id, fees[0], fees[1], fees[2]}) == 0) {
        return Refusal(402, "Not enough coins to join this tournament.");
    }
    return std::nullopt;
}

// Returns a match this player can be seated in, without seating them: Join inserts the player's
// row and lowers open_places.
int64_t Matches::FindOrCreateMatch(Transaction& tx, const Caller& caller, const Row& t) const {
    int64_t template_id = t.Int("id");
    // The starter brawl is filled with house players for one person, and a match with one place
    // has no room for a second, so both get a new match each time.
    if (template_id != kStarterBrawlTemplateId && t.Int("max_places") > 1) {
        auto open = tx.QueryOne(
            "SELECT m.id FROM matches m WHERE m.template_id = ? AND m.state = 'ongoing'"
            " AND m.open_places > 0 AND NOT EXISTS (SELECT 1 FROM match_players WHERE"
            " match_id = m.id AND player_id = ?) ORDER BY m.created_at, m.id LIMIT 1",
            {template_id, caller.player_id});
        // The oldest open match comes first, which fills matches that have waited longest. One the
        // player already sits in is passed over, so a second entry leads to a different match.
        if (open) return open->Int("id");
    }
    int64_t id;
    do {
        // Ids are drawn at random, so one that is already in use is thrown away and another is
        // drawn.
        id = Crypto::RandomId();
    } while (tx.QueryInt("SELECT COUNT(*) FROM matches WHERE id = ?", {id}) > 0);
    int64_t seed = Crypto::RandomBelow(0x7FFFFFFFu);
    int64_t now = context_.Now();
    // The match starts with every place open, including the one meant for the caller, which Join
    // takes off afterwards.
    tx.Execute(
        "INSERT INTO matches (id, template_id, seed, state, created_at, open_places)"
        " VALUES (?, ?, ?, 'ongoing', ?, ?)",
        Params{Value(id), Value(template_id), Value(seed), Value(now), Value(t.Int("max_places"))});
    return id;
}

// Checks the request, charges the fee, finds a match and seats the player, in that order. Nothing
// is written before the fee is taken, so the refusals leave no trace. The later writes share the
// transaction with the fee.
Reply Matches::Join(Transaction& tx, const Caller& caller, const BodyReader& body) const {
    auto game_id = body.Int("game_id");
    bool first_match = body.Bool("isFirstMatch").value_or(false);
    bool rewarded = body.Bool("isRewarded").value_or(false);
    if (!game_id) return Refusal(400, "Please choose a game.");
    std::optional<Row> t;
    // For a first match the server picks the game's first template that isn't a tutorial, and a
    // template id in the request is ignored. This matters because such an entry is free.
    if (first_match) {
        t = tx.QueryOne(
            "SELECT * FROM templates WHERE game_id = ? AND is_tutorial = 0 ORDER BY position, id"
            " LIMIT 1",
            {*game_id});
    } else {
        auto template_id = body.Int("template_id");
        if (!template_id) return Refusal(400, "Please choose a tournament.");
        t = tx.QueryOne("SELECT * FROM templates WHERE id = ? AND game_id = ?",
                        {*template_id, *game_id});
    }
    if (!t) return Refusal(404, "This tournament does not exist.");
    int64_t now = context_.Now();

    // A repeat of a recent entry that has not been played yet gets the same match, no second fee.
    auto recent = tx.QueryOne(
        "SELECT mp.match_id FROM match_players mp JOIN matches m ON m.id = mp.match_id"
        " WHERE mp.player_id = ? AND m.template_id = ? AND mp.joined_at >= ?"
        " AND mp.saved_at IS NULL ORDER BY mp.joined_at DESC LIMIT 1",
        {caller.player_id, t->Int("id"), now - kJoinReplaySeconds});
    // This must come before the checks below. Without it, a retried first match or tutorial would
    // be refused as already played, although the player only missed the reply. An entry made at
    // second 1000 is replayed up to and including second 1030.
    if (recent) return JoinReply(tx, recent->Int("match_id"));

    auto player =
        tx.QueryOne("SELECT first_match_done FROM players WHERE id = ?", {caller.player_id});
    if (first_match && player->Int("first_match_done") != 0) {
        return Refusal(409, "The first match was already played.");
    }
    if (t->Int("is_tutorial") != 0 &&
        tx.QueryInt("SELECT COUNT(*) FROM match_players mp JOIN matches m ON m.id = mp.match_id"
                    " WHERE mp.player_id = ? AND m.template_id = ?",
                    {caller.player_id, t->Int("id")}) > 0) {
        return Refusal(409, "This tutorial tournament was already played.");
    }
    int64_t fees[3];
    if (auto refusal = TakeFee(tx, caller, *t, rewarded, first_match, fees)) return *refusal;

    int64_t match_id = FindOrCreateMatch(tx, caller, *t);
    // The fees are stored per pot for a later refund. The advert mark is left off for a first
    // match, which is free anyway, so that it doesn't use up one of the day's advert entries.
    tx.Execute(
        "INSERT INTO match_players (match_id, player_id, state, joined_at, fee_soft_cents,"
        " fee_hard_cents, fee_bonus_cents, was_rewarded_entry) VALUES (?, ?, 'ongoing', ?, ?, ?, "
        "?, ?)",
        {match_id, caller.player_id, now, fees[0], fees[1], fees[2],
         int64_t{rewarded && !first_match ? 1 : 0}});
    // Keeps the column in step with the new row, since FindOrCreateMatch relies on it to pass over
    // full matches.
    tx.Execute("UPDATE matches SET open_places = open_places - 1 WHERE id = ?", {match_id});
    // Fees are recorded as negative amounts, while Credit records prizes as positive ones, both
    // under the match id.
    Ledger::Record(tx, caller.player_id, "fee", std::to_string(match_id),
                   {-fees[0], -fees[1], -fees[2]}, now);
    if (first_match) {
        tx.Execute("UPDATE players SET first_match_done = 1 WHERE id = ?", {caller.player_id});
    }
    if (t->Int("id") == kStarterBrawlTemplateId) {
        // The starter brawl comes full: the player against finished house players.
        house_.Fill(tx, match_id, t->Int("game_id"), t->Int("max_places") - 1);
    }
    return JoinReply(tx, match_id);
}

// Rewrites the score of every house player in the match from the player's own, so they all end up
// with the same value. Save must call it before the match is settled.
void Matches::ScoreStarterBrawlBots(Transaction& tx, int64_t match_id, int64_t player_score) const {
    tx.Execute("UPDATE match_players SET score = ? WHERE match_id = ? AND is_house = 1",
               {StarterBrawlBotScore(player_score), match_id});
}

// Accepts a score once per entry. The order is replay, validation, storing, the score check, XP
// and quests, settling and finally keeping the reply, so a refused save changes nothing and a
// repeated one isn't rewarded twice.
Reply Matches::Save(Transaction& tx, const Caller& caller, const BodyReader& body) const {
    auto match_id = body.Int("match_id");
    // Even a refusal carries the player's current level and XP, so the client gets these fields in
    // both outcomes.
    auto refuse = [&](int status, const std::string& message) {
        Json reply = AccountRecord::LevelAndXp(tx, caller.player_id);
        reply["state"] = false;
        reply["message"] = message;
        reply["match_id"] = match_id.value_or(0);
        reply["leveled_up"] = false;
        return Reply::Fail(status, reply);
    };
    if (!match_id) return refuse(400, "The match is missing.");
    auto score = body.Number("score");
    auto entry = tx.QueryOne(
        "SELECT mp.*, m.state AS match_state, m.template_id, t.game_id, g.duration AS "
        "game_duration,"
        " g.score_cap, g.score_rate_ceiling, g.xp_per_match, g.record_game, m.seed FROM"
        " match_players mp JOIN matches m"
        " ON m.id = mp.match_id"
        " JOIN templates t ON t.id = m.template_id JOIN games g ON g.id = t.game_id"
        " WHERE mp.match_id = ? AND mp.player_id = ? AND mp.is_house = 0",
        {*match_id, caller.player_id});
    if (!entry) return refuse(404, "This match was not found.");
    // An entry saved before gets its stored reply back, with level and XP brought up to date. This
    // comes ahead of the score and time checks, so a client that lost the answer can ask again
    // after the window has closed, and no XP is added.
    if (!entry->IsNull("save_reply")) {
        Json reply = Json::parse(entry->Text("save_reply"));
        reply.update(AccountRecord::LevelAndXp(tx, caller.player_id));
        return Reply::Ok(reply);
    }
    if (!score) return refuse(400, "The score is missing.");
    SavedRecord record = ReadSavedRecord(body);
    if (record.refusal == 413) return refuse(413, "The match record is too large.");
    if (record.refusal != 0) return refuse(400, "The match record is not valid base64.");
    int64_t now = context_.Now();
    // A save on the last second of the window is accepted, which agrees with Refresh, where an
    // entry expires only after that second. An entry that Refresh has already closed with 0 is no
    // longer ongoing and is refused here.
    if (entry->Text("state") != "ongoing" || entry->Text("match_state") != "ongoing" ||
        now > entry->Int("joined_at") + context_.settings.save_window_seconds) {
        return refuse(409, "This match can no longer be saved.");
    }
    double raw_duration = body.Number("match_duration").value_or(0);
    int64_t cap = entry->Int("score_cap");
    double rounded = std::round(*score);
    // The clamp comes before the cast because converting a double outside the integer's range is
    // undefined behaviour in C++.
    int64_t sent_score = static_cast<int64_t>(
        std::clamp(rounded, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
    // The cap works in both directions. With a cap of 5000, a sent 7200.4 gives a sent score of
    // 7200 and a stored score of 5000, while raw_score keeps 7200.4.
    int64_t stored_score = std::clamp(sent_score, -cap, cap);
    // Negative durations become 0 and long ones are cut at the game's limit. The value as sent is
    // kept in raw_duration.
    double duration =
        std::clamp(raw_duration, 0.0,
                   static_cast<double>(entry->Int("game_duration") + kDurationSlackSeconds));
    // A save no play could give: refused where the prizes are coins; a cash match keeps it
    // and waits for a review instead of paying.
    bool under_review = false;
    bool premium = MatchRanking::PaysCash(tx, entry->Int("template_id"));
    if (!IsPossibleSave(*entry, raw_duration, duration, stored_score)) {
        if (!premium) {
            return refuse(422, kImpossibleSave);
        }
        under_review = true;
        // The mark is set on the whole match, so when Finish runs, the other players' prizes are
        // held as well.
        tx.Execute("UPDATE matches SET under_review = 1 WHERE id = ?", {*match_id});
    }
    tx.Execute(
        "UPDATE match_players SET state = 'finished', score = ?, duration = ?, raw_score = ?,"
        " raw_duration = ?, saved_at = ?, save_seq = ? WHERE match_id = ? AND player_id = ?",
        {stored_score, duration, *score, raw_duration, now,
         HousePlayers::NextSaveSeq(tx, *match_id), *match_id, caller.player_id});
    // The check is given the score before the game's cap was applied, together with the match seed
    // and the record's bytes if there were any. It has to be added before Refresh, which doesn't
    // settle a match while a check is pending.
    std::string verification = checks_.Add(
        tx,
        {*match_id, caller.player_id, sent_score, static_cast<uint64_t>(entry->Int("seed")),
         entry->Text("record_game"), premium},
        record.bytes);
    Levels::Progress progress = levels_.AddXp(tx, caller.player_id, entry->Int("xp_per_match"));
    quests_.ApplyProgress(tx, caller.player_id, entry->Int("game_id"),
                          body.Array("tracked_quests"));
    if (entry->Int("template_id") == kStarterBrawlTemplateId) {
        // The bots' scores must be in place before Refresh, which may rank the match in this same
        // request.
        ScoreStarterBrawlBots(tx, *match_id, stored_score);
    }
    // This may be the last score the match was waiting for, in which case it is ranked here and
    // not left to the sweep.
    Refresh(tx, *match_id);
    Json reply{{"state", true},
               // A pending check is the usual course, shown in the results, not a notice.
               {"message", under_review ? kUnderReview
                           : verification == ScoreChecks::kUnderReview
                               ? ScoreChecks::MessageFor(verification)
                               : ""},
               {"match_id", *match_id},
               {"leveled_up", progress.leveled_up},
               {"new_level", progress.level},
               {"accumulated_xp", progress.xp}};
    if (!verification.empty()) reply["verification"] = verification;
    // Stored last, so that the kept reply is complete. Its presence is also what marks the entry
    // as saved for the replay check above.
    tx.Execute("UPDATE match_players SET save_reply = ? WHERE match_id = ? AND player_id = ?",
               {reply.dump(), *match_id, caller.player_id});
    return Reply::Ok(reply);
}

// Tests a save against time alone: the claimed duration must fit between joining and now, and the
// score must be reachable within the duration. The allowance is added on both sides of the test to
// forgive small differences.
bool Matches::IsPossibleSave(const Row& entry, double raw_duration, double duration,
                             int64_t score) const {
    double allowance = static_cast<double>(context_.settings.save_allowance_seconds);
    double since_join = static_cast<double>(context_.Now() - entry.Int("joined_at"));
    // The duration as sent is used here, because the clamped one would hide an overlong claim. If
    // the player joined 100 seconds ago and the allowance is 5, a claim of 106 fails and 105
    // passes.
    if (raw_duration > since_join + allowance) return false;
    // No ceiling measured for the game: only its score cap applies.
    if (entry.IsNull("score_rate_ceiling")) return true;
    // With a ceiling of 10 points a second, 60 seconds played and an allowance of 5, scores up to
    // 650 pass. Only high scores are limited, so a negative one passes here whenever the ceiling
    // isn't negative.
    return static_cast<double>(score) <= entry.Real("score_rate_ceiling") * (duration + allowance);
}

// Moves a match on as far as the clock and its entries permit. It can be called at any time and
// repeatedly: an unknown or settled match is left alone, which is also what keeps prizes and
// refunds from being worked out twice.
void Matches::Refresh(Transaction& tx, int64_t match_id) const {
    auto m = tx.QueryOne(
        "SELECT m.state, m.created_at, m.template_id, t.max_places, t.game_id FROM matches m"
        " JOIN templates t ON t.id = m.template_id WHERE m.id = ?",
        {match_id});
    if (!m || m->Text("state") != "ongoing") return;
    int64_t now = context_.Now();
    const DomainSettings& settings = context_.settings;
    // A participant who has not saved inside the window counts as finished with 0.
    for (const Row& late :
         tx.Query("SELECT player_id FROM match_players WHERE match_id = ? AND state = 'ongoing'"
                  " AND joined_at + ? < ?",
                  {match_id, settings.save_window_seconds, now})) {
        // Late entries are closed before anything else, so that the test for ongoing entries
        // further down no longer waits for them.
        tx.Execute(
            "UPDATE match_players SET state = 'finished', score = 0, saved_at = ?, save_seq = ?"
            " WHERE match_id = ? AND player_id = ?",
            {now, HousePlayers::NextSaveSeq(tx, match_id), match_id, late.Int("player_id")});
    }
    int64_t places = m->Int("max_places");
    int64_t count =
        tx.QueryInt("SELECT COUNT(*) FROM match_players WHERE match_id = ?", {match_id});
    int64_t age = now - m->Int("created_at");
    // A negative wait turns house players off here. Otherwise a match with 4 places and 2 players
    // asks for 2 house players once the wait is over, provided MaySit agrees.
    if (count < places && settings.house_wait_seconds >= 0 && age >= settings.house_wait_seconds &&
        house_.MaySit(tx, m->Int("template_id"))) {
        // The number actually seated is added, not the number asked for, so a partial fill still
        // counts as a match with free places.
        count += house_.Fill(tx, match_id, m->Int("game_id"), places - count);
    }
    if (count < places) {
        // A match that isn't full is never ranked, even if everyone in it has saved. It waits for
        // more players until the forfeit deadline and then gives the fees back.
        if (age >= settings.forfeit_after_seconds) Forfeit(tx, match_id);
        return;
    }
    // Settled only on scores the server has checked where it checks them.
    if (tx.QueryInt("SELECT COUNT(*) FROM match_players WHERE match_id = ? AND state = 'ongoing'",
                    {match_id}) == 0 &&
        !ScoreChecks::HasPending(tx, match_id)) {
        // Reached only with every place taken, no entry still being played and no score check
        // pending.
        Finish(tx, match_id, m->Int("template_id"));
    }
}

// Writes ranks and prizes and closes the match without touching spendable balances; players
// collect through Credit. Entries come in ranking order, and the prize list is matched to them by
// position.
void Matches::Finish(Transaction& tx, int64_t match_id, int64_t template_id) const {
    // Ranked and priced as usual, but a match under review pays nothing and counts for no one.
    bool under_review =
        tx.QueryInt("SELECT under_review FROM matches WHERE id = ?", {match_id}) != 0;
    auto entries = MatchRanking::Entries(tx, match_id);
    auto prizes = MatchRanking::Prizes(tx, template_id, entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        // A held entry keeps its rank but gets an empty prize, and the prize isn't handed down. If
        // the second of three is held, the third still gets the third prize.
        const MatchRanking::Prize prize = entry.Held() ? MatchRanking::Prize{} : prizes[i];
        // Entries with nothing to collect are marked collected at once, so they don't turn up
        // among the unredeemed prizes. Redeem treats that case as a success.
        bool nothing_to_collect =
            entry.is_house || (prize.soft_cents == 0 && prize.hard_cents == 0);
        tx.Execute(
            "UPDATE match_players SET rank = ?, prize_soft_cents = ?, prize_hard_cents = ?,"
            " reward_collected = ? WHERE match_id = ? AND player_id = ?",
            {static_cast<int64_t>(i + 1), prize.soft_cents, prize.hard_cents,
             int64_t{nothing_to_collect ? 1 : 0}, match_id, entry.player_id});
        // Totals count what was won, at the moment of ranking and not when it is collected. Only
        // the first place adds a win.
        if (!entry.is_house && !under_review && !entry.Held()) {
            tx.Execute(
                "UPDATE players SET total_wins = total_wins + ?, soft_won_cents = soft_won_cents + "
                "?,"
                " hard_won_cents = hard_won_cents + ? WHERE id = ?",
                {int64_t{i == 0 ? 1 : 0}, prize.soft_cents, prize.hard_cents, entry.player_id});
        }
    }
    // The state under_review keeps the prizes stored in the rows out of reach, because Credit pays
    // only for finished matches. Both states end the ongoing phase, so Refresh won't rank the
    // match again.
    tx.Execute("UPDATE matches SET state = ?, finished_at = ? WHERE id = ?",
               {std::string(under_review ? "under_review" : "finished"), context_.Now(), match_id});
}

// Must run only once per match, since it adds the fees to the balances without looking at earlier
// refunds. Refresh ensures this by calling it for ongoing matches only.
void Matches::Forfeit(Transaction& tx, int64_t match_id) const {
    // Fees go back to the pots they came from; there are no prizes.
    tx.Execute(
        "UPDATE players SET soft_cents = soft_cents + (SELECT fee_soft_cents FROM match_players"
        " WHERE match_id = ?1 AND player_id = players.id), hard_cents = hard_cents + (SELECT"
        " fee_hard_cents FROM match_players WHERE match_id = ?1 AND player_id = players.id),"
        " bonus_cents = bonus_cents + (SELECT fee_bonus_cents FROM match_players WHERE match_id = "
        "?1"
        " AND player_id = players.id) WHERE id IN (SELECT player_id FROM match_players WHERE"
        " match_id = ?1)",
        {match_id});
    Ledger::RecordRefunds(tx, match_id, context_.Now());
    // There is no prize to fetch, so the entries are taken out of the uncollected set that
    // RefreshOngoing searches.
    tx.Execute("UPDATE match_players SET reward_collected = 1 WHERE match_id = ?", {match_id});
    tx.Execute("UPDATE matches SET state = 'forfeit', finished_at = ? WHERE id = ?",
               {context_.Now(), match_id});
}

// Moves on matches that no player is asking about. Each selected match goes through Refresh, which
// makes the actual decision; the query only narrows the choice.
void Matches::Sweep(Transaction& tx) const {
    // Only matches with something to do: free places past the house wait or the
    // forfeit deadline, or a participant past the save window.
    const DomainSettings& settings = context_.settings;
    int64_t now = context_.Now();
    // With house players turned off, the smallest integer makes the comparison with the creation
    // time fail for real timestamps, so only the other conditions can select a match.
    int64_t house_before =
        settings.house_wait_seconds >= 0 ? now - settings.house_wait_seconds : INT64_MIN;
    // A match house players may not fill is due only at its forfeit deadline, so waiting cash
    // matches never crowd the others out of a sweep.
    Params params{Value(house_before), Value(settings.save_window_seconds), Value(now),
                  Value(now - settings.forfeit_after_seconds)};
    // The numbered parameters follow the order of the list above: house deadline, save window,
    // current time and forfeit deadline. The oldest matches go first, and those beyond 500 are
    // left for a later call.
    for (const Row& row :
         tx.Query("SELECT m.id FROM matches m JOIN templates t ON t.id = m.template_id"
                  " WHERE m.state = 'ongoing' AND ((((m.created_at <= ?1 AND " +
                      house_.SeatsCondition("m.template_id") +
                      ") OR m.created_at <= ?4) AND (SELECT COUNT(*) FROM match_players WHERE"
                      " match_id = m.id) < t.max_places) OR EXISTS (SELECT 1 FROM"
                      " match_players p WHERE p.match_id = m.id AND p.state = 'ongoing'"
                      " AND p.joined_at + ?2 < ?3)) ORDER BY m.created_at LIMIT 500",
                  params)) {
        Refresh(tx, row.Int("id"));
    }
}

Reply Matches::Ranking(Transaction& tx, int64_t match_id) const {
    // Refresh passes over an unknown match silently, so the 404 has to be decided here.
    if (tx.QueryInt("SELECT COUNT(*) FROM matches WHERE id = ?", {match_id}) == 0) {
        return Reply::Fail(404, Json{{"state", false}, {"message", "This match was not found."}});
    }
    Refresh(tx, match_id);
    return Reply::Ok(MatchRanking::ToJson(tx, match_id));
}

void Matches::RefreshOngoing(Transaction& tx, int64_t player_id) const {
    // A player's entry stays uncollected while its match is played, so the index of
    // uncollected entries finds these without reading the whole history.
    for (const Row& row :
         tx.Query("SELECT mp.match_id FROM match_players mp JOIN matches m ON m.id = mp.match_id"
                  " WHERE mp.player_id = ? AND mp.reward_collected = 0 AND m.state = 'ongoing'",
                  {player_id})) {
        Refresh(tx, row.Int("match_id"));
    }
}

// Lists the player's latest 100 entries, whatever state their matches are in. Ongoing ones are
// refreshed first so that the list doesn't show an outdated state.
Json Matches::Results(Transaction& tx, int64_t player_id) const {
    RefreshOngoing(tx, player_id);
    Json list = Json::array();
    // Ties on the join time go to the higher match id (mp.match_id is m.id), in index order.
    for (const Row& r :
         tx.Query("SELECT mp.match_id, mp.rank, mp.prize_soft_cents, mp.prize_hard_cents,"
                  " mp.reward_collected, m.state AS match_state, m.created_at AS match_created,"
                  " t.id AS tid, t.name AS template_name, t.max_places, g.name AS game_name,"
                  " sc.state AS verification FROM match_players mp"
                  " JOIN matches m ON m.id = mp.match_id"
                  " JOIN templates t ON t.id = m.template_id JOIN games g ON g.id = t.game_id"
                  " LEFT JOIN score_checks sc ON sc.match_id = mp.match_id AND"
                  " sc.player_id = mp.player_id"
                  " WHERE mp.player_id = ? ORDER BY mp.joined_at DESC, mp.match_id DESC LIMIT 100",
                  {player_id})) {
        int64_t match_id = r.Int("match_id");
        bool finished = r.Text("match_state") == "finished";
        // The stored rank is used only once the match is finished. Before that the position is
        // worked out from the present entries, so it can still change.
        int64_t rank =
            finished ? r.Int("rank")
                     : MatchRanking::PositionOf(MatchRanking::Entries(tx, match_id), player_id);
        // Amounts show as zero until the match is finished. This includes matches under review,
        // whose rows already hold prizes that can't be collected.
        int64_t soft = finished ? r.Int("prize_soft_cents") : 0;
        int64_t hard = finished ? r.Int("prize_hard_cents") : 0;
        Json rewards = Json::array();
        if (soft > 0)
            rewards.push_back(
                Json{{"type", "virtual_currency"}, {"amount", Money::FromCents(soft)}});
        if (hard > 0)
            rewards.push_back(Json{{"type", "hard_currency"}, {"amount", Money::FromCents(hard)}});
        list.push_back(Json{{"match_id", match_id},
                            {"guest_match_id", nullptr},
                            {"ranked", rank},
                            {"id_template", r.Int("tid")},
                            {"name", r.Text("template_name")},
                            {"max_places", r.Int("max_places")},
                            {"match_state", r.Text("match_state")},
                            {"match_date", UtcTime::Format(r.Int("match_created"))},
                            {"game_name", r.Text("game_name")},
                            {"reward_collected", r.Int("reward_collected") != 0},
                            {"soft_currency_amount", Money::FromCents(soft)},
                            {"hard_currency_amount", Money::FromCents(hard)},
                            {"rewards", rewards}});
        std::string verification = r.Text("verification");
        if (!verification.empty() && verification != ScoreChecks::kUnchecked) {
            list.back()["verification"] = verification;
            list.back()["verification_message"] = ScoreChecks::MessageFor(verification);
        }
    }
    return list;
}

// Lists prizes by currency. A match that paid both coins and cash gives two items with the same
// reward_id, the match id, and one call of Credit pays both.
Json Matches::Unredeemed(Transaction& tx, int64_t player_id) const {
    RefreshOngoing(tx, player_id);
    Json list = Json::array();
    for (const Row& r : tx.Query(
             "SELECT mp.match_id, mp.rank, mp.prize_soft_cents, mp.prize_hard_cents FROM "
             "match_players mp"
             " JOIN matches m ON m.id = mp.match_id WHERE mp.player_id = ? AND m.state = 'finished'"
             " AND mp.reward_collected = 0 ORDER BY mp.joined_at DESC",
             {player_id})) {
        for (auto [column, type] : {std::pair{"prize_soft_cents", "soft_currency"},
                                    std::pair{"prize_hard_cents", "hard_currency"}}) {
            if (r.Int(column) <= 0) continue;
            list.push_back(Json{{"reward_id", r.Int("match_id")},
                                {"type", type},
                                {"amount", Money::FromCents(r.Int(column))},
                                {"rank", r.Int("rank")}});
        }
    }
    return list;
}

// Reads level and XP at the time of the call. Collecting a prize gives no XP, so leveled_up is
// false in every reply built here.
Json Matches::RedeemReply(Transaction& tx, int64_t player_id, bool state,
                          const std::string& message) const {
    Json reply = AccountRecord::LevelAndXp(tx, player_id);
    reply["state"] = state;
    reply["message"] = message;
    reply["leveled_up"] = false;
    return reply;
}

// Pays the stored prize of one entry and returns 1, or returns 0 when the match isn't finished,
// the player isn't in it or the prize was already collected. RedeemAll adds these numbers up.
int64_t Matches::Credit(Transaction& tx, int64_t player_id, int64_t match_id) const {
    auto entry = tx.QueryOne(
        "SELECT mp.prize_soft_cents, mp.prize_hard_cents FROM match_players mp JOIN matches m"
        " ON m.id = mp.match_id WHERE mp.match_id = ? AND mp.player_id = ? AND m.state = 'finished'"
        " AND mp.reward_collected = 0",
        {match_id, player_id});
    if (!entry) return 0;
    // The entry is marked before the balance is raised, and only if it is still uncollected. A
    // changed row is therefore the permission to pay, and a second request for the same prize gets
    // 0.
    if (tx.Execute(
            "UPDATE match_players SET reward_collected = 1 WHERE match_id = ? AND player_id = ?"
            " AND reward_collected = 0",
            {match_id, player_id}) == 0) {
        return 0;
    }
    tx.Execute(
        "UPDATE players SET soft_cents = soft_cents + ?, hard_cents = hard_cents + ? WHERE id = ?",
        {entry->Int("prize_soft_cents"), entry->Int("prize_hard_cents"), player_id});
    Ledger::Record(tx, player_id, "prize", std::to_string(match_id),
                   {entry->Int("prize_soft_cents"), entry->Int("prize_hard_cents")},
                   context_.Now());
    return 1;
}

// A repeated request for a real prize is answered with 409, because the entry still shows what was
// won. An entry without a prize succeeds however often it is asked for.
Reply Matches::Redeem(Transaction& tx, const Caller& caller, int64_t match_id) const {
    Refresh(tx, match_id);
    if (Credit(tx, caller.player_id, match_id) == 0) {
        // A finished match that won nothing was marked collected at once; that is a success.
        auto entry = tx.QueryOne(
            "SELECT mp.prize_soft_cents, mp.prize_hard_cents FROM match_players mp JOIN matches m"
            " ON m.id = mp.match_id WHERE mp.match_id = ? AND mp.player_id = ? AND mp.is_house = 0"
            " AND m.state = 'finished'",
            {match_id, caller.player_id});
        bool won_nothing =
            entry && entry->Int("prize_soft_cents") == 0 && entry->Int("prize_hard_cents") == 0;
        if (!won_nothing) {
            return Reply::Fail(409, RedeemReply(tx, caller.player_id, false,
                                                "There is no reward to collect for this match."));
        }
    }
    return Reply::Ok(RedeemReply(tx, caller.player_id, true, ""));
}

Reply Matches::RedeemAll(Transaction& tx, const Caller& caller) const {
    // Matches that can be settled now are settled first, so their prizes are part of this
    // collection.
    RefreshOngoing(tx, caller.player_id);
    int64_t credited = 0;
    for (const Row& r :
         tx.Query("SELECT mp.match_id FROM match_players mp JOIN matches m ON m.id = mp.match_id"
                  " WHERE mp.player_id = ? AND m.state = 'finished' AND mp.reward_collected = 0",
                  {caller.player_id})) {
        credited += Credit(tx, caller.player_id, r.Int("match_id"));
    }
    // Unlike Redeem, this fails when there was nothing to pay: entries without a prize were marked
    // collected by Finish and aren't among the rows read above.
    if (credited == 0) {
        return Reply::Fail(409, RedeemReply(tx, caller.player_id, false,
                                            "There are no match rewards to collect."));
    }
    return Reply::Ok(RedeemReply(tx, caller.player_id, true, ""));
}

}  // namespace Velmora::Server
