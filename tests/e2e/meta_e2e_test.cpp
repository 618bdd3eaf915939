#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "tests/e2e/e2e_processes.hpp"
#include "tests/e2e/seeded_account.hpp"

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

std::string IdList(const nlohmann::json& ids) {
    std::string list;
    for (const auto& id : ids) list += (list.empty() ? "" : ",") + id.dump();
    return list;
}

// The database against the flows' lines: the listed quests and levels are the only ones
// redeemed, three free coins are counted, and the balance is the start, the matches, those
// rewards and the coins, each once; the last line shows that balance.
void ExpectEachRewardCreditedOnce(const std::filesystem::path& db,
                                  const std::vector<nlohmann::json>& lines) {
    const nlohmann::json* quests = FlowLine(lines, "quests");
    const nlohmann::json* levels = FlowLine(lines, "levels");
    const nlohmann::json* coins = FlowLine(lines, "free_coins");
    ASSERT_TRUE(quests && levels && coins);
    const auto questIds = IdList((*quests)["collected"]);
    const auto levelIds = IdList((*levels)["collected"]);
    const long long questCount = static_cast<long long>((*quests)["collected"].size());
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM player_quests WHERE is_redeemed = 1"), questCount);
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM player_quests WHERE is_redeemed = 1 AND id IN (" +
                               questIds + ")"),
              questCount);
    const std::string player = " FROM players WHERE is_house = 0";
    EXPECT_EQ(QueryInt(db, "SELECT daily_coin_redemptions" + player), 3);
    EXPECT_EQ(QueryInt(db, "SELECT hourly_coin_redemptions" + player), 3);
    const long long matchNet =
        QueryInt(db,
                 "SELECT COALESCE(SUM(prize_soft_cents - fee_soft_cents), 0) FROM match_players mp "
                 "JOIN players p ON p.id = mp.player_id WHERE p.is_house = 0");
    auto questSum = [&](const char* column) {
        return QueryInt(db, std::string("SELECT COALESCE(SUM(d.") + column +
                                "), 0) FROM player_quests q JOIN quest_defs d ON d.id = "
                                "q.quest_def_id WHERE q.is_redeemed = 1");
    };
    auto levelSum = [&](const char* column) {
        return QueryInt(db, std::string("SELECT COALESCE(SUM(") + column +
                                "), 0) FROM levels WHERE level_id IN (" + levelIds + ")");
    };
    const long long soft = QueryInt(db, "SELECT soft_cents" + player);
    const long long hard = QueryInt(db, "SELECT hard_cents" + player);
    EXPECT_EQ(soft, 10000 + matchNet + questSum("soft_cents") + levelSum("soft_cents") + 3 * 5000);
    EXPECT_EQ(hard, questSum("hard_cents") + levelSum("hard_cents"));
    // Each line's balance is the server's once its flow settled.
    const long long afterQuests = 10000 + matchNet + questSum("soft_cents");
    EXPECT_EQ(Cents((*quests)["soft"]), afterQuests);
    EXPECT_EQ(Cents((*quests)["hard"]), questSum("hard_cents"));
    EXPECT_EQ(Cents((*levels)["soft"]), afterQuests + levelSum("soft_cents"));
    EXPECT_EQ(Cents((*coins)["soft"]), soft);
    EXPECT_EQ(Cents((*coins)["hard"]), hard);
}

struct MetaRun {
    ClientRun run;
    std::vector<nlohmann::json> lines;
    std::filesystem::path database;
};

class MetaCollections : public ::testing::Test {
  protected:
    void Start(const std::string& name) {
        folder_ = FreshFolder(name);
        server_ = std::make_unique<ServerProcess>(
            folder_ / "server", std::vector<std::string>{
                                    "--house-wait", "1", "--catalogue",
                                    std::string(VELMORA_SOURCE_DIR) + "/tests/e2e/catalogue/meta"});
        ASSERT_TRUE(server_->Started());
    }
    ClientRun Play() {
        ClientRun run =
            RunClient(folder_ / "client",
                      // Past the tutorials that frame the coin-exchange and starter-brawl cards:
                      // these runs pick their own tournament after the first match.
                      {"--pref",           "coinExchangeCompleted=1",
                       "--pref",           "starterBrawlCompleted=1",
                       "--autoplay",       "match3",
                       "--matches",        "2",
                       "--collect-quests", "--collect-levels",
                       "--free-coins",     "3",
                       "--ad-seconds",     "1",
                       "--timeout",        "240",
                       "--server",         server_->Url(),
                       "--geocoder",       server_->Url() + "/reverse",
                       "--location",       "48.85,2.35"},
                      270);
        server_->Stop();
        return run;
    }

    std::filesystem::path folder_;
    std::unique_ptr<ServerProcess> server_;
};

// A guest plays two match-3 matches that complete the test catalogue's quests, collects them,
// finds the level rewards inert, and takes the free coins three times (one free, two by
// advert): every reward is credited once and the last line ends on the server's balance.
TEST_F(MetaCollections, AGuestCollectsQuestsAndFreeCoinsButNoLevel) {
    Start("meta-guest");
    ClientRun run = Play();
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

    ExpectEachRewardCreditedOnce(server_->Database(), lines);
    EXPECT_EQ(
        QueryInt(server_->Database(), "SELECT level_rewards = '' FROM players WHERE is_house = 0"),
        1);
}

// A registered player does the same and also collects levels 1 to 3 (the lowest from its row,
// the rest with collect-all): each level once, its cosmetic once, its premium as cash.
TEST_F(MetaCollections, ARegisteredPlayerAlsoCollectsEachLevelOnce) {
    Start("meta-registered");
    ASSERT_TRUE(SeedRegisteredAccount(*server_, folder_ / "client", "meta@example.com", "Meta_1"));
    ClientRun run = Play();
    ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
    const auto lines = JsonLines(run.out);
    const nlohmann::json* levels = FlowLine(lines, "levels");
    ASSERT_TRUE(levels) << run.out;
    EXPECT_FALSE((*levels)["inert"].get<bool>());
    EXPECT_EQ((*levels)["collected"], (nlohmann::json{1, 2, 3}));
    const auto& db = server_->Database();
    EXPECT_EQ(QueryInt(db, "SELECT level_rewards = '1,2,3' FROM players WHERE is_house = 0"), 1);
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM player_cosmetics WHERE cosmetic_id = 4"), 1);
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM players WHERE is_house = 0"), 1)
        << "the client started signed in, not as a new guest";
    ExpectEachRewardCreditedOnce(db, lines);
}

}  // namespace
}  // namespace Velmora::Testing
