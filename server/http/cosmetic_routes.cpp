#include "server/http/routes.hpp"

namespace Velmora::Server {

void AddCosmeticRoutes(RouteTable& routes) {
    Services& s = routes.services();
    routes.Add({.method = "GET",
                .pattern = "/cosmetics",
                .writes = false,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller&) {
                    return Reply::Ok(s.cosmetics.Catalogue(tx));
                }});
    routes.Add({.method = "GET",
                .pattern = "/accounts/{id}/cosmetics",
                .caller = CallerKind::Account,
                .writes = false,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller& caller) {
                    return Reply::Ok(s.cosmetics.Owned(tx, caller.player_id));
                }});
    routes.Add({.method = "GET",
                .pattern = "/accounts/{id}/cosmetics/equipped",
                .caller = CallerKind::Account,
                .writes = false,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller& caller) {
                    return Reply::Ok(s.cosmetics.Equipped(tx, caller.player_id));
                }});
    routes.Add({.method = "POST",
                .pattern = "/accounts/{id}/cosmetics/{id}/purchase",
                .caller = CallerKind::Account,
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller& caller) {
                    return s.cosmetics.Buy(tx, caller, c.PathId(2));
                }});
    routes.Add({.method = "PUT",
                .pattern = "/accounts/{id}/cosmetics/{id}/equip",
                .caller = CallerKind::Account,
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller& caller) {
                    return s.cosmetics.Equip(tx, caller, c.PathId(2));
                }});
}

}  // namespace Velmora::Server
