#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_processes.hpp"

namespace Velmora::Testing {
namespace {

// What a new guest starts with on the server, in hundredths.
constexpr long long kNewGuestCoinsCents = 10000;

// One integer from a query with bound integer parameters (-1 on error or no row).
long long QueryBound(const std::filesystem::path& database, const std::string& sql,
                     const std::vector<long long>& parameters) {
    sqlite3* db = nullptr;
    long long value = -1;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            for (std::size_t i = 0; i < parameters.size(); ++i)
                sqlite3_bind_int64(statement, static_cast<int>(i + 1), parameters[i]);
            if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

long long Cents(const nlohmann::json& amount) {
    return std::llround(amount.get<double>() * 100.0);
}

// The human player's entry of a match, one column.
long long Entry(const ServerProcess& server, const char* column, long long matchId) {
    return QueryBound(
        server.Database(),
        std::string("SELECT ") + column + " FROM match_players WHERE match_id = ? AND is_house = 0",
        {matchId});
}

class TournamentRoad : public testing::Test {
  protected:
    void SetUp() override {
        folder = FreshFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        server = std::make_unique<ServerProcess>(folder / "server", ServerOptions());
        ASSERT_TRUE(server->Started());
        // House players score low here, so the bot's prize does not hang on how well it plays
        // the seed it is dealt.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(server->Database().c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        EXPECT_EQ(sqlite3_exec(db, "UPDATE games SET house_score_min = 0, house_score_max = 10",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }

    virtual std::vector<std::string> ServerOptions() const { return {"--house-wait", "1"}; }

    // A new player's run of match-3 against this server.
    std::vector<std::string> Arguments(const std::string& matches, const std::string& timeout) {
        return {"--autoplay", "match3",    "--matches",   matches,      "--timeout",
                timeout,      "--server",  server->Url(), "--geocoder", server->Url() + "/reverse",
                "--location", "48.85,2.35"};
    }

    // These runs pick their own tournament after the first match: they start past the
    // tutorials that frame the coin-exchange and starter-brawl cards. The app and reward
    // tutorials still play, as for any new player.
    ClientRun Play(std::vector<std::string> extra, const std::string& timeout = "120",
                   const std::string& matches = "2") {
        std::vector<std::string> arguments = Arguments(matches, timeout);
        for (const char* key : {"coinExchangeCompleted", "starterBrawlCompleted"}) {
            arguments.push_back("--pref");
            arguments.push_back(std::string(key) + "=1");
        }
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return RunClient(folder / "client", arguments, std::stoi(timeout) + 30);
    }

    std::filesystem::path folder;
    std::unique_ptr<ServerProcess> server;
};

// A new player plays the free first match, then pays a coin tournament from its balance, and
// collects both prizes from the results screen: the fee is taken once, each prize credited
// once, and the client ends on the server's balance.
TEST_F(TournamentRoad, FreeFirstMatchThenACoinTournamentWithBothPrizesCollected) {
    ClientRun run = Play({});
    server->Stop();
    ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    for (const auto& line : lines) {
        ASSERT_TRUE(line.is_object()) << run.out;
        for (const char* key : {"match_id", "score", "template", "fee", "rank", "prize", "balance"})
            ASSERT_TRUE(line.contains(key)) << key << " in " << line.dump();
    }
    const nlohmann::json& first = lines[0];
    const nlohmann::json& paid = lines[1];
    EXPECT_EQ(first["template"], "TOURNAMENT_PRACTICE");
    EXPECT_EQ(Cents(first["fee"]["soft"]), 0);
    EXPECT_EQ(first["rank"], 1) << "alone in the practice match";
    EXPECT_EQ(paid["template"], "TOURNAMENT_COIN_CLASH");
    EXPECT_EQ(Cents(paid["fee"]["soft"]), 2000);
    EXPECT_EQ(paid["fee"]["advert"], false);
    ASSERT_TRUE(paid["rank"].is_number()) << "the coin match ended with the house players";

    long long feesCents = 0;
    long long prizesCents = 0;
    for (const auto& line : lines) {
        const long long match = line["match_id"].get<long long>();
        EXPECT_EQ(QueryBound(server->Database(),
                             "SELECT COUNT(*) FROM match_players WHERE "
                             "match_id = ? AND is_house = 0",
                             {match}),
                  1);
        EXPECT_EQ(
            QueryBound(server->Database(),
                       "SELECT COUNT(*) FROM matches WHERE id = ? AND state = 'finished'", {match}),
            1)
            << "match " << match;
        EXPECT_EQ(Entry(*server, "score", match), line["score"].get<long long>());
        EXPECT_EQ(Entry(*server, "rank", match), line["rank"].get<long long>());
        EXPECT_EQ(Entry(*server, "prize_soft_cents", match), Cents(line["prize"]["soft"]));
        EXPECT_EQ(Entry(*server, "fee_soft_cents", match), Cents(line["fee"]["soft"]));
        EXPECT_EQ(Entry(*server, "reward_collected", match), 1) << "collected from the results";
        EXPECT_EQ(Entry(*server, "was_rewarded_entry", match), 0);
        feesCents += Entry(*server, "fee_soft_cents", match);
        prizesCents += Entry(*server, "prize_soft_cents", match);
    }
    EXPECT_GT(Entry(*server, "prize_soft_cents", paid["match_id"].get<long long>()), 0)
        << "the bot wins a prize against the house players";

    const long long player = QueryBound(server->Database(),
                                        "SELECT player_id FROM match_players WHERE match_id = ? "
                                        "AND is_house = 0",
                                        {first["match_id"].get<long long>()});
    const long long serverCoins =
        QueryBound(server->Database(), "SELECT soft_cents FROM players WHERE id = ?", {player});
    EXPECT_EQ(serverCoins, kNewGuestCoinsCents - feesCents + prizesCents)
        << "the fee taken once and each prize credited once";
    EXPECT_EQ(Cents(paid["balance"]["soft"]), serverCoins) << "the client shows the server's coins";
    EXPECT_EQ(QueryBound(server->Database(),
                         "SELECT COUNT(*) FROM match_players WHERE player_id = ?", {player}),
              2);
}

// A new player walks the menu's onboarding by taps alone: the app tutorial picks match-3 and
// its free first match; the reward tutorial collects that prize from the results list; the
// coin-exchange tutorial frames its card, whose 50-coin match is redeemed right after it; back
// on match-3's tournaments, the starter brawl is framed and played too. Each fee is taken once,
// each prize credited once, and every onboarding key is stored.
// The coin-exchange tournament pays a premium prize: house players fill it here, at once, so
// that it is over when its leaderboard shows, as with quick real opponents.
class OnboardingRoad : public TournamentRoad {
  protected:
    std::vector<std::string> ServerOptions() const override {
        return {"--house-wait", "0", "--house-players", "all"};
    }
};

TEST_F(OnboardingRoad, ANewPlayerIsLedThroughItWithEachPrizeOnce) {
    ClientRun run = RunClient(folder / "client", Arguments("3", "180"), 210);
    server->Stop();
    ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    // Each line comes as its match settles: by template, in the order they were played.
    std::map<std::string, nlohmann::json> played;
    for (const auto& line : lines) {
        ASSERT_TRUE(line.is_object()) << run.out;
        played[line["template"].get<std::string>()] = line;
    }
    const char* road[] = {"TOURNAMENT_PRACTICE", "GAMES_TUTO_COINEXCHANGE",
                          "GAMES_TUTO_STARTERBRAWL"};
    for (const char* name : road) ASSERT_TRUE(played.count(name)) << name << " in " << run.out;
    EXPECT_EQ(Cents(played[road[0]]["fee"]["soft"]), 0);
    EXPECT_EQ(Cents(played[road[1]]["fee"]["soft"]), 5000);
    EXPECT_EQ(Cents(played[road[2]]["fee"]["soft"]), 0);
    EXPECT_EQ(Cents(played[road[2]]["fee"]["hard"]), 0);

    EXPECT_EQ(QueryBound(server->Database(), "SELECT COUNT(*) FROM players WHERE is_house = 0", {}),
              1);
    long long feesCents = 0;
    long long prizesCents = 0;
    long long premiumCents = 0;
    for (const char* name : road) {
        const long long match = played[name]["match_id"].get<long long>();
        EXPECT_EQ(Entry(*server, "reward_collected", match), 1) << name;
        EXPECT_EQ(Entry(*server, "fee_soft_cents", match), Cents(played[name]["fee"]["soft"]));
        EXPECT_EQ(Entry(*server, "score", match), played[name]["score"].get<long long>());
        feesCents += Entry(*server, "fee_soft_cents", match);
        prizesCents += Entry(*server, "prize_soft_cents", match);
        premiumCents += Entry(*server, "prize_hard_cents", match);
    }
    EXPECT_GT(premiumCents, 0) << "the coin exchange pays a premium prize";
    EXPECT_EQ(QueryBound(server->Database(), "SELECT template_id FROM matches WHERE id = ?",
                         {played[road[2]]["match_id"].get<long long>()}),
              46);
    // The collects were the player's own: the reward tutorial's from the list for the first
    // match, the leaderboard's right after each later one. The coin exchange pays money, so
    // its score is still being checked when its leaderboard opens: the bot may collect that
    // one at the end, and nothing else.
    const std::string exchange = std::to_string(played[road[1]]["match_id"].get<long long>());
    EXPECT_EQ(Count(run.log, "Auto-play: collecting match"),
              Count(run.log, "Auto-play: collecting match " + exchange))
        << run.log;
    EXPECT_LE(Count(run.log, "Auto-play: collecting match"), 1) << run.log;
    // The bot picked match-3 on the game list for the first match and after the reward
    // tutorial; after the coin-exchange match the menu reopened match-3's tournaments itself.
    EXPECT_EQ(Count(run.log, "Auto-play: tapped Match 3"), 2) << run.log;
    const long long serverCoins =
        QueryBound(server->Database(), "SELECT soft_cents FROM players WHERE is_house = 0", {});
    EXPECT_EQ(serverCoins, kNewGuestCoinsCents - feesCents + prizesCents);
    EXPECT_EQ(Cents(lines.back()["balance"]["soft"]), serverCoins);
    const long long serverPremium =
        QueryBound(server->Database(), "SELECT hard_cents FROM players WHERE is_house = 0", {});
    EXPECT_EQ(serverPremium, premiumCents) << "the premium prize credited once";
    EXPECT_EQ(Cents(lines.back()["balance"]["hard"]), serverPremium);

    const nlohmann::json prefs = ReadJsonFile(folder / "client" / "preferences.json");
    for (const char* key : {"appTutorialCompleted", "rewardTutorialCompleted",
                            "coinExchangeCompleted", "starterBrawlCompleted"}) {
        EXPECT_EQ(prefs["values"].value(key, nlohmann::json())["int"], 1)
            << key << " in " << prefs.dump();
    }
}

// Each game's first match starts with that game's tutorial, played to its end by taps and the
// game's own gestures (or left through its skip button), then the scored match: the onboarding
// on match-3, then one tournament of each other game on the same data folder. Every tutorial key
// ends stored, each match is saved once with its line's score and duration, and the balance adds
// up. A skipping player gets the same road, and "skipped" lines.
TEST_F(OnboardingRoad, EachGamesFirstMatchIsPrecededByItsTutorialPlayedOrSkipped) {
    for (const std::string mode : {"play", "skip"}) {
        SCOPED_TRACE(mode);
        const std::filesystem::path client = folder / ("client-" + mode);
        std::vector<nlohmann::json> lines;
        auto play = [&](const std::string& game, const std::string& matches) {
            std::vector<std::string> arguments = Arguments(matches, "180");
            arguments[1] = game;
            arguments.insert(arguments.end(), {"--tutorials", mode});
            ClientRun run = RunClient(client, arguments, 210);
            ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
            for (const auto& line : JsonLines(run.out)) {
                ASSERT_TRUE(line.is_object()) << run.out;
                lines.push_back(line);
            }
        };
        play("match3", "3");
        for (const char* game : {"solitaire", "bubble", "runner"}) play(game, "1");
        ASSERT_EQ(lines.size(), 6u);
        const std::string shown = mode == "play" ? "played" : "skipped";
        std::map<std::string, int> firsts;
        for (const auto& line : lines) {
            const std::string game = line["game"].get<std::string>();
            // Only a game's first match carries its tutorial.
            const bool first = ++firsts[game] == 1;
            EXPECT_EQ(line["tutorial"], first ? nlohmann::json(shown) : nlohmann::json())
                << line.dump();
            const long long match = line["match_id"].get<long long>();
            EXPECT_EQ(Entry(*server, "score", match), line["score"].get<long long>()) << game;
            EXPECT_GT(line["score"].get<long long>(), 0) << game;
            const double duration = line["duration"].get<double>();
            EXPECT_GT(duration, 5.0) << game << ": the saved match is the real one";
            EXPECT_EQ(QueryBound(server->Database(),
                                 "SELECT COUNT(*) FROM match_players WHERE match_id = ? AND "
                                 "is_house = 0 AND saved_at IS NOT NULL",
                                 {match}),
                      1)
                << game;
        }
        const nlohmann::json prefs = ReadJsonFile(client / "preferences.json");
        for (const char* key :
             {"appTutorialCompleted", "rewardTutorialCompleted", "coinExchangeCompleted",
              "starterBrawlCompleted", "match3TutorialCompleted", "solitaireTutorialCompleted",
              "bubbleTutorialCompleted", "runnerTutorialCompleted"}) {
            EXPECT_EQ(prefs["values"].value(key, nlohmann::json())["int"], 1)
                << key << " in " << prefs.dump();
        }
    }
    EXPECT_EQ(QueryBound(server->Database(), "SELECT COUNT(*) FROM players WHERE is_house = 0", {}),
              2);
    server->Stop();
}

// A kill in the middle of a menu tutorial (the coin-exchange one, after the reward tutorial
// collected the first prize) loses nothing: the restart plays on from the menu, the first prize
// stays collected once, and every collected prize and every fee is counted exactly once.
TEST_F(OnboardingRoad, AKillInAMenuTutorialLosesNoRewardAndTheRestartPlaysOn) {
    {
        ClientProcess client(folder / "client", Arguments("3", "180"));
        ASSERT_TRUE(client.WaitForLog("Start tuto CoinExchangeTutorial", 120)) << client.Log();
    }  // killed here
    ClientRun run = RunClient(folder / "client", Arguments("2", "180"), 210);
    server->Stop();
    ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
    EXPECT_EQ(JsonLines(run.out).size(), 2u) << run.out;
    EXPECT_EQ(QueryBound(server->Database(), "SELECT COUNT(*) FROM players WHERE is_house = 0", {}),
              1);
    EXPECT_EQ(QueryBound(server->Database(),
                         "SELECT reward_collected FROM match_players mp JOIN matches m ON m.id = "
                         "mp.match_id JOIN templates t ON t.id = m.template_id WHERE "
                         "mp.is_house = 0 AND t.name = 'TOURNAMENT_PRACTICE'",
                         {}),
              1)
        << "the first prize, collected before the kill";
    const long long fees = QueryBound(
        server->Database(), "SELECT SUM(fee_soft_cents) FROM match_players WHERE is_house = 0", {});
    const long long collected = QueryBound(server->Database(),
                                           "SELECT SUM(prize_soft_cents) FROM match_players WHERE "
                                           "is_house = 0 AND reward_collected = 1",
                                           {});
    EXPECT_EQ(
        QueryBound(server->Database(), "SELECT soft_cents FROM players WHERE is_house = 0", {}),
        kNewGuestCoinsCents - fees + collected);
    const nlohmann::json prefs = ReadJsonFile(folder / "client" / "preferences.json");
    for (const char* key : {"appTutorialCompleted", "rewardTutorialCompleted"})
        EXPECT_EQ(prefs["values"].value(key, nlohmann::json())["int"], 1) << key;
}

// An "ads" tournament is entered by watching the simulated advert through its overlay.
// Six matches reach past the results list's view: the oldest rows are scrolled in and
// collected too. Each line comes as its match settles, with the balance right after its prize,
// so the lines add up to the server's balance.
TEST_F(TournamentRoad, EveryMatchDownTheResultsListIsCollectedAndItsLineAddsUp) {
    ClientRun run = Play({}, "200", "6");
    server->Stop();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 6u) << run.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].is_object()) << run.out;
        const long long match = lines[i]["match_id"].get<long long>();
        EXPECT_EQ(Entry(*server, "reward_collected", match), 1) << "match " << match;
        // Every fee was paid before the first collection, so each line adds its own prize.
        if (i > 0) {
            EXPECT_EQ(Cents(lines[i]["balance"]["soft"]) - Cents(lines[i - 1]["balance"]["soft"]),
                      Cents(lines[i]["prize"]["soft"]))
                << lines[i].dump();
        }
    }
    const long long player = QueryBound(server->Database(),
                                        "SELECT player_id FROM match_players WHERE match_id = ? "
                                        "AND is_house = 0",
                                        {lines[0]["match_id"].get<long long>()});
    EXPECT_EQ(
        Cents(lines.back()["balance"]["soft"]),
        QueryBound(server->Database(), "SELECT soft_cents FROM players WHERE id = ?", {player}));
}

TEST_F(TournamentRoad, AnAdsTournamentIsEnteredThroughTheAdvert) {
    ClientRun run = Play({"--tournament", "TOURNAMENT_AD_RUSH", "--ad-seconds", "2"});
    server->Stop();
    ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    const nlohmann::json& entered = lines[1];
    EXPECT_EQ(entered["template"], "TOURNAMENT_AD_RUSH");
    EXPECT_EQ(entered["fee"]["advert"], true);
    const long long match = entered["match_id"].get<long long>();
    EXPECT_EQ(Entry(*server, "was_rewarded_entry", match), 1);
    EXPECT_EQ(Entry(*server, "fee_soft_cents", match), 0);
    EXPECT_EQ(Entry(*server, "reward_collected", match), 1);
    EXPECT_GE(Count(run.log, "ad tournament-ads"), 1) << "the advert played on its overlay";
}

// An ad network that never fills leaves the advert entry waiting: nothing is joined, and the
// run reports its time-out with the match it did play.
TEST_F(TournamentRoad, AnAdvertThatNeverLoadsJoinsNothing) {
    ClientRun run =
        Play({"--tournament", "TOURNAMENT_AD_RUSH", "--ad-fill-rate", "0"}, /*timeout=*/"15");
    server->Stop();
    EXPECT_EQ(run.exitCode, 3) << run.err;
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_EQ(lines[0]["template"], "TOURNAMENT_PRACTICE");
    EXPECT_EQ(
        QueryBound(server->Database(), "SELECT COUNT(*) FROM match_players WHERE is_house = 0", {}),
        1);
    EXPECT_EQ(QueryBound(server->Database(),
                         "SELECT COUNT(*) FROM match_players WHERE was_rewarded_entry = 1", {}),
              0);
}

// A premium tournament on a new player: the first premium entry is confirmed, the balance is
// short, and the fee popup offers the shop but no advert, since the server takes adverts only
// for coin prizes. The run says so, no advert plays, and nothing is charged (the first prize,
// collected in the reward tutorial, is all the balance gained).
TEST_F(TournamentRoad, AShortPremiumBalanceOffersNoAdvertAndChargesNothing) {
    ClientRun run = Play({"--tournament", "TOURNAMENT_CASH_DUEL", "--ad-seconds", "1"});
    server->Stop();
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("no advert can pay it"), std::string::npos) << run.err;
    EXPECT_EQ(Count(run.out, "\n"), 1) << "the first match is still reported: " << run.out;
    EXPECT_EQ(Count(run.log, "ad 3f9a0c7e5b1d8e24"), 0) << "no advert was shown for it";
    EXPECT_EQ(
        QueryBound(server->Database(), "SELECT COUNT(*) FROM match_players WHERE is_house = 0", {}),
        1);
    // The reward tutorial led the player to collect the first prize before the entry.
    const long long firstPrize = QueryBound(
        server->Database(),
        "SELECT prize_soft_cents FROM match_players WHERE is_house = 0 AND reward_collected = 1",
        {});
    ASSERT_GE(firstPrize, 0) << "the first prize was collected in the reward tutorial";
    EXPECT_EQ(QueryBound(server->Database(),
                         "SELECT COUNT(*) FROM players WHERE is_house = 0 AND hard_cents = 0 AND "
                         "soft_cents = ?",
                         {kNewGuestCoinsCents + firstPrize}),
              1)
        << "nothing was taken";
}

// A cash match is no place for house players: a player with money enters a cash duel on a
// server with the default options, plays and saves it, and no house player ever fills the
// other places, so nothing is won from them. The run times out waiting for real opponents.
TEST_F(TournamentRoad, HousePlayersNeverSitInACashMatch) {
    ClientRun ready =
        RunClient(folder / "client",
                  {"--quit-when-ready", "--timeout", "30", "--server", server->Url(), "--geocoder",
                   server->Url() + "/reverse", "--location", "48.85,2.35"},
                  60);
    ASSERT_EQ(ready.exitCode, 0) << ready.err << ready.log;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(server->Database().c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE players SET hard_cents = 500 WHERE is_house = 0", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    ClientRun run = Play({"--tournament", "TOURNAMENT_CASH_DUEL"}, /*timeout=*/"40");
    server->Stop();
    EXPECT_EQ(run.exitCode, 3) << "still waiting for the other places: " << run.err;
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out << run.log;
    const nlohmann::json& duel = lines[1];
    EXPECT_EQ(duel["template"], "TOURNAMENT_CASH_DUEL");
    EXPECT_EQ(Cents(duel["fee"]["hard"]), 100);
    const long long match = duel["match_id"].get<long long>();
    EXPECT_EQ(QueryBound(server->Database(),
                         "SELECT COUNT(*) FROM match_players WHERE match_id = ? AND is_house = 1",
                         {match}),
              0);
    EXPECT_EQ(QueryBound(server->Database(),
                         "SELECT COUNT(*) FROM match_players WHERE match_id = ? AND saved_at IS "
                         "NOT NULL AND is_house = 0",
                         {match}),
              1)
        << "the player's save was kept";
    EXPECT_EQ(QueryBound(server->Database(),
                         "SELECT COUNT(*) FROM matches WHERE id = ? AND state = "
                         "'ongoing'",
                         {match}),
              1);
    EXPECT_EQ(QueryBound(server->Database(),
                         "SELECT hard_cents + hard_won_cents FROM players WHERE is_house = 0", {}),
              400)
        << "the fee taken, nothing won";
}

}  // namespace
}  // namespace Velmora::Testing
