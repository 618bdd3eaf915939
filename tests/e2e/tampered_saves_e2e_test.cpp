/*
 * Checks how the server treats altered input records. A bot client plays a match and its stored
 * record is read from the database; guests driven by plain HTTP then send changed copies of it,
 * and the test polls the score checks for the verdicts. The order matters: the record must be
 * verified before it is copied, the guests must join while the bot's match still has places, and
 * the bot's run is awaited last.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "client/match/replay/input_record.hpp"
#include "client/match/replay/match_recorder.hpp"
#include "tests/e2e/e2e_processes.hpp"

namespace Velmora::Testing {
namespace {

constexpr int kCoinClash = 12;  // match-3, 20 coins, 5 places, 60 coins for rank 1

class Guest {
  public:
    Guest(const std::string& url, const std::string& device) : client_(url), device_(device) {
        nlohmann::json made = Post("/guests", {});
        id_ = made.value("id", 0LL);
        token_ = made.value("guest_token", "");
    }
    long long id() const { return id_; }
    nlohmann::json Post(const std::string& path, nlohmann::json body, int* status = nullptr) {
        // An empty body arrives here as null; the first [] turns it into an object.
        body["device_uid"] = device_;
        body["ip_address"] = "127.0.0.1";
        httplib::Headers headers;
        // The constructor's own request goes out without a token, since that is the call that
        // fetches it.
        if (!token_.empty()) headers.emplace("guest_token", token_);
        auto reply = client_.Post(path, headers, body.dump(), "application/json");
        if (status) *status = reply ? reply->status : 0;
        // Exceptions are off for parsing: a reply that is not JSON gives a discarded value, and no
        // reply gives null. Reading either with value() throws, so the test fails there.
        return reply ? nlohmann::json::parse(reply->body, nullptr, false) : nlohmann::json();
    }
    nlohmann::json Save(long long matchId, long long score, const std::string& record) {
        return Post("/guests/" + std::to_string(id_) + "/matches/save", {{"match_id", matchId},
                                                                         {"score", score},
                                                                         {"match_duration", 180},
                                                                         {"input_record", record}});
    }
    long long Join() {
        nlohmann::json joined = Post("/guests/" + std::to_string(id_) + "/matches/join",
                                     {{"game_id", 1}, {"template_id", kCoinClash}});
        return joined["match"].value("match_id", 0LL);
    }

  private:
    httplib::Client client_;
    std::string device_;
    long long id_ = 0;
    std::string token_;
};

// Goes through the game's encoder, so the bytes are well formed and only the changed field is
// wrong.
std::string Reencoded(const Replay::InputRecord& record) {
    return Replay::ToBase64(Replay::Encode(record));
}

// Polls the server's database until `sql` gives `wanted` (false after `seconds`).
bool AwaitText(const ServerProcess& server, const std::string& sql, const std::string& wanted,
               double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (QueryText(server.Database(), sql) == wanted) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The bot plays a coin clash honestly; four players then join the same match (its seed) and
// five in all send tampered copies of the bot's record. The bot's entry is re-played to its
// own score and wins; every tampered one is held under review and wins nothing.
TEST(TamperedSaves, AreHeldUnderReviewAndOnlyTheHonestEntryIsPaid) {
    auto folder = FreshFolder("tampered-saves");
    // The long house wait leaves the free places to the guests below. All of them come from one
    // address, hence the raised limit on guests per address.
    ServerProcess server(folder / "server", {"--house-wait", "600", "--verify-sample", "1",
                                             "--guests-per-address", "100"});
    ASSERT_TRUE(server.Started());
    ClientProcess bot(folder / "client",
                      {"--autoplay", "match3", "--matches", "2", "--tournament",
                       "TOURNAMENT_COIN_CLASH", "--pref", "coinExchangeCompleted=1", "--pref",
                       "starterBrawlCompleted=1", "--timeout", "150", "--server", server.Url(),
                       "--geocoder", server.Url() + "/reverse", "--location", "48.85,2.35"});
    // Tail shared by the queries below. It names no player, which works only while the bot has the
    // sole entry for this template; botEntry adds the player id and must be built before any guest
    // saves.
    const std::string honest =
        " FROM score_checks c JOIN matches m ON m.id = c.match_id WHERE m.template_id = 12";
    ASSERT_TRUE(AwaitText(server, "SELECT c.state" + honest, "verified", 120)) << bot.Log();
    const long long matchId = QueryInt(server.Database(), "SELECT c.match_id" + honest);
    const long long claimed = QueryInt(server.Database(), "SELECT c.claimed_score" + honest);
    const std::string record = QueryText(server.Database(), "SELECT c.input_record" + honest);
    const std::string botEntry =
        honest + " AND c.player_id = " +
        std::to_string(QueryInt(server.Database(), "SELECT c.player_id" + honest));
    auto bytes = Replay::FromBase64(record);
    ASSERT_TRUE(bytes);
    Replay::DecodeResult decoded = Replay::Decode(*bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.message;

    Replay::InputRecord otherSeed = decoded.record;
    otherSeed.seed += 1;
    Replay::InputRecord otherGame = decoded.record;
    otherGame.game = "solitaire";
    Replay::InputRecord twoTaps = decoded.record;
    // A press and its release in one frame: the input system never hands a game that.
    ASSERT_GT(twoTaps.frames.size(), 10u);
    // Alters the first frame where the pointer is idle, and only that one, so the rest of the play
    // stays as recorded.
    for (Replay::RecordedFrame& frame : twoTaps.frames) {
        if (!frame.pointer.down && !frame.pointer.pressed) {
            frame.pointer.pressed = frame.pointer.released = frame.pointer.tap = true;
            break;
        }
    }
    // The bytes are cut before the Base64 step, so the text still decodes and it is the record
    // inside that ends early: 1001 bytes become 500.
    std::string cut = Replay::ToBase64(
        std::vector<std::uint8_t>(bytes->begin(), bytes->begin() + bytes->size() / 2));
    struct Tampered {
        const char* name;
        long long score;
        std::string record;
        bool sameMatch;  // else a match of its own, dealt another seed
        const char* reason;
    };
    // The claimed score is the bot's true one in every row but the first, so in those rows the
    // refusal can come only from the record.
    const Tampered cases[] = {
        {"a raised score", claimed + 5000, record, true, "score_mismatch"},
        {"a record cut short", claimed, cut, true, "refused: truncated"},
        {"a record of another game", claimed, Reencoded(otherGame), true, "other_game"},
        {"two taps in one frame", claimed, Reencoded(twoTaps), true, "refused: bad_input"},
        {"another match's record", claimed, record, false, "other_seed"},
        {"a record claiming another seed", claimed, Reencoded(otherSeed), true, "other_seed"},
    };
    std::vector<long long> cheats;
    int device = 0;
    for (const Tampered& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate device per case, since the server may give a known device its guest again.
        Guest guest(server.Url(), "cheat-" + std::to_string(++device));
        ASSERT_GT(guest.id(), 0);
        long long joined = guest.Join();
        // The honest match has four free places: the first four cheats share its seed.
        if (c.sameMatch && cheats.size() < 4) {
            ASSERT_EQ(joined, matchId);
        } else {
            // Rows after the fourth come here whatever their flag says: the bot and four guests
            // fill the match's five places, so the server opens another. The order of the table
            // therefore counts.
            ASSERT_NE(joined, matchId);
        }
        nlohmann::json saved = guest.Save(joined, c.score, c.record);
        // The save is accepted even when tampered: checking happens afterwards, so the verdict is
        // polled for below.
        EXPECT_EQ(saved.value("state", false), true) << saved.dump();
        cheats.push_back(guest.id());
    }

    ClientRun run = bot.Finish(150);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // cheats[i] belongs to cases[i]: a failed assert leaves the test before the guest is added, so
    // the two never get out of step.
    for (size_t i = 0; i < cheats.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string entry =
            " FROM score_checks WHERE player_id = " + std::to_string(cheats[i]);
        ASSERT_TRUE(AwaitText(server, "SELECT state" + entry, "under_review", 30));
        EXPECT_EQ(QueryText(server.Database(), "SELECT reason" + entry), cases[i].reason);
        EXPECT_EQ(QueryInt(server.Database(),
                           "SELECT prize_soft_cents + prize_hard_cents FROM match_players"
                           " WHERE player_id = " +
                               std::to_string(cheats[i])),
                  0);
        EXPECT_EQ(QueryInt(server.Database(),
                           "SELECT soft_won_cents + total_wins FROM players"
                           " WHERE id = " +
                               std::to_string(cheats[i])),
                  0);
    }
    // The bot: verified at the score it reported, ranked first and paid the 60 coins.
    ASSERT_TRUE(run.ready.is_object()) << run.out;
    EXPECT_EQ(run.ready["match_id"].get<long long>(), matchId);
    EXPECT_EQ(run.ready["score"].get<long long>(), claimed);
    EXPECT_EQ(QueryText(server.Database(), "SELECT c.state" + botEntry), "verified");
    EXPECT_EQ(QueryInt(server.Database(), "SELECT c.verified_score" + botEntry), claimed);
    // Rank and prize come back as one number: 1 * 100000 plus 60 coins in hundredths, 6000, makes
    // 106000.
    EXPECT_EQ(QueryInt(server.Database(),
                       "SELECT rank * 100000 + prize_soft_cents FROM match_players WHERE"
                       " match_id = " +
                           std::to_string(matchId) + " AND reward_collected = 1 AND rank = 1"),
              100000 + 6000);
    // The match closes although its four other entries are still under review.
    EXPECT_EQ(QueryText(server.Database(),
                        "SELECT state FROM matches WHERE id = " + std::to_string(matchId)),
              "finished");
}

}  // namespace
}  // namespace Velmora::Testing
