/*
 * Plays purchases and withdrawals over HTTP, comparing the replies with the cent balances in the
 * database. A purchase opens a transaction with an id and a payment address, and is credited
 * either by the sandbox page or by a provider notice signed with an HMAC; the harness options
 * decide which of the two exists. Withdrawals start from balances written straight into the
 * players table, and cover units, limits, the mailed code for a new address and repeated requests.
 * Many checks are about what must not move: a refused or repeated step leaves the balance as it
 * was.
 */
#include <gtest/gtest.h>

#include "server/support/crypto.hpp"
#include "tests/server/server_harness.hpp"

namespace Velmora::Server::Testing {
namespace {

std::string G(const GuestLogin& guest, const std::string& rest) {
    return "/guests/" + std::to_string(guest.id) + rest;
}

// Has the shape of the harness's adjust parameter, so tests pass it by name.
void Sandbox(ServerOptions& options) {
    options.settings.sandbox_payments = true;
}

// Follows one transaction from unpaid to paid, then repeats the payment and tries to cancel it.
// Product 1 is the first-purchase offer, so the test also checks that paying removes it from the
// list.
TEST(ShopFlow, ACheckoutPaidOnTheSandboxPageIsCreditedOnce) {
    ServerHarness h(Sandbox);
    GuestLogin guest = h.NewGuest();
    Json products = h.AsGuest(guest, "GET", G(guest, "/products")).body;
    ASSERT_EQ(products.size(), 3u);
    EXPECT_TRUE(products[0]["is_first_purchase_only"].get<bool>());

    HttpReply started = h.AsGuest(guest, "POST", G(guest, "/products/1/payment"));
    ASSERT_EQ(started.status, 200) << started.raw;
    std::string tid = started.body["transaction_id"];
    std::string url = started.body["url"];
    EXPECT_EQ(tid.size(), 32u);
    // rfind with position 0 can match only at the very start, so a result of 0 means the address
    // begins with this prefix.
    EXPECT_EQ(url.rfind(h.server().BaseAddress() + "/checkout/" + tid, 0), 0u) << url;

    std::string check = "/payment/" + tid + "/verification";
    EXPECT_EQ(h.Call("GET", check).status, 200);
    // Opening a checkout is not paying: the state stays false until the pay action below.
    EXPECT_FALSE(h.Call("GET", check).body["state"].get<bool>());

    // A plain client stands in for the player's browser. It sends no guest token, so the checkout
    // page has to work from the transaction id alone.
    httplib::Client browser("127.0.0.1", h.server().port());
    // The extra query parameters must not keep the page from being served.
    auto page = browser.Get(("/checkout/" + tid + "?sandbox=1&access_token=5").c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("/checkout/" + tid + "/pay"), std::string::npos);
    auto paid = browser.Post(("/checkout/" + tid + "/pay").c_str());
    ASSERT_TRUE(paid);
    EXPECT_NE(paid->body.find("close"), std::string::npos);
    EXPECT_TRUE(h.Call("GET", check).body["state"].get<bool>());
    // Product 1 credits two balances, 199 cents of cash and 100 of bonus. A second credit would
    // show as 398 below.
    EXPECT_EQ(h.Cents(guest.id, "hard_cents"), 199);
    EXPECT_EQ(h.Cents(guest.id, "bonus_cents"), 100);

    // Paying again, or cancelling afterwards, changes nothing.
    browser.Post(("/checkout/" + tid + "/pay").c_str());
    browser.Post(("/checkout/" + tid + "/cancel").c_str());
    EXPECT_EQ(h.Cents(guest.id, "hard_cents"), 199);
    EXPECT_TRUE(h.Call("GET", check).body["state"].get<bool>());
    // The first-purchase offer is gone.
    EXPECT_EQ(h.AsGuest(guest, "GET", G(guest, "/products")).body.size(), 2u);
    // Asking for the offer directly is refused as well, so hiding it from the list is not the sole
    // barrier.
    EXPECT_EQ(h.AsGuest(guest, "POST", G(guest, "/products/1/payment")).status, 404);
}

// The reverse order of the previous test: cancelling comes first, and the later payment must not
// revive the transaction.
TEST(ShopFlow, ACancelledCheckoutIsNeverCredited) {
    ServerHarness h(Sandbox);
    GuestLogin guest = h.NewGuest();
    std::string tid =
        h.AsGuest(guest, "POST", G(guest, "/products/2/payment")).body["transaction_id"];
    httplib::Client browser("127.0.0.1", h.server().port());
    browser.Post(("/checkout/" + tid + "/cancel").c_str());
    browser.Post(("/checkout/" + tid + "/pay").c_str());
    EXPECT_FALSE(h.Call("GET", "/payment/" + tid + "/verification").body["state"].get<bool>());
    EXPECT_EQ(h.Cents(guest.id, "hard_cents"), 0);
    // The id has the 32 characters of a real one but was never issued, so the 404 is about an
    // unknown transaction and not about its length.
    EXPECT_EQ(h.Call("GET", "/payment/0123456789abcdef0123456789abcdef/verification").status, 404);
    EXPECT_EQ(browser.Get("/checkout/0123456789abcdef0123456789abcdef")->status, 404);
}

// With an address the amount counts whole units, without one it counts hundredths. 25 with an
// address takes 2500 of the 3000 cents and leaves 500, whereas 2500 with an address would mean
// 250000 cents and is refused. Refused cases must leave the full 3000.
TEST(ShopFlow, WithdrawalsFollowTheFormsUnitAndRange) {
    struct Case {
        const char* name;
        Json body;
        int status;
        int64_t cash_after;
    };
    ServerHarness h;
    const Case cases[] = {
        {"whole units with an address",
         {{"amount", 25}, {"paypal_email", "me@example.com"}},
         200,
         500},
        {"hundredths sent with an address",
         {{"amount", 2500}, {"paypal_email", "me@example.com"}},
         400,
         3000},
        {"below the minimum", {{"amount", 5}, {"paypal_email", "me@example.com"}}, 400, 3000},
        {"more than the cash", {{"amount", 40}, {"paypal_email", "me@example.com"}}, 400, 3000},
        {"a bad address", {{"amount", 25}, {"paypal_email", "me@"}}, 400, 3000},
        {"no payout account connected", {{"amount", 2500}}, 400, 3000},
        {"no amount", {{"paypal_email", "me@example.com"}}, 400, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // c refers into the array, so the pointer difference is its index. Names payee0, payee1
        // and so on give each case its own account and balance.
        AccountLogin account = h.NewAccount("payee" + std::to_string(&c - cases));
        h.server().store().Write([&](Transaction& tx) {
            // The bonus is set to a nonzero amount so that the last check can show a withdrawal
            // leaves it alone.
            tx.Execute("UPDATE players SET hard_cents = 3000, bonus_cents = 700 WHERE id = ?",
                       {account.id});
            // An address paid before: no confirmation is asked (that has its own test).
            tx.Execute("INSERT INTO payout_addresses VALUES (?, 'me@example.com', 0)",
                       {account.id});
            return true;
        });
        HttpReply reply = h.AsAccount(account, "POST", "/accounts/-1/balance/withdraw", c.body);
        EXPECT_EQ(reply.status, c.status) << reply.raw;
        if (c.status == 200) {
            EXPECT_EQ(reply.body["message"], "Your withdrawal of $25.00 has been requested.");
            EXPECT_FALSE(reply.body.contains("error"));
        } else {
            // A refusal has to tell the player something, whatever the wording.
            EXPECT_FALSE(reply.body["error"].get<std::string>().empty());
        }
        EXPECT_EQ(h.Cents(account.id, "hard_cents"), c.cash_after);
        EXPECT_EQ(h.Cents(account.id, "bonus_cents"), 700);
    }
}

// A stolen session must not send the balance to a new address: the first withdrawal there
// waits, with nothing taken, for the code mailed to the account's own e-mail.
TEST(ShopFlow, AWithdrawalToANewAddressWaitsForTheMailedCode) {
    ServerHarness h;
    AccountLogin account = h.NewAccount("payee");
    AccountLogin other = h.NewAccount("other");
    h.server().store().Write([&](Transaction& tx) {
        tx.Execute("UPDATE players SET hard_cents = 5000 WHERE id IN (?, ?)",
                   {account.id, other.id});
        return true;
    });
    const std::string withdraw = "/accounts/-1/balance/withdraw";
    const std::string confirm = withdraw + "/confirm";
    // Mixed case on purpose: the last withdrawal writes the same address in lower case and must be
    // taken as known.
    Json body{{"amount", 25}, {"paypal_email", "New@Example.com"}};
    // Kept so that the payout code can be told apart from the one mailed at sign-up, since
    // LastCode returns just the newest.
    std::string signup_code = h.LastCode(account.email);
    HttpReply held = h.AsAccount(account, "POST", withdraw, body);
    ASSERT_EQ(held.status, 200) << held.raw;
    EXPECT_TRUE(held.body["needs_confirmation"].get<bool>());
    EXPECT_EQ(h.Cents(account.id, "hard_cents"), 5000);
    std::string code = h.LastCode(account.email);
    ASSERT_FALSE(code.empty());
    EXPECT_NE(code, signup_code);
    // Asking again while the first request waits gives the same answer and opens no second
    // verification.
    EXPECT_EQ(h.AsAccount(account, "POST", withdraw, body).body, held.body);  // a repeat
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM verifications WHERE purpose = 'payout'"), 1);

    // Adding one gives a wrong code of the same length, such as 482914 for 482913. 999999 would
    // grow to seven digits, so it turns into 100000 instead.
    int wrong = std::stoi(code) == 999999 ? 100000 : std::stoi(code) + 1;
    EXPECT_EQ(h.AsAccount(account, "POST", confirm, {{"verification_code", wrong}}).status, 400);
    // The right code from another account's session is refused: a code belongs to the account it
    // was mailed for.
    EXPECT_EQ(h.AsAccount(other, "POST", confirm, {{"verification_code", std::stoi(code)}}).status,
              400);
    // The empty braces make a null Json, which ClientBody turns into an object, so the request
    // carries the client fields but no code.
    EXPECT_EQ(h.AsAccount(account, "POST", confirm, {}).status, 400);
    EXPECT_EQ(h.Cents(account.id, "hard_cents"), 5000);
    EXPECT_EQ(h.Cents(other.id, "hard_cents"), 5000);

    // The refused attempts above have not used the code up. It now releases the held request, and
    // 5000 - 2500 leaves 2500.
    HttpReply confirmed =
        h.AsAccount(account, "POST", confirm, {{"verification_code", std::stoi(code)}});
    ASSERT_EQ(confirmed.status, 200) << confirmed.raw;
    EXPECT_EQ(confirmed.body["message"], "Your withdrawal of $25.00 has been requested.");
    EXPECT_EQ(h.Cents(account.id, "hard_cents"), 2500);
    // The code works once.
    EXPECT_EQ(
        h.AsAccount(account, "POST", confirm, {{"verification_code", std::stoi(code)}}).status,
        400);
    EXPECT_EQ(h.Cents(account.id, "hard_cents"), 2500);

    // The address is known now: the next withdrawal there goes at once.
    h.clock().Advance(61);
    HttpReply again = h.AsAccount(account, "POST", withdraw,
                                  {{"amount", 10}, {"paypal_email", "new@example.com"}});
    EXPECT_EQ(again.status, 200) << again.raw;
    EXPECT_FALSE(again.body.contains("needs_confirmation"));
    // Ten whole units are 1000 cents, so 2500 falls to 1500 without another code.
    EXPECT_EQ(h.Cents(account.id, "hard_cents"), 1500);
    // The two are the confirmed 25 and the direct 10. Neither the repeat nor the refused codes
    // left a further request.
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM withdrawals WHERE player_id = ? AND"
                         " state = 'requested'",
                         {account.id}),
              2);
}

TEST(ShopFlow, AConnectedPayoutAccountSendsHundredthsAndARepeatIsHeldOnce) {
    ServerHarness h;
    AccountLogin account = h.NewAccount("payee");
    h.server().store().Write([&](Transaction& tx) {
        // The connection is set directly in the table, which spares the test a payout provider.
        tx.Execute("UPDATE players SET hard_cents = 5000, is_stripe_connected = 1 WHERE id = ?",
                   {account.id});
        return true;
    });
    HttpReply first =
        h.AsAccount(account, "POST", "/accounts/-1/balance/withdraw", {{"amount", 1250}});
    // The harness clock has not moved since the first request, so this is the same request at the
    // same moment.
    HttpReply repeat =
        h.AsAccount(account, "POST", "/accounts/-1/balance/withdraw", {{"amount", 1250}});
    EXPECT_EQ(first.status, 200) << first.raw;
    EXPECT_EQ(first.body, repeat.body);
    // Without an address 1250 means $12.50, so 5000 becomes 3750. Taking the repeat as well would
    // leave 2500.
    EXPECT_EQ(h.Cents(account.id, "hard_cents"), 3750);
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM withdrawals WHERE player_id = ?", {account.id}), 1);
    // Guests cannot withdraw: the route needs an account token.
    GuestLogin guest = h.NewGuest();
    // The body is otherwise well formed and the path names the guest's own id, so the 401 comes
    // from the kind of token.
    EXPECT_EQ(
        h.AsGuest(guest, "POST", "/accounts/" + std::to_string(guest.id) + "/balance/withdraw",
                  {{"amount", 10}, {"paypal_email", "g@example.com"}})
            .status,
        401);
}

TEST(ShopFlow, OnlyASignedProviderNoticeCreditsOutsideTheCheckoutPage) {
    ServerHarness h([](ServerOptions& options) {
        options.payment_webhook_key = "provider-key";
        options.settings.payment_checkout_url = "https://pay.example.com/checkout";
    });
    GuestLogin guest = h.NewGuest();
    std::string tid =
        h.AsGuest(guest, "POST", G(guest, "/products/3/payment")).body["transaction_id"];
    httplib::Client provider("127.0.0.1", h.server().port());
    // The signature covers exact bytes, so the notice is serialised once and the same string is
    // both signed and sent.
    std::string notice = Json{{"transaction_id", tid}, {"state", "paid"}}.dump();
    auto send = [&](const std::string& signature) {
        return provider
            .Post("/payment/webhook", {{"Velmora-Signature", signature}}, notice,
                  "application/json")
            ->status;
    };
    // The first signature has the wrong length for a SHA-256 digest; the second has the right form
    // but is made with another key. Both must be refused before the balance changes.
    EXPECT_EQ(send("00"), 401);
    EXPECT_EQ(send(Crypto::HmacSha256Hex("wrong-key", notice)), 401);
    EXPECT_EQ(h.Cents(guest.id, "hard_cents"), 0);
    EXPECT_EQ(send(Crypto::HmacSha256Hex("provider-key", notice)), 200);
    // A repeat is answered with 200 like the first, yet credited once: the balance is 1999, not
    // 3998.
    EXPECT_EQ(send(Crypto::HmacSha256Hex("provider-key", notice)), 200);  // a repeated notice
    EXPECT_EQ(h.Cents(guest.id, "hard_cents"), 1999);
    EXPECT_EQ(h.Cents(guest.id, "bonus_cents"), 400);
    // Without a key the route does not exist.
    ServerHarness plain;
    // A second harness can run beside the first because each has its own folder, database and
    // port.
    httplib::Client other("127.0.0.1", plain.server().port());
    EXPECT_EQ(other.Post("/payment/webhook", notice, "application/json")->status, 404);
}

// Outside the sandbox the player pays on the provider's page, and nothing but the provider's
// signed notice credits: the sandbox's pay action does not exist, whatever the player tries.
TEST(ShopFlow, WithoutTheSandboxATransactionIsCreditedOnlyByTheSignedNotice) {
    // Each case starts its own server with these two payment settings; the sandbox stays off in
    // both.
    struct Case {
        const char* name;
        std::string webhook_key;
        std::string checkout_url;
    };
    const Case cases[] = {
        {"a webhook key and the provider's page", "provider-key",
         "https://pay.example.com/checkout?shop=velmora"},
        {"neither the key nor the sandbox", "", "https://pay.example.com/checkout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerHarness h([&](ServerOptions& options) {
            options.payment_webhook_key = c.webhook_key;
            options.settings.payment_checkout_url = c.checkout_url;
        });
        GuestLogin guest = h.NewGuest();
        HttpReply started = h.AsGuest(guest, "POST", G(guest, "/products/3/payment"));
        ASSERT_EQ(started.status, 200) << started.raw;
        std::string tid = started.body["transaction_id"];
        // An address that already has a query is extended with &, otherwise with ?. The first case
        // therefore ends in ?shop=velmora&transaction_id= and the id.
        std::string joiner = c.checkout_url.find('?') == std::string::npos ? "?" : "&";
        EXPECT_EQ(started.body["url"], c.checkout_url + joiner + "transaction_id=" + tid);

        httplib::Client player("127.0.0.1", h.server().port());
        EXPECT_EQ(player.Get(("/checkout/" + tid).c_str())->status, 404);
        EXPECT_EQ(player.Post(("/checkout/" + tid + "/pay").c_str())->status, 404);
        std::string notice = Json{{"transaction_id", tid}, {"state", "paid"}}.dump();
        auto forged = player.Post("/payment/webhook",
                                  {{"Velmora-Signature", Crypto::HmacSha256Hex("guess", notice)}},
                                  notice, "application/json");
        // The exact status depends on the case: with a key a bad signature gives 401, without one
        // the route is missing and gives 404. What matters here is that it is not accepted.
        EXPECT_NE(forged->status, 200);
        EXPECT_FALSE(h.Call("GET", "/payment/" + tid + "/verification").body["state"].get<bool>());
        EXPECT_EQ(h.Cents(guest.id, "hard_cents"), 0);

        // Without a key there is no signature the server could accept, so this case ends with the
        // transaction unpaid.
        if (c.webhook_key.empty()) continue;
        auto signed_notice =
            player.Post("/payment/webhook",
                        {{"Velmora-Signature", Crypto::HmacSha256Hex(c.webhook_key, notice)}},
                        notice, "application/json");
        EXPECT_EQ(signed_notice->status, 200);
        // The earlier forged notice did not spoil the transaction: a properly signed one still
        // credits product 3 in full.
        EXPECT_EQ(h.Cents(guest.id, "hard_cents"), 1999);
    }
}

// Covers both ends of the payment settings: with no way to pay, a purchase is turned down at the
// start; with the sandbox and a webhook key together, the server must not come up.
TEST(ShopFlow, AServerWithNoProviderSellsNothingAndOneWithTwoRefusesToStart) {
    ServerHarness h;
    GuestLogin guest = h.NewGuest();
    HttpReply started = h.AsGuest(guest, "POST", G(guest, "/products/3/payment"));
    EXPECT_EQ(started.status, 503) << started.raw;
    EXPECT_FALSE(started.body.contains("url"));
    // The refusal comes before anything is stored, so no unpaid transaction is left behind.
    EXPECT_EQ(h.QueryInt("SELECT COUNT(*) FROM transactions"), 0);

    // Built by hand because the harness constructor starts its server at once, and the failure has
    // to be caught at Bind.
    ServerOptions both;
    both.port = 0;
    // Placed in the harness's folder, so it is removed with it. refused is declared after h and is
    // therefore destroyed before that happens.
    both.database = h.folder() / "second.db";
    both.payment_webhook_key = "provider-key";
    both.settings.sandbox_payments = true;
    VelmoraServer refused(both);
    // Constructing the server with both settings is allowed; the conflict is reported when it
    // binds.
    EXPECT_THROW(refused.Bind(), std::runtime_error);
}

}  // namespace
}  // namespace Velmora::Server::Testing
