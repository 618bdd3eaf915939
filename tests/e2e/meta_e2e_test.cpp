#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>

#include "tests/e2e/e2e_processes.hpp"

namespace Velmora::Testing {
namespace {

// One integer from a query (-1 on error or no row).
long long QueryInt(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    long long value = -1;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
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

const nlohmann::json* FlowLine(const std::vector<nlohmann::json>& lines, const char* flow) {
    for (const auto& line : lines)
        if (line.is_object() && line.value("flow", "") == flow) return &line;
    return nullptr;
}

// A guest plays two match-3 matches that complete the test catalogue's quests, collects them,
// finds the level rewards inert, and takes the free coins three times (one free, two by
// advert): every reward is credited once and the last line ends on the server's balance.
TEST(MetaCollections, AGuestCollectsQuestsAndFreeCoinsButNoLevel) {
    const auto folder = FreshFolder("meta-guest");
    ServerProcess server(folder / "server",
                         {"--house-wait", "1", "--catalogue",
                          std::string(VELMORA_SOURCE_DIR) + "/tests/e2e/catalogue/meta"});
    ASSERT_TRUE(server.Started());
    ClientRun run = RunClient(
        folder / "client",
        {"--autoplay", "match3", "--matches", "2", "--collect-quests", "--collect-levels",
         "--free-coins", "3", "--ad-seconds", "1", "--timeout", "240", "--server", server.Url(),
         "--geocoder", server.Url() + "/reverse", "--location", "48.85,2.35"},
        270);
    server.Stop();
    ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
    const auto lines = JsonLines(run.out);
    const nlohmann::json* quests = FlowLine(lines, "quests");
    const nlohmann::json* levels = FlowLine(lines, "levels");
    const nlohmann::json* coins = FlowLine(lines, "free_coins");
    ASSERT_TRUE(quests && levels && coins) << run.out;
    EXPECT_TRUE((*quests)["ok"].get<bool>());
    EXPECT_FALSE((*quests)["collected"].empty()) << "the matches completed quests";
    EXPECT_TRUE((*levels)["inert"].get<bool>());
    EXPECT_TRUE((*levels)["collected"].empty());
    EXPECT_EQ((*coins)["presses"], 3);
    EXPECT_EQ((*coins)["adverts"], 2);

    const auto& db = server.Database();
    std::string ids;
    for (const auto& id : (*quests)["collected"]) ids += (ids.empty() ? "" : ",") + id.dump();
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM player_quests WHERE is_redeemed = 1"),
              static_cast<long long>((*quests)["collected"].size()));
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM player_quests WHERE is_redeemed = 1 AND id IN (" +
                               ids + ")"),
              static_cast<long long>((*quests)["collected"].size()));
    const std::string guest = " FROM players WHERE is_house = 0";
    EXPECT_EQ(QueryInt(db, "SELECT daily_coin_redemptions" + guest), 3);
    EXPECT_EQ(QueryInt(db, "SELECT hourly_coin_redemptions" + guest), 3);
    EXPECT_EQ(QueryInt(db, "SELECT COALESCE(level_rewards, '') = ''" + guest), 1);
    const long long matchNet =
        QueryInt(db,
                 "SELECT COALESCE(SUM(prize_soft_cents - fee_soft_cents), 0) FROM match_players mp "
                 "JOIN players p ON p.id = mp.player_id WHERE p.is_house = 0");
    const long long questCoins =
        QueryInt(db,
                 "SELECT COALESCE(SUM(d.soft_cents), 0) FROM player_quests q JOIN quest_defs d ON "
                 "d.id = q.quest_def_id WHERE q.is_redeemed = 1");
    const long long questPremium =
        QueryInt(db,
                 "SELECT COALESCE(SUM(d.hard_cents), 0) FROM player_quests q JOIN quest_defs d ON "
                 "d.id = q.quest_def_id WHERE q.is_redeemed = 1");
    EXPECT_EQ(QueryInt(db, "SELECT soft_cents" + guest), 10000 + matchNet + questCoins + 3 * 5000);
    EXPECT_EQ(QueryInt(db, "SELECT hard_cents" + guest), questPremium);
    EXPECT_EQ(Cents((*coins)["soft"]), QueryInt(db, "SELECT soft_cents" + guest));
    EXPECT_EQ(Cents((*coins)["hard"]), QueryInt(db, "SELECT hard_cents" + guest));
}

}  // namespace
}  // namespace Velmora::Testing
