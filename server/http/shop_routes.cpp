/*
 * Connects the shop and withdrawal endpoints to the domain services. Routes registered with Add
 * are handed a transaction and return a Reply; the payment notice and the sandbox checkout use
 * AddRaw, so their handlers open their own transactions on the store and write the response
 * themselves. A purchase is started by the payment route, settled by a signed notice or the
 * checkout page, and looked up by the verification route. Handlers keep references to the services
 * and the store, which must outlive the HTTP server.
 */
#include "server/http/routes.hpp"
#include "server/support/crypto.hpp"

namespace Velmora::Server {
namespace {

// Sends the HTML as given, so any escaping is up to the code that builds the page.
void WritePage(httplib::Response& response, int status, const std::string& html) {
    response.status = status;
    response.set_content(html, "text/html; charset=utf-8");
}

// The sandbox checkout page and its two actions: a local stand-in for a provider, which
// pays without money. Only a server started with it has these routes.
void AddSandboxCheckout(RouteTable& routes);

}  // namespace

void AddShopRoutes(RouteTable& routes, const std::string& webhook_key, bool sandbox_payments) {
    Services& s = routes.services();
    routes.Add({.method = "GET",
                .pattern = "/{kind}/{id}/products",
                .caller = CallerKind::Either,
                .writes = false,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller& caller) {
                    return Reply::Ok(s.shop.Products(tx, caller.player_id));
                }});
    routes.Add({.method = "POST",
                .pattern = "/{kind}/{id}/products/{id}/payment",
                .caller = CallerKind::Either,
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller& caller) {
                    // Captures count from 1: in /guests/7/products/3/payment they are "guests", 7
                    // and 3, so the product is the third. The player is taken from `caller`, not
                    // from the path.
                    return s.shop.StartTransaction(tx, caller, c.PathId(3));
                }});
    routes.Add({.method = "GET",
                .pattern = "/payment/{tid}/verification",
                .writes = false,
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller&) {
                    return s.shop.Check(tx, c.PathText(1));
                }});
    routes.Add({.method = "POST",
                .pattern = "/accounts/{id}/balance/withdraw",
                .caller = CallerKind::Account,
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller& caller) {
                    return s.withdrawals.Request(tx, caller, BodyReader(c.body), c.peer);
                }});
    routes.Add({.method = "POST",
                .pattern = "/accounts/{id}/balance/withdraw/confirm",
                .caller = CallerKind::Account,
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller& caller) {
                    return s.withdrawals.Confirm(tx, caller, BodyReader(c.body));
                }});

    // Has to come before the return below: a sandbox server runs without a webhook key and would
    // otherwise get no checkout routes.
    if (sandbox_payments) AddSandboxCheckout(routes);

    // The provider's signed notice: the only credit outside the sandbox checkout.
    if (webhook_key.empty()) return;
    // The handler outlives this call, so it copies the key but refers to the store and services,
    // which the server owns.
    Store& store = routes.store();
    routes.AddRaw(
        "POST", "/payment/webhook",
        [&s, &store, webhook_key](const httplib::Request& request, httplib::Response& response) {
            // Computed over the raw bytes, before parsing: the same JSON written with other
            // spacing would give another hash. A missing header reads as an empty string, which
            // never equals the hex digest and ends in the 401.
            std::string expected = Crypto::HmacSha256Hex(webhook_key, request.body);
            std::string signature = request.get_header_value("Velmora-Signature");
            if (!Crypto::EqualInConstantTime(expected, signature)) {
                RouteTable::WriteJson(response, 401,
                                      Json{{"state", false}, {"message", "Bad signature."}});
                return;
            }
            // With exceptions off, malformed JSON becomes a discarded value, so
            // ApplyProviderNotice must cope with one.
            Json notice = Json::parse(request.body, nullptr, false);
            Reply reply;
            store.Write([&](Transaction& tx) {
                reply = s.shop.ApplyProviderNotice(tx, notice);
                // A refused notice returns false, so nothing it did in the transaction is kept.
                return reply.Succeeded();
            });
            RouteTable::WriteJson(response, reply.status, reply.body);
        });
}

namespace {

void AddSandboxCheckout(RouteTable& routes) {
    Services& s = routes.services();
    std::string base_path = routes.prefix();
    Store& store = routes.store();
    routes.AddRaw(
        "GET", "/checkout/{tid}",
        [&s, &store, base_path](const httplib::Request& request, httplib::Response& response) {
            std::optional<std::string> page;
            store.Read([&](Transaction& tx) {
                // `matches[0]` is the whole path; the first capture is the transaction id.
                page = s.shop.CheckoutPage(tx, request.matches[1].str(), base_path);
            });
            if (!page) {
                RouteTable::WriteJson(
                    response, 404,
                    Json{{"state", false}, {"message", "This payment was not found."}});
                return;
            }
            WritePage(response, 200, *page);
        });
    // Registers /checkout/{tid}/pay for true and /checkout/{tid}/cancel for false. `paid` is
    // captured by value because the loop variable is gone when a request arrives.
    for (bool paid : {true, false}) {
        std::string action = paid ? "pay" : "cancel";
        routes.AddRaw(
            "POST", "/checkout/{tid}/" + action,
            [&s, &store, paid](const httplib::Request& request, httplib::Response& response) {
                std::optional<std::string> page;
                store.Write([&](Transaction& tx) {
                    page = s.shop.Settle(tx, request.matches[1].str(), paid);
                    return page.has_value();
                });
                if (!page) {
                    RouteTable::WriteJson(
                        response, 404,
                        Json{{"state", false}, {"message", "This payment was not found."}});
                    return;
                }
                WritePage(response, 200, *page);
            });
    }
}

}  // namespace

}  // namespace Velmora::Server
