/*
 * Drives the client's shop flows against a real server process and compares three records of the
 * same event: the lines the client prints, the rows in the server's database, and the logs both
 * sides write. Start must come first, since Play and the query helpers use the server it creates.
 * Play leaves that server running, so a test can query the database afterwards or play again with
 * the same account. Amounts are compared as whole cents, while the client's lines carry them as
 * decimals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/e2e/e2e_processes.hpp"
#include "tests/e2e/seeded_account.hpp"

namespace Velmora::Testing {
namespace {

using Json = nlohmann::json;

// A line that is not JSON becomes a discarded value instead of ending the parse, which is why
// readers of the result check is_object() first.
std::vector<Json> JsonLines(const std::string& text) {
    std::vector<Json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(Json::parse(line, nullptr, false));
    return lines;
}

// The last matching line wins when a flow printed several, and null means it printed none. The
// pointer refers into the vector, so the vector must outlive it and stay unchanged.
const Json* FlowLine(const std::vector<Json>& lines, const char* flow) {
    const Json* last = nullptr;
    for (const auto& line : lines)
        if (line.is_object() && line.value("flow", "") == flow) last = &line;
    return last;
}

// Rounding matters: 19.99 * 100.0 comes out just under 1999 in binary floating point, and a plain
// cast would cut it to 1998.
long long Cents(const Json& amount) {
    return std::llround(amount.get<double>() * 100.0);
}

// The fixture's own Count(sql) hides the free function of that name inside the tests, so text is
// counted through this wrapper with a qualified call.
int Occurrences(const std::string& text, const std::string& piece) {
    return ::Velmora::Testing::Count(text, piece);
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The shop's flows through the menu against a sandbox server with the test catalogue (a
// buyable avatar priced 50): every amount is the database's, and each is moved once.
class ShopRoad : public ::testing::Test {
  protected:
    // FreshFolder is called anew on each Start, so the database and the client's data belong to
    // that name alone. Without the sandbox argument the server has no checkout to offer.
    void Start(const std::string& name, bool sandbox = true) {
        folder_ = FreshFolder(name);
        std::vector<std::string> arguments{
            "--catalogue", std::string(VELMORA_SOURCE_DIR) + "/tests/e2e/catalogue/meta"};
        if (sandbox) arguments.push_back("--sandbox-payments");
        server_ = std::make_unique<ServerProcess>(folder_ / "server", arguments);
        ASSERT_TRUE(server_->Started());
    }
    // The flows are appended to the fixed arguments. The client folder is the same on each call,
    // so a second Play in one test continues with the tokens, preferences and files the first one
    // left.
    ClientRun Play(std::vector<std::string> flows) {
        // Past the menu tutorials, with no match: only the shop's flows run.
        std::vector<std::string> arguments{"--pref",     "appTutorialCompleted=1",
                                           "--pref",     "rewardTutorialCompleted=1",
                                           "--pref",     "coinExchangeCompleted=1",
                                           "--pref",     "starterBrawlCompleted=1",
                                           "--autoplay", "match3",
                                           "--matches",  "0",
                                           "--outbox",   Outbox().string(),
                                           "--timeout",  "150",
                                           "--server",   server_->Url(),
                                           "--geocoder", server_->Url() + "/reverse",
                                           "--location", "48.85,2.35"};
        arguments.insert(arguments.end(), flows.begin(), flows.end());
        return RunClient(folder_ / "client", arguments, 180);
    }
    std::filesystem::path Outbox() const { return folder_ / "server" / "outbox.jsonl"; }
    // The column text is spliced into the query as it stands. The value is meaningful because each
    // test has a single player who is not a house player.
    long long Player(const std::string& column) const {
        return QueryInt(server_->Database(),
                        "SELECT " + column + " FROM players WHERE is_house = 0");
    }
    long long Count(const std::string& sql) const { return QueryInt(server_->Database(), sql); }

    std::filesystem::path folder_;
    std::unique_ptr<ServerProcess> server_;
};

// A registered player buys the $19.99 card (with a double tap), the 50-coin avatar, equips it from
// the profile and withdraws $10 to a PayPal address it never used, released by the mailed code.
TEST_F(ShopRoad, ARegisteredPlayerBuysEquipsAndWithdrawsEachOnce) {
    Start("shop-registered");
    // Seeding needs the running server and has to finish before Play, because the client finds its
    // tokens in the data folder when it starts.
    ASSERT_TRUE(
        SeedRegisteredAccount(*server_, folder_ / "client", "owner@example.com", "Owner_1"));
    // Read before the client runs, so the later checks measure only what the shop took and do not
    // depend on the starting balance.
    const long long softAtStart = Player("soft_cents");
    ClientRun run = Play({"--buy-product", "2", "--checkout", "pay", "--buy-cosmetic", "--equip",
                          "--withdraw", "10", "--paypal", "payee@example.com"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out << run.log;

    const auto lines = JsonLines(run.out);
    const Json* purchase = FlowLine(lines, "purchase");
    const Json* cosmetic = FlowLine(lines, "cosmetic");
    const Json* withdraw = FlowLine(lines, "withdraw");
    ASSERT_TRUE(purchase && cosmetic && withdraw) << run.out;

    const std::string tid = (*purchase)["transaction_id"];
    EXPECT_TRUE((*purchase)["ok"].get<bool>());
    EXPECT_EQ(Cents((*purchase)["hard"]), 1999) << "the line shows the balance after the purchase";
    EXPECT_EQ(Cents((*purchase)["bonus"]), 400);
    const std::string serverLog = ReadFile(folder_ / "server" / "server.err");
    EXPECT_EQ(Occurrences(serverLog, "/payment 200"), 1) << "a double tap starts one checkout";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM transactions WHERE state = 'paid'"), 1);
    // One paid row alone would not prove that it is the purchase the client reported; the matching
    // id ties the two together.
    EXPECT_EQ(QueryText(server_->Database(), "SELECT id FROM transactions WHERE state = 'paid'"),
              tid);

    EXPECT_EQ((*cosmetic)["id"], 5);
    std::vector<int> equipped = (*cosmetic)["equipped"].get<std::vector<int>>();
    // Sorted so that the comparison does not depend on the order in which the client lists the
    // items. Cosmetic 5 has taken the place of the default avatar, 1, while 2 and 3 stay equipped.
    std::sort(equipped.begin(), equipped.end());
    EXPECT_EQ(equipped, (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM player_cosmetics WHERE cosmetic_id = 5 AND equipped = 1"),
              1);
    EXPECT_EQ(Count("SELECT equipped FROM player_cosmetics WHERE cosmetic_id = 1"), 0)
        << "the avatar's default is no longer equipped";
    // The avatar's 50 coins are 5000 cents. A second charge would leave the balance 10000 below
    // the start and fail here.
    EXPECT_EQ(Player("soft_cents"), softAtStart - 5000);
    EXPECT_EQ(Cents((*cosmetic)["soft"]), Player("soft_cents"));
    EXPECT_EQ(Occurrences(serverLog, "/equip 200"), 1)
        << "one equip request, for the one type changed";

    EXPECT_EQ((*withdraw)["message"], "Your withdrawal of $10.00 has been requested.");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM withdrawals WHERE state = 'requested' AND "
                    "amount_cents = 1000 AND paypal_email = 'payee@example.com'"),
              1);
    // The count above matches amount and address; this one has no such filter, so an extra request
    // with other details would show up here.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM withdrawals WHERE state = 'requested'"), 1);
    // The purchase brought 1999 cents and the withdrawal took 1000, which leaves 999.
    EXPECT_EQ(Player("hard_cents"), 999);
    EXPECT_EQ(Cents((*withdraw)["hard"]), 999);

    // Events by their attribution tokens: the purchase's attempt and success, the cash-out's
    // request and completion.
    const std::string events = ReadFile(folder_ / "client" / "attribution.jsonl");
    // The names keep their JSON quotes, so they match a whole string and not part of a longer one.
    // Each matching event overwrites found, so the last one decides: it must carry both the
    // transaction id and the price.
    for (const char* name : {"\"prchat\"", "\"prchok\""}) {
        bool found = false;
        for (const Json& event : JsonLines(events)) {
            if (!event.is_object() || event.dump().find(name) == std::string::npos) continue;
            found = event.dump().find(tid) != std::string::npos &&
                    event.dump().find("\"19.99\"") != std::string::npos;
        }
        EXPECT_TRUE(found) << name << " with the transaction and 19.99: " << events;
    }
    EXPECT_EQ(Occurrences(events, "\"cshreq\""), 1) << events;
    EXPECT_EQ(Occurrences(events, "\"cshcmp\""), 1) << events;

    // Asked for again: what is left is below the minimum, so the popup takes nothing and
    // nothing more is paid out.
    ClientRun again = Play({"--buy-cosmetic", "--withdraw", "10", "--paypal", "payee@example.com"});
    ASSERT_EQ(again.exitCode, 0) << again.err << again.log;
    const auto againLines = JsonLines(again.out);
    // The look survives the restart; the next avatar (300 coins) is more than the 50 left, and
    // its refusal takes nothing.
    const Json* look = FlowLine(againLines, "cosmetic");
    ASSERT_TRUE(look) << again.out;
    // A null id means that no cosmetic was bought in this run.
    EXPECT_TRUE((*look)["id"].is_null());
    std::vector<int> kept = (*look)["equipped"].get<std::vector<int>>();
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(Player("soft_cents"), softAtStart - 5000);
    const Json* second = FlowLine(againLines, "withdraw");
    ASSERT_TRUE(second) << again.out;
    EXPECT_FALSE((*second)["sent"].get<bool>());
    // The flow asks for 10, but with 9.99 left the field holds only the whole 9, and the request
    // is not sent.
    EXPECT_EQ((*second)["typed"], "9");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM withdrawals WHERE state = 'requested'"), 1);
    EXPECT_EQ(Player("hard_cents"), 999);
    // The pictures came from the server and stay in the data folder.
    EXPECT_TRUE(
        std::filesystem::is_regular_file(folder_ / "client" / "art" / "avatar" / "Icon_Owl.png"));
}

// A guest buys the same card, credited once; its cosmetic buy buttons are inert and its
// Withdraw opens the sign-up, never the withdraw popup.
TEST_F(ShopRoad, AGuestBuysButNeitherBuysCosmeticsNorWithdraws) {
    // No account is seeded, so the client starts without stored tokens and plays as a guest. The
    // purchase is expected to be paid although no --checkout is passed.
    Start("shop-guest");
    ClientRun run = Play({"--buy-product", "2", "--buy-cosmetic", "--withdraw", "10", "--paypal",
                          "payee@example.com"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out << run.log;
    const auto lines = JsonLines(run.out);
    const Json* purchase = FlowLine(lines, "purchase");
    const Json* cosmetic = FlowLine(lines, "cosmetic");
    const Json* withdraw = FlowLine(lines, "withdraw");
    ASSERT_TRUE(purchase && cosmetic && withdraw) << run.out;
    EXPECT_TRUE((*purchase)["ok"].get<bool>());
    EXPECT_EQ(Player("hard_cents"), 1999);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM transactions WHERE state = 'paid'"), 1);
    EXPECT_TRUE((*cosmetic)["inert"].get<bool>());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM player_cosmetics WHERE cosmetic_id = 5"), 0);
    EXPECT_EQ((*withdraw)["opened"], "SignUpPopup");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM withdrawals"), 0);
    // The database shows that nothing was withdrawn; the log also shows that the popup was never
    // opened.
    EXPECT_EQ(run.log.find("popup Withdraw"), std::string::npos);
}

// Only the provider's word credits: a cancelled or abandoned page, or a server without a
// checkout, leaves the balance as it was.
TEST_F(ShopRoad, APurchaseIsCreditedOnlyWhenThePageIsPaid) {
    struct Case {
        const char* name;
        bool sandbox;
        const char* checkout;
        const char* state;  // of the transaction; "" for none
        bool paid;
    };
    // In the cancel row, for example, the transaction must end as cancelled, both balances must
    // stay 0 and the client must show the retry message. The last row asks to pay as well, but its
    // server has no sandbox, so nothing may be credited.
    const Case cases[] = {{"pay", true, "pay", "paid", true},
                          {"cancel", true, "cancel", "cancelled", false},
                          {"close", true, "close", "pending", false},
                          {"no-sandbox", false, "pay", "", false}};
    for (const Case& c : cases) {
        Start(std::string("shop-checkout-") + c.name, c.sandbox);
        ClientRun run = Play({"--buy-product", "2", "--checkout", c.checkout});
        // An unpaid purchase is a normal outcome for the client, so the exit code is 0 in each
        // case and the result is read from the line.
        ASSERT_EQ(run.exitCode, 0) << c.name << run.err << run.log;
        const auto lines = JsonLines(run.out);
        const Json* purchase = FlowLine(lines, "purchase");
        ASSERT_TRUE(purchase) << c.name << run.out;
        EXPECT_EQ((*purchase)["ok"].get<bool>(), c.paid) << c.name;
        EXPECT_EQ(Player("hard_cents"), c.paid ? 1999 : 0) << c.name;
        EXPECT_EQ(Player("bonus_cents"), c.paid ? 400 : 0) << c.name;
        EXPECT_EQ(Cents((*purchase)["hard"]), Player("hard_cents")) << c.name;
        // Tests the first character, so the empty state goes to the else branch, where only the
        // absence of a paid transaction is required.
        if (*c.state) {
            EXPECT_EQ(QueryText(server_->Database(), "SELECT state FROM transactions"), c.state)
                << c.name;
            EXPECT_EQ(Count("SELECT COUNT(*) FROM transactions"), 1) << c.name;
        } else {
            EXPECT_EQ(Count("SELECT COUNT(*) FROM transactions WHERE state = 'paid'"), 0);
        }
        // The exact message is checked only where a checkout existed and was not paid, which means
        // the cancel and close cases.
        if (!c.paid && c.sandbox) {
            EXPECT_EQ((*purchase)["error"], "Payment couldn't go through, please retry.") << c.name;
        }
        // Start would otherwise construct the next server before the assignment destroyed this
        // one; the reset ends its lifetime first.
        server_.reset();
    }
}

}  // namespace
}  // namespace Velmora::Testing
