/*
 * Decides whether a saved score can be believed, and keeps each decision in the `score_checks`
 * table. `Add` files a save as pending, unchecked or under review, by the record's header, the
 * prizes and a random sample. A worker then takes a pending row with `ClaimNext` and hands the
 * verifier's result to `Complete`, which verifies the row, frees it for another try or passes it
 * to `Hold`. The score in `match_players` is rewritten in the same transaction as the decision, so
 * ranking and check agree. The static methods read or reset that state.
 */
#include "server/domain/score_checks.hpp"

#include <algorithm>
#include <random>

#include "server/domain/input_record.hpp"
#include "server/support/log.hpp"

namespace Velmora::Server {
namespace {

// Why a record cannot be the one of this entry, or "" when its head fits.
std::string HeaderFault(const ScoreChecks::SavedEntry& entry, std::string_view record) {
    // The first fault found is the one reported. A record with both a wrong game and a wrong seed
    // gives "other_game". An entry whose `record_game` is empty skips the game comparison but must
    // still match the seed.
    auto header = InputRecord::ReadHeader(record);
    if (!header) return "unreadable_record";
    if (!entry.record_game.empty() && header->game != entry.record_game) return "other_game";
    if (header->seed != entry.seed) return "other_seed";
    return "";
}

}  // namespace

// Draws one random number in [0, 1) per call, so two calls for the same entry can differ. With a
// share of 0.25, a draw of 0.2 is sampled and 0.3 is not. Shares at or beyond either end are
// settled without a draw.
bool ScoreChecks::Sampled() const {
    double share = context_.settings.verify_sample;
    if (share <= 0) return false;
    if (share >= 1) return true;
    // One generator per thread, seeded on that thread's first draw, so concurrent saves need no
    // lock.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator) < share;
}

// Without a record and without premium prizes no row is written at all. The other paths write one
// row, even for "unchecked", which is then returned as "" because there is nothing to tell the
// player.
std::string ScoreChecks::Add(Transaction& tx, const SavedEntry& entry,
                             const std::optional<std::string>& record) const {
    std::string state;
    std::string reason;
    if (!record) {
        // An old client: nothing to re-play. Prizes of money wait for a person instead.
        if (!entry.premium_prizes) return "";
        state = kUnderReview;
        reason = "no_record";
    } else if (reason = HeaderFault(entry, *record); !reason.empty()) {
        // `reason` is the outer variable, assigned in the condition above, so it is still set when
        // the row is inserted.
        state = kUnderReview;
    } else {
        // Reads as `(premium_prizes || Sampled()) ? kPending : kUnchecked`: premium entries are
        // pending whatever the share, and make no draw.
        state = entry.premium_prizes || Sampled() ? kPending : kUnchecked;
    }
    int64_t now = context_.Now();
    // `record_bytes` is the size before encoding: a record of 300 bytes is stored as 400 base64
    // characters but counted as 300. `checked_at` is filled at once for a held entry, since no
    // worker will pick it up.
    tx.Execute(
        "INSERT INTO score_checks (match_id, player_id, input_record, record_bytes, state,"
        " claimed_score, reason, created_at, checked_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {entry.match_id, entry.player_id,
         record ? Value(InputRecord::EncodeBase64(*record)) : Value(),
         static_cast<int64_t>(record ? record->size() : 0), state, entry.claimed_score,
         reason.empty() ? Value() : Value(reason), now,
         state == kUnderReview ? Value(now) : Value()});
    // The update changes only an existing `match_players` row, so the player's score has to be
    // written before `Add` runs, and not again after it.
    if (state == kUnderReview) {
        tx.Execute("UPDATE match_players SET score = 0 WHERE match_id = ? AND player_id = ?",
                   {entry.match_id, entry.player_id});
        Log::Warning("score held for review: match " + std::to_string(entry.match_id) + " player " +
                     std::to_string(entry.player_id) + " (" + reason + ")");
    }
    return state == kUnchecked ? "" : state;
}

// Select and update must share one transaction: on PostgreSQL the row lock lasts until it ends,
// and by then the claim is visible to others. A claim counts as stale when strictly older than
// `stale_before`: at 1000, one made at 999 is taken over and one made at 1000 is not.
std::optional<ScoreChecks::Job> ScoreChecks::ClaimNext(Transaction& tx, const std::string& worker,
                                                       int64_t stale_before) const {
    // Another instance's open claim is skipped, not waited for; on SQLite one process writes.
    std::string lock =
        tx.SqlDialect() == Transaction::Dialect::kPostgres ? " FOR UPDATE SKIP LOCKED" : "";
    auto row = tx.QueryOne(
        "SELECT match_id, player_id, claimed_score, attempts, input_record FROM score_checks"
        " WHERE state = 'pending' AND (claimed_at IS NULL OR claimed_at < ?)"
        " ORDER BY created_at LIMIT 1" +
            lock,
        {stale_before});
    if (!row) return std::nullopt;
    Job job;
    job.match_id = row->Int("match_id");
    job.player_id = row->Int("player_id");
    job.claimed_score = row->Int("claimed_score");
    // The attempt is counted when claimed, not when it fails, so a run that crashed without
    // reporting is counted too.
    job.attempts = row->Int("attempts") + 1;
    tx.Execute(
        "UPDATE score_checks SET claimed_by = ?, claimed_at = ?, attempts = ? WHERE match_id = ?"
        " AND player_id = ?",
        {worker, context_.Now(), job.attempts, job.match_id, job.player_id});
    auto match = tx.QueryOne(
        "SELECT m.seed, g.record_game, g.score_cap FROM matches m JOIN templates t ON"
        " t.id = m.template_id"
        " JOIN games g ON g.id = t.game_id WHERE m.id = ?",
        {job.match_id});
    // A record that does not decode becomes an empty one, and the job still goes out.
    job.record = InputRecord::DecodeBase64(row->Text("input_record")).value_or("");
    // The column is signed, the seed is not. The cast restores the upper half of the range: a
    // stored -1 is 18446744073709551615.
    job.seed = static_cast<uint64_t>(match->Int("seed"));
    job.game = match->Text("record_game");
    job.score_cap = match->Int("score_cap");
    return job;
}

// Game and seed are compared before the score, because a score from another match says nothing
// about this one. A true return means the outcome was applied, which includes a retry or a hold.
bool ScoreChecks::Complete(Transaction& tx, const Job& job, const std::string& worker,
                           const VerifierOutcome& outcome) const {
    auto held = tx.QueryOne(
        "SELECT claimed_by FROM score_checks WHERE match_id = ? AND player_id = ? AND"
        " state = 'pending'",
        {job.match_id, job.player_id});
    // A row no longer pending, released, or claimed by another worker is left untouched, so a late
    // answer cannot overwrite a newer one.
    if (!held || held->Text("claimed_by") != worker) return false;
    using Kind = VerifierOutcome::Kind;
    // With `kMaxAttempts` at 2, a failure on attempt 1 frees the row and a failure on attempt 2
    // falls through to `Hold`. The freed row keeps its `created_at`, and so its early place in the
    // queue.
    if (outcome.kind == Kind::kFailed && job.attempts < kMaxAttempts) {
        // Tried again, by whichever worker comes first.
        tx.Execute(
            "UPDATE score_checks SET claimed_by = NULL, claimed_at = NULL, reason = ? WHERE"
            " match_id = ? AND player_id = ?",
            {outcome.reason, job.match_id, job.player_id});
        return true;
    }
    if (outcome.kind == Kind::kFailed) {
        Hold(tx, job, outcome.reason, std::nullopt);
    } else if (outcome.kind == Kind::kRefused) {
        Hold(tx, job, "refused: " + outcome.reason, std::nullopt);
    } else if (!job.game.empty() && outcome.game != job.game) {
        Hold(tx, job, "other_game", std::nullopt);
    } else if (outcome.seed != job.seed) {
        Hold(tx, job, "other_seed", std::nullopt);
    } else if (outcome.score != job.claimed_score) {
        // Both scores are compared before the cap. Claimed 900, re-played 700 with a cap of 1000:
        // the entry is held and ranks on 700.
        Hold(tx, job, "score_mismatch", outcome.score);
    } else {
        // Clears the `reason` an earlier failed attempt may have left. `verified_score` keeps the
        // uncapped value: 1500 with a cap of 1000 is stored as 1500 and ranked as 1000.
        tx.Execute(
            "UPDATE score_checks SET state = 'verified', verified_score = ?, digest = ?,"
            " cpu_ms = ?, reason = NULL, checked_at = ? WHERE match_id = ? AND player_id = ?",
            {outcome.score, outcome.digest, outcome.cpu_ms, context_.Now(), job.match_id,
             job.player_id});
        // The match ranks on the score the server computed.
        tx.Execute("UPDATE match_players SET score = ? WHERE match_id = ? AND player_id = ?",
                   {std::clamp(outcome.score, -job.score_cap, job.score_cap), job.match_id,
                    job.player_id});
        return true;
    }
    // Reached only by held entries. `Hold` does not store the digest and the CPU time, so they are
    // added here when there was a re-play.
    if (outcome.kind == Kind::kReplayed) {
        tx.Execute(
            "UPDATE score_checks SET digest = ?, cpu_ms = ? WHERE match_id = ? AND"
            " player_id = ?",
            {outcome.digest, outcome.cpu_ms, job.match_id, job.player_id});
    }
    return true;
}

// Moving the state away from "pending" is what ends the claim and lets the match settle;
// `claimed_by` stays as it was.
void ScoreChecks::Hold(Transaction& tx, const Job& job, const std::string& reason,
                       std::optional<int64_t> verified_score) const {
    tx.Execute(
        "UPDATE score_checks SET state = 'under_review', verified_score = ?, reason = ?,"
        " checked_at = ? WHERE match_id = ? AND player_id = ?",
        {verified_score ? Value(*verified_score) : Value(), reason, context_.Now(), job.match_id,
         job.player_id});
    // Others rank on what was re-played; a claimed score nobody could confirm counts nothing.
    int64_t counted = std::clamp(verified_score.value_or(0), -job.score_cap, job.score_cap);
    tx.Execute("UPDATE match_players SET score = ? WHERE match_id = ? AND player_id = ?",
               {counted, job.match_id, job.player_id});
    Log::Warning("score held for review: match " + std::to_string(job.match_id) + " player " +
                 std::to_string(job.player_id) + " claimed " + std::to_string(job.claimed_score) +
                 " verified " + (verified_score ? std::to_string(*verified_score) : "-") + " (" +
                 reason + ")");
}

// Ignores the claim's age and owner, so it would also take work from a live worker: call it before
// any starts. The attempts already counted remain.
void ScoreChecks::ReleaseAllClaims(Transaction& tx) {
    tx.Execute(
        "UPDATE score_checks SET claimed_by = NULL, claimed_at = NULL WHERE state = 'pending'"
        " AND claimed_by IS NOT NULL");
}

// Claimed checks count as well, since they stay "pending" until `Complete` decides them.
bool ScoreChecks::HasPending(Transaction& tx, int64_t match_id) {
    return tx.QueryInt("SELECT COUNT(*) FROM score_checks WHERE match_id = ? AND state = 'pending'",
                       {match_id}) > 0;
}

// A missing row and an "unchecked" one look the same to the caller; "verified" is returned as it
// is.
std::string ScoreChecks::StateOf(Transaction& tx, int64_t match_id, int64_t player_id) {
    auto row = tx.QueryOne("SELECT state FROM score_checks WHERE match_id = ? AND player_id = ?",
                           {match_id, player_id});
    if (!row || row->Text("state") == kUnchecked) return "";
    return row->Text("state");
}

std::string ScoreChecks::MessageFor(const std::string& state) {
    if (state == kPending) {
        return "Your score is being checked: the prizes of this match wait until it is.";
    }
    if (state == kUnderReview) {
        return "Your score could not be confirmed from your match, so it is under review: this"
               " entry wins no prize until it has been checked.";
    }
    return "";
}

}  // namespace Velmora::Server
