/*
 * Takes one withdrawal request from the form to a stored row. The amount is brought to cents,
 * checked against the payout method and the limits, compared with recent requests, then deducted
 * from the balance and recorded in state `requested`. Deduction and record belong to the same
 * transaction, so one does not stand without the other. No money is paid out here.
 */
#include "server/domain/withdrawals.hpp"

#include "server/domain/global_values.hpp"
#include "server/domain/validation.hpp"
#include "server/support/crypto.hpp"

namespace Velmora::Server {
namespace {

// Within this window a request by the same player for the same amount counts as a repeat.
constexpr int64_t kRepeatSeconds = 60;

Reply Refusal(const std::string& error) {
    return Reply::Fail(400, Json{{"state", false}, {"message", ""}, {"error", error}});
}

}  // namespace

Reply Withdrawals::Request(Transaction& tx, const Caller& caller, const BodyReader& body,
                           const std::string& peer_address) const {
    auto amount = body.Int("amount");
    auto paypal = body.Text("paypal_email");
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
    int64_t low = static_cast<int64_t>(GlobalValues::Get(tx, "STRIPE_MIN_PAYOUT_CENTS", 1000));
    int64_t high = static_cast<int64_t>(GlobalValues::Get(tx, "STRIPE_MAX_PAYOUT_CENTS", 10000));
    // Configured values can only narrow the range of $10 to $100: a minimum of 500 is raised to
    // 1000, and a maximum of 50000 is cut to 10000.
    low = std::max<int64_t>(low, 1000);
    high = std::min<int64_t>(high, 10000);
    // With a PayPal address an amount of 25 means 2500 cents and fits the default limits; without
    // one it means 25 cents and is refused.
    if (cents < low || cents > high) {
        char text[96];
        std::snprintf(text, sizeof text, "Withdrawals must be between $%.2f and $%.2f.",
                      low / 100.0, high / 100.0);
        return Refusal(text);
    }
    int64_t now = context_.Now();
    auto repeat = tx.QueryOne(
        "SELECT reply FROM withdrawals WHERE player_id = ? AND amount_cents = ? AND created_at >= ?"
        " ORDER BY created_at DESC LIMIT 1",
        {caller.player_id, cents, now - kRepeatSeconds});
    // Answered before the balance is touched, so a form sent twice is deducted once and gets the
    // stored reply again.
    if (repeat) return Reply::Ok(Json::parse(repeat->Text("reply")));
    // Test and deduction are one statement, so the balance cannot fall below zero between them. No
    // changed row means that the balance was too small.
    if (tx.Execute(
            "UPDATE players SET hard_cents = hard_cents - ? WHERE id = ? AND hard_cents >= ?",
            {cents, caller.player_id, cents}) == 0) {
        return Refusal("You cannot withdraw more than your cash balance.");
    }
    char message[96];
    std::snprintf(message, sizeof message, "Your withdrawal of $%.2f has been requested.",
                  cents / 100.0);
    // Also stored with the request below, where the repeat check finds it.
    Json reply{{"state", true}, {"message", message}};
    int64_t id;
    do {
        id = Crypto::RandomId();
    } while (tx.QueryInt("SELECT COUNT(*) FROM withdrawals WHERE id = ?", {id}) > 0);
    tx.Execute(
        "INSERT INTO withdrawals (id, player_id, amount_cents, method, paypal_email, peer_address,"
        " state, reply, created_at) VALUES (?, ?, ?, ?, ?, ?, 'requested', ?, ?)",
        {id, caller.player_id, cents, std::string(paypal ? "paypal" : "payout_account"),
         paypal ? Value(*paypal) : Value(), peer_address, reply.dump(), now});
    return Reply::Ok(reply);
}

}  // namespace Velmora::Server
