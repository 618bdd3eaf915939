/*
 * Sells products for real money and credits the player. `StartTransaction` stores a pending
 * transaction and returns the URL to pay at, either the sandbox page from `CheckoutPage` or the
 * provider's. Both the sandbox actions and `ApplyProviderNotice` end in `Settle`, the single place
 * that closes a transaction and raises the balances. The `state` column carries the control: it
 * leaves "pending" once, and the later calls find nothing to change.
 */
#include "server/domain/shop.hpp"

#include "server/domain/ledger.hpp"
#include "server/domain/money.hpp"
#include "server/support/crypto.hpp"

namespace Velmora::Server {
namespace {

// The player id must be bound first, as its placeholder comes before anything a caller appends.
// The outer brackets keep the OR together, so an added " AND p.id = ?" narrows the whole
// condition. A cancelled or pending purchase does not use up a first-purchase offer; only a paid
// one does.
constexpr const char* kOfferedProducts =
    "SELECT * FROM products p WHERE (p.is_first_purchase_only = 0 OR NOT EXISTS (SELECT 1 FROM"
    " transactions t WHERE t.player_id = ? AND t.state = 'paid'))";

// Amounts are stored as whole cents and flags as integers; both are converted here for the client.
Json ProductRecord(const Row& p) {
    return Json{{"product_id", p.Int("id")},
                {"name", p.Text("name")},
                {"pricing_id", p.Text("pricing_id")},
                {"virtual_currency_bonus", p.Text("virtual_currency_bonus")},
                {"description", p.Text("description")},
                {"stripe_payment_link", nullptr},
                {"type", p.Text("type")},
                {"price_type", p.Text("price_type")},
                {"price", Money::FromCents(p.Int("price_cents"))},
                {"bonus_amount", Money::FromCents(p.Int("bonus_cents"))},
                {"is_best_value", p.Int("is_best_value") != 0},
                {"is_first_purchase_only", p.Int("is_first_purchase_only") != 0},
                {"is_most_popular", p.Int("is_most_popular") != 0}};
}

// The page ends by telling the app to close the view. The message goes through
// the web view's page-to-app channel; a plain browser just shows the result.
std::string Page(const std::string& title, const std::string& body) {
    // Title and body are inserted as they stand, so callers pass finished HTML.
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
           "content=\"width=device-width, initial-scale=1\"><title>" +
           title +
           "</title><style>body{font-family:sans-serif;text-align:center;padding:2em}"
           "button{font-size:1.2em;margin:.5em;padding:.6em 1.4em}</style></head><body>" +
           body + "</body></html>";
}

// Each channel has its own try block, so a missing one does not keep the message from the other.
// The 800 ms delay leaves the result on screen for a moment before the view closes.
const char* kCloseScript =
    "<script>function closeView(){var m=JSON.stringify({path:'close'});"
    "try{window.webkit.messageHandlers.velmora.postMessage(m);}catch(e){}"
    "try{if(window.velmora&&window.velmora.postMessage)window.velmora.postMessage(m);}catch(e){}}"
    "setTimeout(closeView,800);</script>";

}  // namespace

// Accepts what `StartTransaction` creates: 16 random bytes as 32 lower-case hex digits. Upper case
// is refused. An id that passes holds only [0-9a-f] and needs no escaping in a URL or an HTML
// attribute.
bool Shop::IsTransactionId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

Json Shop::Products(Transaction& tx, int64_t player_id) const {
    Json list = Json::array();
    for (const Row& p :
         tx.Query(std::string(kOfferedProducts) + " ORDER BY p.position, p.id", {player_id})) {
        list.push_back(ProductRecord(p));
    }
    return list;
}

// Looks the product up through the same condition as the list, so a first-purchase offer can no
// longer be bought by its id once the player has paid for something.
Reply Shop::StartTransaction(Transaction& tx, const Caller& caller, int64_t product_id) const {
    auto product = tx.QueryOne(std::string(kOfferedProducts) + " AND p.id = ?",
                               {caller.player_id, product_id});
    if (!product) return Reply::Message(404, "This product is not available.");
    const DomainSettings& settings = context_.settings;
    // Tested before the insert, so a server without a payment page leaves no pending rows behind.
    if (!settings.sandbox_payments && settings.payment_checkout_url.empty()) {
        return Reply::Message(503, "Purchases are not available at the moment.");
    }
    std::string id = Crypto::RandomHex(16);
    // Price and bonus are copied into the transaction. A later change to the catalogue does not
    // alter what the page shows as the price or what `Settle` credits.
    tx.Execute(
        "INSERT INTO transactions (id, player_id, product_id, price_cents, bonus_cents, state,"
        " created_at) VALUES (?, ?, ?, ?, ?, 'pending', ?)",
        {id, caller.player_id, product_id, product->Int("price_cents"), product->Int("bonus_cents"),
         context_.Now()});
    return Reply::Ok(Json{{"state", true}, {"url", CheckoutUrl(id)}, {"transaction_id", id}});
}

std::string Shop::CheckoutUrl(const std::string& transaction_id) const {
    const DomainSettings& settings = context_.settings;
    // The query string keeps anything a client appends ("&...") out of the path.
    if (settings.sandbox_payments) {
        return settings.base_url + "/checkout/" + transaction_id + "?sandbox=1";
    }
    const std::string& page = settings.payment_checkout_url;
    // A configured page that already has a query, such as one ending in "?lang=en", gets
    // "&transaction_id=..."; a plain one gets "?transaction_id=...".
    return page + (page.find('?') == std::string::npos ? "?" : "&") +
           "transaction_id=" + transaction_id;
}

Reply Shop::Check(Transaction& tx, const std::string& transaction_id) const {
    // A malformed id gets the same 404 as an unknown one, without a query.
    auto row = IsTransactionId(transaction_id)
                   ? tx.QueryOne("SELECT state FROM transactions WHERE id = ?", {transaction_id})
                   : std::nullopt;
    if (!row) return Reply::Message(404, "This payment was not found.");
    // Pending and cancelled both answer "Not paid"; the reply does not tell them apart.
    bool paid = row->Text("state") == "paid";
    return Reply::Ok(Json{{"state", paid}, {"message", paid ? "Paid" : "Not paid"}});
}

// Only displays: the state changes when one of the two forms is posted. The buttons appear only
// while the transaction is pending, so reloading after payment shows the closed page.
std::optional<std::string> Shop::CheckoutPage(Transaction& tx, const std::string& transaction_id,
                                              const std::string& base_path) const {
    if (!IsTransactionId(transaction_id)) return std::nullopt;
    auto row = tx.QueryOne(
        "SELECT t.state, t.price_cents, p.name FROM transactions t JOIN products p ON"
        " p.id = t.product_id WHERE t.id = ?",
        {transaction_id});
    if (!row) return std::nullopt;
    if (row->Text("state") != "pending") {
        return Page("Checkout", "<h1>This checkout is closed.</h1>" + std::string(kCloseScript));
    }
    // 1250 cents are shown as "$12.50".
    char price[32];
    std::snprintf(price, sizeof price, "$%.2f", Money::FromCents(row->Int("price_cents")));
    std::string action = base_path + "/checkout/" + transaction_id;
    // Product names come from the catalogue; they hold no markup.
    return Page("Checkout", "<h1>Sandbox checkout</h1><p>" + row->Text("name") + " &mdash; " +
                                price + "</p><form method=\"post\" action=\"" + action +
                                "/pay\"><button type=\"submit\">Pay</button></form>"
                                "<form method=\"post\" action=\"" +
                                action +
                                "/cancel\"><button type=\"submit\">Cancel</button></form>");
}

// Returns a page for each known transaction, closed ones included; `nullopt` means the id is
// malformed or unknown.
std::optional<std::string> Shop::Settle(Transaction& tx, const std::string& transaction_id,
                                        bool paid) const {
    if (!IsTransactionId(transaction_id)) return std::nullopt;
    auto row = tx.QueryOne("SELECT * FROM transactions WHERE id = ?", {transaction_id});
    if (!row) return std::nullopt;
    std::string outcome;
    // The condition on "pending" inside the update is what makes the credit happen once. If the
    // notice arrives twice, the second update matches no row and the balances stay as they are.
    // Testing the state read above instead would let two concurrent calls both credit.
    if (tx.Execute(
            "UPDATE transactions SET state = ?, settled_at = ? WHERE id = ? AND state = 'pending'",
            {std::string(paid ? "paid" : "cancelled"), context_.Now(), transaction_id}) > 0) {
        if (paid) {
            // Price and bonus go to separate balances: a price of 1000 with a bonus of 200 adds
            // 1000 to `hard_cents` and 200 to `bonus_cents`.
            tx.Execute(
                "UPDATE players SET hard_cents = hard_cents + ?, bonus_cents = bonus_cents + ?"
                " WHERE id = ?",
                {row->Int("price_cents"), row->Int("bonus_cents"), row->Int("player_id")});
            // Must carry the same amounts as the update above, in the same transaction, or the
            // ledger no longer adds up to the balances.
            Ledger::Record(tx, row->Int("player_id"), "purchase", transaction_id,
                           {0, row->Int("price_cents"), row->Int("bonus_cents")}, context_.Now());
        }
        outcome = paid ? "<h1>Payment received. Thank you!</h1>" : "<h1>Payment cancelled.</h1>";
    } else {
        outcome = "<h1>This checkout is closed.</h1>";
    }
    return Page("Checkout", outcome + kCloseScript);
}

Reply Shop::ApplyProviderNotice(Transaction& tx, const Json& notice) const {
    // The order matters: `contains` comes before each index, because indexing a const `Json` with
    // a missing key is not allowed.
    if (!notice.is_object() || !notice.contains("transaction_id") ||
        !notice["transaction_id"].is_string() || !notice.contains("state") ||
        !notice["state"].is_string()) {
        return Reply::Message(400, "The notice could not be read.");
    }
    std::string id = notice["transaction_id"];
    std::string state = notice["state"];
    if (state != "paid" && state != "cancelled") return Reply::Message(400, "Unknown state.");
    // Only the presence of the page is used. A notice for a transaction already closed therefore
    // still gets an Ok reply and changes nothing, even "cancelled" after "paid".
    if (!Settle(tx, id, state == "paid")) return Reply::Message(404, "This payment was not found.");
    return Reply::Ok(Json{{"state", true}});
}

}  // namespace Velmora::Server
