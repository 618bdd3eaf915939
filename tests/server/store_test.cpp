/*
 * Runs the stores against real databases: open, migrate, write or load, then read back what was
 * kept. Migrations::Apply comes first in every test, because the tables used by later statements
 * exist only after it. A Write callback decides its own fate: returning true keeps its changes,
 * while returning false or throwing discards them, and the following Read checks which happened.
 * Most tests use a SQLite file in a folder of their own; the last also migrates a PostgreSQL
 * database and compares the two schemas.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "server/domain/catalogue_loader.hpp"
#include "server/store/migrations.hpp"
#include "server/store/sqlite_store.hpp"
#include "server/store/store_factory.hpp"
#include "tests/server/test_database.hpp"

namespace Velmora::Server {
namespace {

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device seed;
        // The random number keeps test processes running at the same time out of each other's
        // folders.
        folder_ =
            std::filesystem::temp_directory_path() / ("velmora-store-" + std::to_string(seed()));
        std::filesystem::create_directories(folder_);
    }
    // Stores are locals of the test body, so they are destroyed before this runs and the file is
    // no longer open when the folder goes.
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // The same path on every call, which is what lets a second store in one test reopen the first
    // one's data.
    std::filesystem::path File() const { return folder_ / "server.db"; }

    std::filesystem::path folder_;
};

TEST_F(StoreTest, MigrationsAndTheCatalogueApplyOnceAndSurviveAReopen) {
    {
        // The inner scope destroys this store before the second one opens the same file, so the
        // later checks see what reached the disk.
        SqliteStore store(File());
        EXPECT_EQ(Migrations::Apply(store), Migrations::LatestVersion());
        EXPECT_TRUE(CatalogueLoader::LoadIfEmpty(store, CatalogueLoader::DefaultFolder()));
        store.Write([](Transaction& tx) {
            // A marker row: finding player 7 after the reopen proves that the second Apply kept
            // the existing tables.
            tx.Execute("INSERT INTO players (id, is_guest, created_at) VALUES (7, 1, 0)");
            return true;
        });
    }
    SqliteStore store(File());
    EXPECT_EQ(Migrations::Apply(store), Migrations::LatestVersion());
    // False means nothing was loaded, as the games are already there; the count of 4 below would
    // catch a second load.
    EXPECT_FALSE(CatalogueLoader::LoadIfEmpty(store, CatalogueLoader::DefaultFolder()));
    store.Read([](Transaction& tx) {
        // One row per applied version, so a migration recorded again on reopening would make the
        // count too high.
        EXPECT_EQ(tx.QueryInt("SELECT COUNT(*) FROM schema_version"), Migrations::LatestVersion());
        EXPECT_EQ(tx.QueryInt("SELECT COUNT(*) FROM players WHERE id = 7"), 1);
        EXPECT_EQ(tx.QueryInt("SELECT COUNT(*) FROM games"), 4);
        EXPECT_EQ(tx.QueryInt("SELECT game_id FROM templates WHERE id = 46"), 1);
        EXPECT_EQ(tx.QueryInt("SELECT COUNT(*) FROM cosmetics WHERE is_default = 1"), 3);
        // Levels run 1...N without gaps; each ends where the next starts.
        int64_t levels = tx.QueryInt("SELECT COUNT(*) FROM levels");
        // Catches gaps: ids 1, 2, 4 would give a maximum of 4 against a count of 3.
        EXPECT_EQ(tx.QueryInt("SELECT MAX(level_id) FROM levels"), levels);
        // Pairs each level with its successor. The last level has no partner and drops out of the
        // join, so its xp_finish is not compared.
        EXPECT_EQ(
            tx.QueryInt("SELECT COUNT(*) FROM levels a JOIN levels b ON b.level_id = a.level_id + 1"
                        " WHERE a.xp_finish != b.xp_start"),
            0);
        EXPECT_EQ(tx.QueryInt("SELECT xp_start FROM levels WHERE level_id = 1"), 0);
        // Every template's first prize is rank 1; the first template of each game is a free
        // practice.
        EXPECT_EQ(tx.QueryInt("SELECT COUNT(*) FROM templates t WHERE NOT EXISTS (SELECT 1 FROM"
                              " template_rewards r WHERE r.template_id = t.id AND r.rank = 1)"),
                  0);
        EXPECT_EQ(tx.QueryInt(
                      "SELECT COUNT(*) FROM templates WHERE position = 0 AND entry_price_cents = 0"
                      " AND max_places = 1"),
                  4);
    });
}

TEST_F(StoreTest, AWriteThatFailsLeavesNothing) {
    SqliteStore store(File());
    Migrations::Apply(store);
    // The insert succeeds before the update fails, so the exception has to undo a statement that
    // had already worked.
    EXPECT_THROW(store.Write([](Transaction& tx) {
        tx.Execute("INSERT INTO players (id, is_guest, created_at) VALUES (1, 1, 0)");
        tx.Execute(
            "UPDATE players SET soft_cents = -1 WHERE id = 1");  // balances never go negative
        return true;
    }),
                 std::runtime_error);
    store.Write([](Transaction& tx) {
        tx.Execute("INSERT INTO players (id, is_guest, created_at) VALUES (2, 1, 0)");
        return false;  // refused: rolled back
    });
    store.Read([](Transaction& tx) { EXPECT_EQ(tx.QueryInt("SELECT COUNT(*) FROM players"), 0); });
}

// Writes from many threads share commits: each keeps exactly its own outcome, whether it
// commits, declines, throws, or ends the shared transaction under the others.
TEST_F(StoreTest, WritesCommittedTogetherKeepEachTheirOwnOutcome) {
    SqliteStore store(File());
    Migrations::Apply(store);
    enum Outcome { kCommit, kDecline, kThrow, kEndTransaction };
    constexpr int kWriters = 16;
    constexpr int kRounds = 40;
    // Player 0 is the row all writers compete for; their own ids start at 1 and never collide with
    // it.
    store.Write([](Transaction& tx) {
        tx.Execute("INSERT INTO players (id, is_guest, created_at) VALUES (0, 1, 0)");
        return true;
    });
    std::atomic<int> thrown{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int r = 0; r < kRounds; ++r) {
                // Gives every round of every writer a distinct id from 1 to 640. Writer 2 in round
                // 5 gets 2 * 40 + 5 + 1 = 86, and 86 % 4 = 2 selects kThrow.
                int64_t id = w * kRounds + r + 1;
                auto outcome = static_cast<Outcome>(id % 4);
                // Caught inside the loop so that the writer goes on to its next round; an
                // exception leaving the thread function would terminate the program.
                try {
                    store.Write([&](Transaction& tx) {
                        tx.Execute(
                            "INSERT INTO players (id, is_guest, created_at) VALUES (?, 1, 0)",
                            {id});
                        // Read-modify-write: lost updates would show as a short total.
                        int64_t wins = tx.QueryInt("SELECT total_wins FROM players WHERE id = 0");
                        tx.Execute("UPDATE players SET total_wins = ? WHERE id = 0", {wins + 1});
                        if (outcome == kThrow) throw std::runtime_error("refused");
                        // Ends the transaction from inside the callback, which then still returns
                        // true. Write is expected to throw here instead of reporting a commit.
                        if (outcome == kEndTransaction) tx.Execute("ROLLBACK");
                        return outcome != kDecline;
                    });
                } catch (const std::runtime_error&) {
                    ++thrown;
                }
            }
        });
    }
    // The threads hold references to store and thrown, so both may be checked only after all have
    // finished.
    for (auto& writer : writers) writer.join();
    constexpr int kEach = kWriters * kRounds / 4;
    // 640 writes split evenly into 160 per outcome; kThrow and kEndTransaction both surface as
    // exceptions, hence 320.
    EXPECT_EQ(thrown.load(), 2 * kEach);
    store.Read([&](Transaction& tx) {
        EXPECT_EQ(tx.QueryInt("SELECT COUNT(*) FROM players WHERE id > 0"), kEach);
        // With the count above, this pins the survivors to exactly the kCommit ids, the multiples
        // of four.
        EXPECT_EQ(tx.QueryInt("SELECT COUNT(*) FROM players WHERE id % 4 != 0"), 0);
        // A lost update would leave fewer than 160 wins, and an increment surviving from a refused
        // write would leave more.
        EXPECT_EQ(tx.QueryInt("SELECT total_wins FROM players WHERE id = 0"), kEach);
    });
}

TEST_F(StoreTest, AMissingCatalogueIsReportedByName) {
    SqliteStore store(File());
    Migrations::Apply(store);
    try {
        CatalogueLoader::LoadIfEmpty(store, folder_ / "nowhere");
        // Reached only if the load did not throw; it returns from the test at once.
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("games.json"), std::string::npos);
    }
    store.Read([](Transaction& tx) { EXPECT_EQ(tx.QueryInt("SELECT COUNT(*) FROM games"), 0); });
}

// "table.column" for every column the migrations made.
std::set<std::string> Columns(Store& store, const char* listing) {
    // A set makes the comparison independent of the order in which each database lists its
    // columns. The listing must name its two results t and c.
    std::set<std::string> columns;
    store.Read([&](Transaction& tx) {
        for (const Row& row : tx.Query(listing))
            columns.insert(row.Text("t") + "." + row.Text("c"));
    });
    return columns;
}

// One migration history serves both stores; the dialect must not lose or add a column.
TEST_F(StoreTest, BothStoresMigrateToTheSameTablesAndColumns) {
    if (!Testing::TestDatabase::OnPostgres()) GTEST_SKIP() << "needs PostgreSQL";
    // Declared before the store that connects to it, so it is destroyed after that store and drops
    // the database last.
    Testing::TestDatabase database(folder_);
    auto postgres = StoreFactory::Open(database.Address(), 2);
    SqliteStore sqlite(File());
    EXPECT_EQ(Migrations::Apply(*postgres), Migrations::LatestVersion());
    EXPECT_EQ(Migrations::Apply(sqlite), Migrations::LatestVersion());
    // Lists every table in the file, including SQLite's own: an AUTOINCREMENT column would add
    // sqlite_sequence here and break the equality.
    auto on_sqlite = Columns(sqlite,
                             "SELECT m.name AS t, p.name AS c FROM sqlite_master m,"
                             " pragma_table_info(m.name) p WHERE m.type = 'table'");
    auto on_postgres = Columns(*postgres,
                               "SELECT table_name AS t, column_name AS c FROM"
                               " information_schema.columns WHERE table_schema = 'public'");
    // Two empty listings would compare equal, so this makes sure the queries found something.
    EXPECT_GT(on_sqlite.size(), 100u);
    EXPECT_EQ(on_postgres, on_sqlite);
}

}  // namespace
}  // namespace Velmora::Server
