/*
 * Turns a player's withdrawal request into a row in withdrawals and takes the amount from
 * hard_cents. Request checks the form, the limits and the balance, then either goes straight to
 * Release or, for a PayPal address not yet confirmed, to Hold, which mails a code. Confirm matches
 * a code to a held row and ends in Release too. A row starts as 'held' and Release moves it to
 * 'requested' or 'cancelled'. The methods work in the transaction passed to them, so the row, the
 * balance and the ledger entry belong together.
 */
#include "server/domain/withdrawals.hpp"

#include "server/domain/global_values.hpp"
#include "server/domain/ledger.hpp"
#include "server/domain/sign_up.hpp"
#include "server/domain/validation.hpp"
#include "server/support/crypto.hpp"

namespace Velmora::Server {
namespace {

// Seconds during which the same amount from the same player counts as a repeat: at time 1000, rows
// created at 940 or later match.
constexpr int64_t kRepeatSeconds = 60;

Reply Refusal(const std::string& error) {
    return Reply::Fail(400, Json{{"state", false}, {"message", ""}, {"error", error}});
}

}  // namespace

Reply Withdrawals::Request(Transaction& tx, const Caller& caller, const BodyReader& body,
                           const std::string& peer_address) const {
    auto amount = body.Int("amount");
    auto paypal = body.Text("paypal_email");
    // The amount is dereferenced from here on, so a missing one has to leave first.
    if (!amount) return Refusal("Please enter an amount.");
    // The unit follows the form: whole units with an address, hundredths without.
    int64_t cents = paypal ? *amount * 100 : *amount;
    if (*amount <= 0 || *amount > 100000000) return Refusal("Please enter a valid amount.");
    auto player = tx.QueryOne("SELECT hard_cents, is_stripe_connected FROM players WHERE id = ?",
                              {caller.player_id});
    if (paypal) {
        if (!Validation::IsValidEmail(*paypal))
            return Refusal("Please enter a valid PayPal e-mail.");
    } else if (player->Int("is_stripe_connected") == 0) {
        return Refusal("Please connect a payout account first.");
    }
    // Settings can only narrow the range of 1000 to 10000 cents: a stored minimum of 500 is raised
    // to 1000 and a stored maximum of 20000 is cut to 10000, while a maximum of 5000 stands. A
    // minimum above the maximum refuses all amounts.
    int64_t low = static_cast<int64_t>(GlobalValues::Get(tx, "STRIPE_MIN_PAYOUT_CENTS", 1000));
    int64_t high = static_cast<int64_t>(GlobalValues::Get(tx, "STRIPE_MAX_PAYOUT_CENTS", 10000));
    low = std::max<int64_t>(low, 1000);
    high = std::min<int64_t>(high, 10000);
    // Both limits are in cents. With the default settings, 25 with an address becomes 2500 and
    // passes, while 25 without one stays 25 cents and is refused.
    if (cents < low || cents > high) {
        char text[96];
        std::snprintf(text, sizeof text, "Withdrawals must be between $%.2f and $%.2f.",
                      low / 100.0, high / 100.0);
        return Refusal(text);
    }
    int64_t now = context_.Now();
    // Lower case makes two spellings of one address match in payout_addresses.
    std::string address = paypal ? LowerCase(*paypal) : std::string();
    auto repeat = tx.QueryOne(
        "SELECT reply FROM withdrawals WHERE player_id = ? AND amount_cents = ? AND created_at >= ?"
        " AND state != 'cancelled' ORDER BY created_at DESC LIMIT 1",
        {caller.player_id, cents, now - kRepeatSeconds});
    // The stored reply goes out before the balance check, because the first request may already
    // have taken the money: with 1500 cents, a repeat of a 1000 cent withdrawal would otherwise be
    // refused against the remaining 500. A repeat of a held request also returns here, so no
    // second code is mailed.
    if (repeat) return Reply::Ok(Json::parse(repeat->Text("reply")));
    // An early answer only. Release tests the balance again as it deducts, since a held withdrawal
    // reserves nothing and the balance can fall before it is confirmed.
    if (player->Int("hard_cents") < cents) {
        return Refusal("You cannot withdraw more than your cash balance.");
    }
    if (paypal && tx.QueryInt("SELECT COUNT(*) FROM payout_addresses WHERE player_id = ? AND"
                              " address = ?",
                              {caller.player_id, address}) == 0) {
        return Hold(tx, caller, cents, address, peer_address);
    }
    int64_t id = NewId(tx);
    // Release needs an existing row to update, so this one starts as 'held' with an empty reply.
    // It has no verification_id, which keeps it out of the query in Confirm.
    tx.Execute(
        "INSERT INTO withdrawals (id, player_id, amount_cents, method, paypal_email, peer_address,"
        " state, reply, created_at, payout_address) VALUES (?, ?, ?, ?, ?, ?, 'held', '{}', ?, ?)",
        {id, caller.player_id, cents, std::string(paypal ? "paypal" : "payout_account"),
         paypal ? Value(*paypal) : Value(), peer_address, now, paypal ? Value(address) : Value()});
    return Release(tx, caller, id, cents);
}

int64_t Withdrawals::NewId(Transaction& tx) const {
    int64_t id;
    do {
        id = Crypto::RandomId();
    } while (tx.QueryInt("SELECT COUNT(*) FROM withdrawals WHERE id = ?", {id}) > 0);
    return id;
}

Reply Withdrawals::Hold(Transaction& tx, const Caller& caller, int64_t cents,
                        const std::string& address, const std::string& peer_address) const {
    auto account = tx.QueryOne("SELECT email FROM players WHERE id = ?", {caller.player_id});
    if (!account || account->IsNull("email")) {
        return Refusal("Please add an e-mail address to your account first.");
    }
    std::string email = account->Text("email");
    if (verifications_.TooManyRequests(tx, caller.player_id, email)) {
        return Reply::Fail(429,
                           Json{{"state", false},
                                {"message", ""},
                                {"error", "Too many codes were asked for. Please retry later."}});
    }
    // The id is drawn before the row exists because the two records refer to each other: the
    // verification takes it as its target, and the row stores the verification's id. The row is
    // inserted last, so a failed mailing leaves no held withdrawal behind.
    int64_t id = NewId(tx);
    int64_t verification = verifications_.Create(tx, "payout", caller.player_id, email, id, true);
    if (verification == 0) {
        return Reply::Fail(503, Json{{"state", false},
                                     {"message", ""},
                                     {"error", "The code could not be mailed. Please retry."}});
    }
    Json reply{{"state", true},
               {"message",
                "This PayPal address is new: confirm the withdrawal with the code we "
                "mailed to your account's e-mail address."},
               {"needs_confirmation", true}};
    tx.Execute(
        "INSERT INTO withdrawals (id, player_id, amount_cents, method, paypal_email, peer_address,"
        " state, reply, created_at, payout_address, verification_id) VALUES (?, ?, ?, 'paypal', ?,"
        " ?, 'held', ?, ?, ?, ?)",
        {id, caller.player_id, cents, address, peer_address, reply.dump(), context_.Now(), address,
         verification});
    return Reply::Ok(reply);
}

Reply Withdrawals::Release(Transaction& tx, const Caller& caller, int64_t withdrawal_id,
                           int64_t cents) const {
    // Test and deduction are one statement, so the balance cannot go below zero here. With 1500
    // cents and two held withdrawals of 1000, the first leaves 500 and the second changes no row
    // and is cancelled.
    if (tx.Execute(
            "UPDATE players SET hard_cents = hard_cents - ? WHERE id = ? AND hard_cents >= ?",
            {cents, caller.player_id, cents}) == 0) {
        tx.Execute("UPDATE withdrawals SET state = 'cancelled' WHERE id = ?", {withdrawal_id});
        return Refusal("You cannot withdraw more than your cash balance.");
    }
    Ledger::Record(tx, caller.player_id, "withdrawal", std::to_string(withdrawal_id), {0, -cents},
                   context_.Now());
    char message[96];
    std::snprintf(message, sizeof message, "Your withdrawal of $%.2f has been requested.",
                  cents / 100.0);
    Json reply{{"state", true}, {"message", message}};
    // Replaces the placeholder or the request for a code, so a repeat within the window now gets
    // this final answer.
    tx.Execute("UPDATE withdrawals SET state = 'requested', reply = ? WHERE id = ?",
               {reply.dump(), withdrawal_id});
    return Reply::Ok(reply);
}

Reply Withdrawals::Confirm(Transaction& tx, const Caller& caller, const BodyReader& body) const {
    auto code = body.Int("verification_code");
    if (!code) return Refusal("Please enter the code from the e-mail.");
    // Each held withdrawal has its own code; a miss costs an attempt on every one.
    for (const Row& held :
         tx.Query("SELECT id, amount_cents, payout_address, verification_id FROM withdrawals"
                  " WHERE player_id = ? AND state = 'held' AND verification_id IS NOT NULL AND"
                  " created_at >= ? ORDER BY created_at DESC LIMIT 5",
                  {caller.player_id, context_.Now() - Verifications::kLifetimeSeconds})) {
        // The purpose must be the same text that Hold gave to Create.
        auto verification = verifications_.Check(tx, held.Int("verification_id"), "payout",
                                                 caller.player_id, *code);
        if (!verification) continue;
        // The code is spent before Release runs, whether or not the balance then covers the
        // amount.
        tx.Execute("UPDATE verifications SET used = 1, verified_at = ? WHERE id = ?",
                   {context_.Now(), held.Int("verification_id")});
        Reply reply = Release(tx, caller, held.Int("id"), held.Int("amount_cents"));
        // The address becomes known only once a withdrawal to it has gone through; from then on
        // Request skips Hold for it. Ignoring duplicates covers two held withdrawals to one
        // address that are both confirmed.
        if (reply.Succeeded()) {
            tx.Execute(
                "INSERT OR IGNORE INTO payout_addresses (player_id, address, confirmed_at)"
                " VALUES (?, ?, ?)",
                {caller.player_id, held.Text("payout_address"), context_.Now()});
        }
        // Leaving at the first match means one code releases at most one withdrawal.
        return reply;
    }
    return Refusal("This code is not right, was already used or has expired.");
}

}  // namespace Velmora::Server
