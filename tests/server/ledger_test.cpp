#include <gtest/gtest.h>

#include <set>

#include "server/store/migrations.hpp"
#include "tests/server/server_harness.hpp"

namespace Velmora::Server::Testing {
namespace {

constexpr int64_t kCoinClash = 12;  // Match 3, coin prizes, 5 places
constexpr int64_t kCashDuel = 11;   // Match 3, $1 entry, cash prizes: never filled by the house
constexpr int64_t kLevelsTemplate = 10;

std::string P(int64_t id, bool account, const std::string& rest) {
    return (account ? "/accounts/" : "/guests/") + std::to_string(id) + rest;
}

void SandboxWithHouse(ServerOptions& options) {
    options.settings.sandbox_payments = true;
    options.settings.house_wait_seconds = 20;
}

// Players whose balance in some currency is not the sum of their rows of the books.
int64_t PlayersOffTheBooks(ServerHarness& h) {
    return h.QueryInt(
        "SELECT COUNT(*) FROM players p WHERE p.soft_cents != COALESCE((SELECT SUM(amount_cents)"
        " FROM ledger WHERE player_id = p.id AND currency = 'soft'), 0) OR p.hard_cents !="
        " COALESCE((SELECT SUM(amount_cents) FROM ledger WHERE player_id = p.id AND"
        " currency = 'hard'), 0) OR p.bonus_cents != COALESCE((SELECT SUM(amount_cents) FROM"
        " ledger WHERE player_id = p.id AND currency = 'bonus'), 0)");
}

std::set<std::string> Kinds(ServerHarness& h) {
    std::set<std::string> kinds;
    h.server().store().Read([&](Transaction& tx) {
        for (const Row& row : tx.Query("SELECT DISTINCT kind FROM ledger")) {
            kinds.insert(row.Text("kind"));
        }
    });
    return kinds;
}

TEST(Ledger, EveryMovementOfABalanceIsInTheBooks) {
    ServerHarness h(SandboxWithHouse);
    GuestLogin guest = h.NewGuest();
    auto g = [&](const std::string& rest) { return P(guest.id, false, rest); };
    EXPECT_EQ(h.AsGuest(guest, "POST", g("/rewards/shop/redeem")).status, 200);

    // A fee, then the prize of a match the house fills.
    HttpReply join =
        h.AsGuest(guest, "POST", g("/matches/join"), {{"game_id", 1}, {"template_id", kCoinClash}});
    ASSERT_EQ(join.status, 200) << join.raw;
    int64_t match_id = join.body["match"]["match_id"];
    h.AsGuest(guest, "POST", g("/matches/save"),
              {{"match_id", match_id}, {"score", 99999}, {"match_duration", 170}});
    h.clock().Advance(21);
    EXPECT_EQ(h.AsGuest(guest, "PUT", g("/rewards/matches/redeemall")).status, 200);

    // A purchase, then a cash fee given back when nobody else comes.
    std::string tid = h.AsGuest(guest, "POST", g("/products/1/payment")).body["transaction_id"];
    httplib::Client browser("127.0.0.1", h.server().port());
    ASSERT_TRUE(browser.Post(("/checkout/" + tid + "/pay").c_str()));
    HttpReply cash =
        h.AsGuest(guest, "POST", g("/matches/join"), {{"game_id", 1}, {"template_id", kCashDuel}});
    ASSERT_EQ(cash.status, 200) << cash.raw;
    h.clock().Advance(86401);
    h.server().SweepNow();
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM matches WHERE state = 'forfeit'"), 1);

    // Level rewards, a cosmetic bought with coins and a withdrawal, on an account.
    AccountLogin account = h.NewAccount("books");
    auto a = [&](const std::string& rest) { return P(account.id, true, rest); };
    for (int i = 0; i < 3; ++i) {
        int64_t played = h.AsAccount(account, "POST", a("/matches/join"),
                                     {{"game_id", 1}, {"template_id", kLevelsTemplate}})
                             .body["match"]["match_id"];
        h.AsAccount(account, "POST", a("/matches/save"), {{"match_id", played}, {"score", 5}});
    }
    EXPECT_EQ(h.AsAccount(account, "POST", a("/rewards/levels/redeemall")).status, 200);
    int64_t item = h.QueryInt(
        "SELECT MIN(id) FROM cosmetics WHERE price_cents NOT IN (0, 100) AND price_cents <= ?",
        {h.Cents(account.id, "soft_cents")});
    HttpReply bought =
        h.AsAccount(account, "POST", a("/cosmetics/" + std::to_string(item) + "/purchase"));
    EXPECT_EQ(bought.status, 200) << bought.raw;
    h.server().store().Write([&](Transaction& tx) {
        tx.Execute(
            "UPDATE players SET hard_cents = hard_cents + 5000, is_stripe_connected = 1"
            " WHERE id = ?",
            {account.id});
        tx.Execute(
            "INSERT INTO ledger (player_id, currency, amount_cents, kind, created_at)"
            " VALUES (?, 'hard', 5000, 'grant', 0)",
            {account.id});
        return true;
    });
    EXPECT_EQ(
        h.AsAccount(account, "POST", "/accounts/-1/balance/withdraw", {{"amount", 1250}}).status,
        200);

    EXPECT_EQ(PlayersOffTheBooks(h), 0);
    EXPECT_EQ(Kinds(h), (std::set<std::string>{"cosmetic", "fee", "free_coins", "grant", "level",
                                               "prize", "purchase", "refund", "withdrawal"}));
    // Each row names what moved the money: the match of a fee, refund and prize.
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM ledger WHERE kind IN ('fee', 'prize', 'refund')"
                         " AND reference NOT IN (SELECT CAST(id AS TEXT) FROM matches)"),
              0);
    EXPECT_EQ(
        h.QueryInt("SELECT COUNT(*) FROM ledger WHERE kind = 'purchase' AND reference = ?", {tid}),
        2);  // the cash and its bonus
}

// A database from before the books: every player's books open with what they hold.
TEST(Ledger, AnUpgradeOpensTheBooksOfEveryPlayer) {
    ServerHarness h(SandboxWithHouse);
    GuestLogin guest = h.NewGuest();
    GuestLogin other = h.NewGuest();
    std::string tid =
        h.AsGuest(guest, "POST", P(guest.id, false, "/products/1/payment")).body["transaction_id"];
    httplib::Client browser("127.0.0.1", h.server().port());
    ASSERT_TRUE(browser.Post(("/checkout/" + tid + "/pay").c_str()));
    h.server().store().Write([&](Transaction& tx) {
        // Back to a database from before the ledger (and what came after it).
        tx.Execute("DROP TABLE score_checks");
        tx.Execute("ALTER TABLE games DROP COLUMN record_game");
        tx.Execute("DROP TABLE ledger");
        tx.Execute("DELETE FROM schema_version WHERE version >= 4");
        tx.Execute("UPDATE players SET soft_cents = 0 WHERE id = ?", {other.id});
        return true;
    });
    EXPECT_EQ(Migrations::Apply(h.server().store()), Migrations::LatestVersion());
    EXPECT_EQ(PlayersOffTheBooks(h), 0);
    EXPECT_EQ(Kinds(h), std::set<std::string>{"opening"});
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM ledger WHERE player_id = ?", {guest.id}), 3);
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM ledger WHERE player_id = ?", {other.id}), 0);
}

}  // namespace
}  // namespace Velmora::Server::Testing
