/*
 * Follows a saved score from the save request through its check to the prize. A test joins a
 * match, builds an input record for that match's seed and saves it; the text inside the record
 * tells the fake verifier how to behave. The check's state then moves from pending to verified or
 * under_review in the score_checks table, where the tests poll it, while a clock step and a sweep
 * fill the empty seats. A cash match must wait for the check before it pays, and a held entry must
 * win nothing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "server/verify/verification_pool.hpp"
#include "tests/server/server_harness.hpp"

namespace Velmora::Server::Testing {
namespace {

constexpr int64_t kCashDuel = 11;   // Match 3, $1 entry, $2.50 for rank 1, 3 places
constexpr int64_t kCoinClash = 12;  // Match 3, coin prizes, 5 places
// The score Save claims unless told otherwise, and the one HonestRecord re-plays to. A check
// passes because the two agree, so change them together.
constexpr int64_t kClaimed = 21000;

std::string G(const GuestLogin& guest, const std::string& rest) {
    return "/guests/" + std::to_string(guest.id) + rest;
}

// What later steps need from a join: the id to save under, and the seed that a record must carry
// to be accepted for this match.
struct Joined {
    int64_t match_id = 0;
    uint64_t seed = 0;
};

// The cash duel costs 100 cents, so the balance is set to exactly that before joining. The entry
// uses it up, and whatever the tests find in hard_cents later was won.
Joined Join(ServerHarness& h, const GuestLogin& guest, int64_t template_id) {
    if (template_id == kCashDuel) {
        h.server().store().Write([&](Transaction& tx) {
            tx.Execute("UPDATE players SET hard_cents = 100 WHERE id = ?", {guest.id});
            return true;
        });
    }
    HttpReply join = h.AsGuest(guest, "POST", G(guest, "/matches/join"),
                               {{"game_id", 1}, {"template_id", template_id}});
    EXPECT_EQ(join.status, 200) << join.raw;
    return {join.body["match"].value("match_id", int64_t{0}),
            join.body["match"].value("match_seed", uint64_t{0})};
}

HttpReply Save(ServerHarness& h, const GuestLogin& guest, int64_t match_id, const Json& record,
               int64_t score = kClaimed) {
    Json body{{"match_id", match_id}, {"score", score}, {"match_duration", 180}};
    // A null record is left out of the body altogether, which is how the tests send a save without
    // one.
    if (!record.is_null()) body["input_record"] = record;
    return h.AsGuest(guest, "POST", G(guest, "/matches/save"), body);
}

// A record the test verifier re-plays to `body`'s outcome, for the match's own game and seed.
std::string RecordFor(const Joined& match, const std::string& body) {
    // The game name is fixed to the one Join asks for; tests that need another game or seed call
    // RecordBase64 themselves.
    return ServerHarness::RecordBase64("match3", match.seed, body);
}

std::string HonestRecord(const Joined& match) {
    return RecordFor(match, "score " + std::to_string(kClaimed));
}

std::string CheckState(ServerHarness& h, int64_t match_id) {
    // Gives an empty string when the match has no check, which the table of refused records relies
    // on.
    return h.QueryText("SELECT state FROM score_checks WHERE match_id = ?", {match_id});
}

// Waits, on the wall clock, for the workers to finish the match's check.
std::string AwaitCheck(ServerHarness& h, int64_t match_id, double seconds = 15) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Any state other than pending ends the wait. On a time-out the function returns pending, so
    // the caller's comparison fails and the test does not hang.
    while (CheckState(h, match_id) == "pending" && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return CheckState(h, match_id);
}

// House players take the other two places of the duel; the match may then settle.
void FillAndSweep(ServerHarness& h) {
    // The clock has to move before the sweep, which works from the time it finds.
    h.clock().Advance(21);
    h.server().SweepNow();
}

auto CashWithHousePlayers(double cpu_seconds = 2, double wall_seconds = 8) {
    // Captures by value because the returned function is called after these parameters are gone.
    // Tests that expect a time-out pass smaller limits to finish sooner.
    return [=](ServerOptions& options) {
        options.settings.house_players = HouseSeats::All;
        options.verifier.cpu_seconds = cpu_seconds;
        options.verifier.wall_seconds = wall_seconds;
        // 256 shifted left by 20 bits is 268435456 bytes, or 256 MiB.
        options.verifier.memory_bytes = uint64_t{256} << 20;
    };
}

// Before its check the entry is "being checked" and the match pays nothing, even with no
// verifier at all; a restart with one picks the job up, even one a dead run had claimed, and
// the prize is paid once.
TEST(ScoreCheck, APendingSaveWaitsAcrossARestartThenIsVerifiedAndPaidOnce) {
    // The common options are applied first and only the program is replaced, by a path that cannot
    // be started, so the check has to stay pending.
    ServerHarness h([](ServerOptions& options) {
        CashWithHousePlayers()(options);
        options.verifier.program = "/nonexistent/velmora-verify";
    });
    GuestLogin player = h.NewGuest();
    Joined match = Join(h, player, kCashDuel);
    HttpReply saved = Save(h, player, match.match_id, HonestRecord(match));
    ASSERT_EQ(saved.status, 200) << saved.raw;
    EXPECT_EQ(saved.body["verification"], "pending");
    EXPECT_EQ(saved.body["message"], "");
    FillAndSweep(h);

    HttpReply results = h.AsGuest(player, "GET", G(player, "/matches"));
    ASSERT_EQ(results.status, 200);
    EXPECT_EQ(results.body[0]["verification"], "pending");
    // All seats are taken by now, so it is the pending check alone that keeps the match from
    // finishing.
    EXPECT_EQ(results.body[0]["match_state"], "ongoing");
    HttpReply ranking =
        h.AsGuest(player, "GET", "/matches/" + std::to_string(match.match_id) + "/ranking");
    bool found = false;
    // The ranking also lists the other players, so the guest's own entry is found by id; an entry
    // without the field reads as an empty string and does not match.
    for (const Json& entry : ranking.body) {
        if (entry["id"] == player.id) found = entry.value("verification", "") == "pending";
    }
    EXPECT_TRUE(found) << ranking.raw;
    // Nothing can be redeemed yet. Together with the same call after the check, this shows that
    // the prize appears only once the score is verified.
    EXPECT_EQ(h.AsGuest(player, "PUT", G(player, "/rewards/matches/redeemall")).status, 409);

    // The first server died holding the job: its claim goes stale (PostgreSQL) or is released at
    // the start of the one process that writes the file (SQLite).
    h.server().store().Write([&](Transaction& tx) {
        tx.Execute(
            "UPDATE score_checks SET claimed_by = 'dead/0', claimed_at = ? WHERE"
            " match_id = ?",
            {h.clock().Now(), match.match_id});
        return true;
    });
    // The claim was dated with the current time, so the clock must move on before the restart for
    // the new workers to see it as old and not as held by a live worker.
    h.clock().Advance(600);
    // Only the program changes. The job itself, with its record, must come from the store, since
    // nothing is saved again after the restart.
    h.Restart([](ServerOptions& options) { options.verifier.program = VELMORA_FAKE_VERIFIER; });
    ASSERT_EQ(AwaitCheck(h, match.match_id), "verified");
    EXPECT_EQ(
        h.QueryInt("SELECT verified_score FROM score_checks WHERE match_id = ?", {match.match_id}),
        kClaimed);
    EXPECT_EQ(h.QueryText("SELECT state FROM matches WHERE id = ?", {match.match_id}), "finished");
    EXPECT_EQ(h.AsGuest(player, "GET", G(player, "/matches")).body[0]["verification"], "verified");
    // The second call must find nothing left, so a repeated request cannot collect the prize
    // twice.
    EXPECT_EQ(h.AsGuest(player, "PUT", G(player, "/rewards/matches/redeemall")).status, 200);
    EXPECT_EQ(h.AsGuest(player, "PUT", G(player, "/rewards/matches/redeemall")).status, 409);
    // The 100 cents went on the entry and one prize of 250 came in; a second payment would leave
    // 500.
    EXPECT_EQ(h.Cents(player.id, "hard_cents"), 250);
}

// Whatever goes wrong in the check, the entry is held with a reason an operator reads, it
// ranks last, and no money moves; the rest of the match settles.
TEST(ScoreCheck, AnEntryWhoseCheckFailsIsHeldUnderReviewAndWinsNothing) {
    // The body is the script for the verifier, and any one of the reasons is accepted. A verified
    // score of -1 stands for NULL in the table, as the query below maps it.
    struct Case {
        const char* body;
        std::vector<std::string> reasons;  // any of these
        int64_t verified_score;            // -1: none
    };
    // In the first case the verifier works but finds 99999 against the claimed 21000, so its score
    // is kept beside the reason. The others yield no score. Using up memory can end in an abort
    // (signal 6), a segmentation fault (signal 11) or the CPU limit, and a busy loop can meet
    // either time limit first, so those cases allow several reasons.
    const Case cases[] = {
        {"score 99999", {"score_mismatch"}, 99999},
        {"refuse bad_input", {"refused: bad_input"}, -1},
        {"refuse budget", {"refused: budget"}, -1},
        {"crash", {"crashed (signal 6)"}, -1},
        {"eat", {"crashed (signal 6)", "crashed (signal 11)", "cpu_limit"}, -1},
        {"spin", {"cpu_limit", "timeout"}, -1},
        {"garbage", {"bad_output"}, -1},
    };
    // One server runs all the cases, with 1 CPU second and 4 wall seconds a run. Each case has its
    // own guest, so the first entry in that guest's match list is the match of the case.
    ServerHarness h(CashWithHousePlayers(1, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        GuestLogin player = h.NewGuest();
        Joined match = Join(h, player, kCashDuel);
        ASSERT_EQ(Save(h, player, match.match_id, RecordFor(match, c.body)).status, 200);
        FillAndSweep(h);
        ASSERT_EQ(AwaitCheck(h, match.match_id), "under_review");
        std::string reason =
            h.QueryText("SELECT reason FROM score_checks WHERE match_id = ?", {match.match_id});
        EXPECT_NE(std::find(c.reasons.begin(), c.reasons.end(), reason), c.reasons.end()) << reason;
        EXPECT_EQ(h.QueryInt("SELECT COALESCE(verified_score, -1) FROM score_checks WHERE"
                             " match_id = ?",
                             {match.match_id}),
                  c.verified_score);
        // The claim stays on record next to the result, so an operator can compare the two.
        EXPECT_EQ(h.QueryInt("SELECT claimed_score FROM score_checks WHERE match_id = ?",
                             {match.match_id}),
                  kClaimed);
        EXPECT_EQ(h.QueryText("SELECT state FROM matches WHERE id = ?", {match.match_id}),
                  "finished");
        // Rank 3 of 3 is last place: the claimed 21000 must not lift the entry above the house
        // players.
        EXPECT_EQ(h.QueryInt("SELECT rank FROM match_players WHERE match_id = ? AND"
                             " player_id = ?",
                             {match.match_id, player.id}),
                  3);
        HttpReply results = h.AsGuest(player, "GET", G(player, "/matches"));
        EXPECT_EQ(results.body[0]["verification"], "under_review");
        EXPECT_NE(results.body[0]["verification_message"].get<std::string>().find("under review"),
                  std::string::npos);
        EXPECT_EQ(h.AsGuest(player, "PUT", G(player, "/rewards/matches/redeemall")).status, 409);
        EXPECT_EQ(h.Cents(player.id, "hard_cents"), 0);
        // One query covers both counters, the money won and the number of wins; the sum is 0 when
        // neither has been credited.
        EXPECT_EQ(
            h.QueryInt("SELECT hard_won_cents + total_wins FROM players WHERE id = ?", {player.id}),
            0);
    }
}

// A verifier that never answers is killed at the wall time-out, tried once more, then the
// entry is held: a stuck run neither pays nor blocks the match for ever.
TEST(ScoreCheck, AHangingVerifierIsKilledAtTheTimeOutTriedAgainThenHeld) {
    // Here the wall limit is 1 second, so both runs end well within the 15 seconds that AwaitCheck
    // allows.
    ServerHarness h(CashWithHousePlayers(1, 1));
    GuestLogin player = h.NewGuest();
    Joined match = Join(h, player, kCashDuel);
    auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(Save(h, player, match.match_id, RecordFor(match, "hang")).status, 200);
    FillAndSweep(h);
    ASSERT_EQ(AwaitCheck(h, match.match_id), "under_review");
    // Two runs of 1 second each take at least 2 seconds from the save. A shorter time would mean
    // that the second try was skipped or that a run was cut off early.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(h.QueryText("SELECT reason FROM score_checks WHERE match_id = ?", {match.match_id}),
              "timeout");
    EXPECT_EQ(h.QueryInt("SELECT attempts FROM score_checks WHERE match_id = ?", {match.match_id}),
              ScoreChecks::kMaxAttempts);
    EXPECT_EQ(h.Cents(player.id, "hard_cents"), 0);
}

// Refused or held at the save, before any verifier runs.
TEST(ScoreCheck, TheSaveRefusesOrHoldsARecordItCanTellIsWrong) {
    // The record is a function of the seed because the seed is known only after the join, when the
    // case is already built. An empty state means that no check may exist.
    struct Case {
        const char* name;
        int64_t template_id;
        std::function<Json(uint64_t seed)> record;
        int status;
        std::string state;  // of the check; "" none
        std::string reason;
    };
    const std::string body = "score " + std::to_string(kClaimed);
    // A record that is too large or not base64 is refused, and the save with it. One that decodes
    // but belongs to another seed or game, or has a broken head, is saved and held. A missing
    // record is held only where money is at stake; in a coin match it leads to no check.
    const Case cases[] = {
        {"a record over 64 KiB", kCashDuel,
         [&](uint64_t seed) {
             // The 65536 spaces alone fill 64 KiB, so with its head and score the record is over
             // the limit.
             return ServerHarness::RecordBase64("match3", seed, body + std::string(65536, ' '));
         },
         413, "", ""},
        {"a record that is not base64", kCashDuel, [](uint64_t) { return Json("VREC!!!!"); }, 400,
         "", ""},
        {"a record of wrong type", kCashDuel, [](uint64_t) { return Json(42); }, 400, "", ""},
        {"a record of another seed", kCashDuel,
         [&](uint64_t seed) { return ServerHarness::RecordBase64("match3", seed + 1, body); }, 200,
         "under_review", "other_seed"},
        {"a record of another game", kCashDuel,
         [&](uint64_t seed) { return ServerHarness::RecordBase64("runner", seed, body); }, 200,
         "under_review", "other_game"},
        {"a record cut in its head", kCashDuel,
         [&](uint64_t seed) {
             // Eight base64 characters decode to six bytes: still valid base64, so the record is
             // not refused as such, but too short to hold its head.
             return ServerHarness::RecordBase64("match3", seed, "").substr(0, 8);
         },
         200, "under_review", "unreadable_record"},
        {"no record in a money match", kCashDuel, [](uint64_t) { return Json(); }, 200,
         "under_review", "no_record"},
        {"no record in a coin match", kCoinClash, [](uint64_t) { return Json(); }, 200, "", ""},
        {"another seed in a coin match", kCoinClash,
         [&](uint64_t seed) { return ServerHarness::RecordBase64("match3", seed + 1, body); }, 200,
         "under_review", "other_seed"},
    };
    ServerHarness h(CashWithHousePlayers());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuestLogin player = h.NewGuest();
        Joined match = Join(h, player, c.template_id);
        HttpReply saved = Save(h, player, match.match_id, c.record(match.seed));
        EXPECT_EQ(saved.status, c.status) << saved.raw;
        // A refused save must leave saved_at NULL; a held one counts as saved, though its score
        // does not count.
        EXPECT_EQ(h.QueryInt("SELECT saved_at IS NOT NULL FROM match_players WHERE match_id = ?"
                             " AND player_id = ?",
                             {match.match_id, player.id}),
                  c.status == 200 ? 1 : 0);
        EXPECT_EQ(CheckState(h, match.match_id), c.state);
        EXPECT_EQ(
            h.QueryText("SELECT reason FROM score_checks WHERE match_id = ?", {match.match_id}),
            c.reason);
        if (c.state == "under_review") {
            EXPECT_EQ(saved.body["verification"], "under_review");
            EXPECT_NE(saved.body["message"].get<std::string>().find("under review"),
                      std::string::npos);
            // It no longer counts its claimed score in the ranking.
            EXPECT_EQ(h.QueryInt("SELECT score FROM match_players WHERE match_id = ? AND"
                                 " player_id = ?",
                                 {match.match_id, player.id}),
                      0);
        }
        FillAndSweep(h);
        // Only a held cash entry is tested here: its match has been swept, yet there must be no
        // prize to redeem and no money in the balance.
        if (c.template_id == kCashDuel && c.status == 200) {
            EXPECT_EQ(h.AsGuest(player, "PUT", G(player, "/rewards/matches/redeemall")).status,
                      409);
            EXPECT_EQ(h.Cents(player.id, "hard_cents"), 0);
        }
    }
}

// Saves without money prizes: a sample is re-played, the rest are kept unchecked.
TEST(ScoreCheck, CoinMatchesAreCheckedByTheSampleShare) {
    // The shares 0 and 1 make the choice certain; anything between would leave the result to
    // chance. Each share needs its own server, as the setting is given at the start.
    for (double share : {0.0, 1.0}) {
        SCOPED_TRACE(share);
        ServerHarness h([&](ServerOptions& options) { options.settings.verify_sample = share; });
        GuestLogin player = h.NewGuest();
        Joined match = Join(h, player, kCoinClash);
        HttpReply saved = Save(h, player, match.match_id, HonestRecord(match));
        ASSERT_EQ(saved.status, 200) << saved.raw;
        EXPECT_EQ(saved.body.contains("verification"), share > 0);
        // An entry outside the sample is never pending, so the wait returns at once with
        // unchecked. Its record is stored all the same, as the size check below shows.
        EXPECT_EQ(AwaitCheck(h, match.match_id), share > 0 ? "verified" : "unchecked");
        EXPECT_GT(h.QueryInt("SELECT record_bytes FROM score_checks WHERE match_id = ?",
                             {match.match_id}),
                  0);
    }
}

// Two instances on one PostgreSQL database, two workers each: every save is verified once.
TEST(ScoreCheck, TwoInstancesNeverVerifyTheSameSaveTwice) {
    // The process id in the name keeps test processes running side by side from writing to the
    // same log.
    std::filesystem::path log = std::filesystem::temp_directory_path() /
                                ("velmora-fake-verifier-" + std::to_string(::getpid()) + ".log");
    // The count below takes every line in the file, so lines left by an earlier run must go first.
    std::filesystem::remove(log);
    // Set before the servers start, so that every verifier they launch inherits it.
    setenv("VELMORA_FAKE_VERIFIER_LOG", log.c_str(), 1);
    ServerHarness h(CashWithHousePlayers());
    if (h.database_address().rfind("postgresql://", 0) != 0) {
        // GTEST_SKIP returns from the test, so the variable must be cleared first or later tests
        // in this process would log as well.
        unsetenv("VELMORA_FAKE_VERIFIER_LOG");
        GTEST_SKIP() << "one process writes a SQLite store";
    }
    h.AddInstance();
    constexpr int kSaves = 16;
    std::vector<int64_t> matches;
    for (int i = 0; i < kSaves; ++i) {
        GuestLogin player = h.NewGuest();
        Joined match = Join(h, player, kCashDuel);
        ASSERT_EQ(Save(h, player, match.match_id, HonestRecord(match)).status, 200);
        matches.push_back(match.match_id);
    }
    // All checks must be over before the variable is cleared and the log is read; a run still to
    // come would be missing from the count.
    for (int64_t match_id : matches) EXPECT_EQ(AwaitCheck(h, match_id), "verified");
    unsetenv("VELMORA_FAKE_VERIFIER_LOG");
    std::ifstream in(log);
    int runs = 0;
    for (std::string line; std::getline(in, line);) ++runs;
    // One line stands for one run, so 16 saves need 16 lines. If both instances took the same job
    // there would be more, even though every state still read verified.
    EXPECT_EQ(runs, kSaves);
    std::filesystem::remove(log);
}

}  // namespace
}  // namespace Velmora::Server::Testing
