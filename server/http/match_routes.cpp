/*
 * Registers the routes for listing templates, joining and saving matches, reading results and
 * rankings, and redeeming match rewards. Each handler is a thin step from the request to the
 * matches service, run inside the transaction that RouteTable opens and after it has identified
 * the caller. The handlers keep a reference to the services, which must outlive the server.
 */
#include "server/http/routes.hpp"

namespace Velmora::Server {

void AddMatchRoutes(RouteTable& routes) {
    Services& s = routes.services();
    routes.Add({.method = "GET",
                .pattern = "/{kind}/{id}/templates",
                .caller = CallerKind::Either,
                .writes = false,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller& caller) {
                    // This route is marked as not writing, so it runs in a read transaction and
                    // the service must change nothing here. The text is sent as it stands, without
                    // passing through WriteJson.
                    return Reply::OkText(s.matches.GamesAndTemplatesText(tx, caller.player_id));
                }});
    routes.Add({.method = "POST",
                .pattern = "/{kind}/{id}/matches/join",
                .caller = CallerKind::Either,
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller& caller) {
                    return s.matches.Join(tx, caller, BodyReader(c.body));
                }});
    routes.Add({.method = "POST",
                .pattern = "/{kind}/{id}/matches/save",
                .caller = CallerKind::Either,
                .level_in_errors = true,
                .handle =
                    [&s](RequestContext& c, Transaction& tx, const Caller& caller) {
                        return s.matches.Save(tx, caller, BodyReader(c.body));
                    },
                .answered =
                    [&s](const Reply& reply) {
                        // Runs after the transaction has ended, so whoever is notified can already
                        // see the saved match. The object check comes first because value() throws
                        // on other JSON types, and Dispatch calls this hook outside its try block.
                        if (reply.body.is_object() &&
                            reply.body.value("verification", "") == ScoreChecks::kPending) {
                            s.matches.score_checks().NotifyWaiting();
                        }
                    }});
    // Reads that may finish a match (house players, deadlines) run as writes.
    routes.Add({.method = "GET",
                .pattern = "/{kind}/{id}/matches",
                .caller = CallerKind::Either,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller& caller) {
                    return Reply::Ok(s.matches.Results(tx, caller.player_id));
                }});
    routes.Add({.method = "GET",
                .pattern = "/matches/{id}/ranking",
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller&) {
                    // Capture 0 is the whole path, so 1 is the match id, the only placeholder in
                    // this pattern.
                    return s.matches.Ranking(tx, c.PathId(1));
                }});
    routes.Add({.method = "GET",
                .pattern = "/{kind}/{id}/rewards/matches/unredeemed",
                .caller = CallerKind::Either,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller& caller) {
                    return Reply::Ok(s.matches.Unredeemed(tx, caller.player_id));
                }});
    routes.Add({.method = "PUT",
                .pattern = "/{kind}/{id}/rewards/matches/redeemall",
                .caller = CallerKind::Either,
                .level_in_errors = true,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller& caller) {
                    return s.matches.RedeemAll(tx, caller);
                }});
    routes.Add({.method = "PUT",
                .pattern = "/{kind}/{id}/rewards/matches/{id}/redeemall",
                .caller = CallerKind::Either,
                .level_in_errors = true,
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller& caller) {
                    // Captures count from the left: "/guests/7/rewards/matches/42/redeemall" gives
                    // "guests" as 1, the player's 7 as 2 and the match's 42 as 3. Identify has
                    // already used the first two.
                    return s.matches.Redeem(tx, caller, c.PathId(3));
                }});
}

}  // namespace Velmora::Server
