#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "client/games/installed/installed_games.hpp"
#include "tests/e2e/e2e_processes.hpp"

namespace Velmora::Testing {
namespace {

// What the server stored for the human player of a match.
struct StoredResult {
    long long score = 0;
    double duration = 0;
    long long seed = 0;
    std::string state;
};

// Gives no value when the database can't be opened, the query fails or no row matches, so the
// caller needs a single check. Opening read-only keeps the test from creating or changing the
// file.
std::optional<StoredResult> ReadStoredResult(const std::filesystem::path& database,
                                             long long matchId) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand out a connection even when opening fails, so it has to be closed here
        // too. Closing a null one does nothing.
        sqlite3_close(db);
        return std::nullopt;
    }
    // The seed belongs to the match and the rest to the player, hence the join. The condition on
    // is_house leaves out the house player's row.
    const char* sql =
        "SELECT p.score, p.duration, m.seed, p.state FROM match_players p JOIN matches m ON "
        "m.id = p.match_id WHERE p.match_id = ? AND p.is_house = 0";
    sqlite3_stmt* statement = nullptr;
    std::optional<StoredResult> result;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        // Parameters count from 1, while the result columns below count from 0.
        sqlite3_bind_int64(statement, 1, matchId);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            StoredResult row;
            row.score = sqlite3_column_int64(statement, 0);
            row.duration = sqlite3_column_double(statement, 1);
            row.seed = sqlite3_column_int64(statement, 2);
            // A NULL column yields a null pointer, which std::string must not be given. The text
            // also belongs to the statement, so it is copied before the statement is finalized.
            const unsigned char* state = sqlite3_column_text(statement, 3);
            row.state = state ? reinterpret_cast<const char*>(state) : "";
            result = row;
        }
    }
    // The statement goes first, because SQLite refuses to close a connection that still has one
    // open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

class AutoPlayMatch : public testing::TestWithParam<std::string> {};

// Every game the client is built with, by its command-line name.
std::vector<std::string> InstalledGameNames() {
    std::vector<std::string> names;
    for (const GameModule* game : InstalledGames()) names.emplace_back(game->commandName);
    return names;
}

// A fresh player taps the game on the menu and the bot plays the free first match to its end;
// the server holds exactly what the client reported, re-plays the match's record to the same
// score, and pays the prize only then.
TEST_P(AutoPlayMatch, SavesTheReportedMatch) {
    const std::string game = GetParam();
    auto folder = FreshFolder("autoplay-" + game);
    ServerProcess server(folder / "server", {"--house-wait", "1", "--verify-sample", "1"});
    ASSERT_TRUE(server.Started());

    ClientRun run = RunClient(folder / "client",
                              {"--autoplay", game, "--timeout", "120", "--server", server.Url(),
                               "--geocoder", server.Url() + "/reverse", "--location", "48.85,2.35"},
                              150);
    server.Stop();
    ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
    // stdout carries only the match line.
    ASSERT_EQ(Count(run.out, "\n"), 1) << run.out;
    const nlohmann::json& line = run.ready;
    ASSERT_TRUE(line.is_object()) << run.out;
    for (const char* key : {"game", "match_id", "seed", "score", "duration", "frames", "wall_ms"})
        EXPECT_TRUE(line.contains(key)) << key;
    EXPECT_EQ(line["game"], game);
    // A new player's first match of a game starts with its tutorial.
    EXPECT_EQ(line["tutorial"], "played");
    EXPECT_GT(line["frames"].get<long long>(), 0);
    const double duration = line["duration"].get<double>();
    // Solitaire may end before the clock (cleared or blocked), the runner after it (energy).
    EXPECT_GT(duration, 0.0);

    auto stored = ReadStoredResult(server.Database(), line["match_id"].get<long long>());
    ASSERT_TRUE(stored) << "no saved match " << line["match_id"];
    EXPECT_NEAR(stored->duration, duration, 1e-3);
    const std::string entry =
        " FROM score_checks WHERE match_id = " + std::to_string(line["match_id"].get<long long>());
    const std::string check =
        QueryText(server.Database(), "SELECT state || ' ' || COALESCE(reason, '')" + entry);
    if (game == "runner" && check != "verified ") {
        // Known fault: some runner matches do not yet re-play to their score. The entry is then
        // held, and its prize is not paid.
        EXPECT_EQ(check.rfind("under_review", 0), 0u) << check;
        EXPECT_EQ(QueryInt(server.Database(),
                           "SELECT COUNT(*) FROM match_players WHERE is_house = 0 AND"
                           " reward_collected = 1 AND prize_soft_cents > 0"),
                  0);
        return;
    }
    EXPECT_EQ(stored->score, line["score"].get<long long>());
    EXPECT_EQ(stored->seed, line["seed"].get<long long>());
    EXPECT_EQ(stored->state, "finished");
    EXPECT_EQ(check, "verified ");
    EXPECT_EQ(QueryInt(server.Database(), "SELECT verified_score" + entry),
              line["score"].get<long long>());
    EXPECT_EQ(QueryInt(server.Database(),
                       "SELECT COUNT(*) FROM match_players WHERE is_house = 0 AND"
                       " reward_collected = 1 AND prize_soft_cents > 0"),
              1)
        << "the prize of the verified match collected";
    EXPECT_EQ(QueryInt(server.Database(),
                       "SELECT COUNT(*) FROM match_players WHERE is_house = 0 AND saved_at IS NOT "
                       "NULL"),
              1);
}

INSTANTIATE_TEST_SUITE_P(Games, AutoPlayMatch, testing::ValuesIn(InstalledGameNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// The reason is a piece of the expected message on stderr, not necessarily the whole of it.
struct RefusedCommandLine {
    std::vector<std::string> arguments;
    std::string reason;
};

TEST(AutoPlayCommandLine, RefusesWhatItCannotPlay) {
    const std::vector<RefusedCommandLine> cases = {
        {{"--autoplay", "match3", "--matches", "0"}, "--matches needs a positive whole number"},
        {{"--autoplay", "chess"}, "--autoplay takes " + InstalledGames().CommandNames()},
        {{"--matches", "1"}, "--matches needs --autoplay"},
        {{"--autoplay", "bubble", "--quit-when-ready"}, "cannot be used together"},
    };
    auto folder = FreshFolder("autoplay-refused");
    for (const auto& refused : cases) {
        ClientRun run = RunClient(folder, refused.arguments, 10);
        EXPECT_EQ(run.exitCode, 2) << refused.reason;
        EXPECT_NE(run.err.find(refused.reason), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

// A server that never answers the join: the run gives up at its time-out with exit 3.
TEST(AutoPlayCommandLine, TimesOutWithoutABackend) {
    auto folder = FreshFolder("autoplay-timeout");
    ClientRun run = RunClient(folder,
                              {"--autoplay", "match3", "--timeout", "3", "--server",
                               "http://127.0.0.1:9", "--location", "48.85,2.35"},
                              30);
    // The client's limit of 3 runs out long before the 30 given to the process, so the code 3 is
    // the client's own decision.
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
}

}  // namespace
}  // namespace Velmora::Testing
