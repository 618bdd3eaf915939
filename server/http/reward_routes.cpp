/*
 * Registers the routes that pay out shop, level and quest rewards and the one that lists quests.
 * The handlers pass the identified caller to the matching service within the table's transaction.
 * Quest listing has two stages: a read that answers when there is nothing to assign, and a write
 * for when there is.
 */
#include "server/http/routes.hpp"

namespace Velmora::Server {

void AddRewardRoutes(RouteTable& routes) {
    Services& s = routes.services();
    routes.Add({.method = "POST",
                .pattern = "/{kind}/{id}/rewards/shop/redeem",
                .caller = CallerKind::Either,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller& caller) {
                    return s.free_coins.Redeem(tx, caller);
                }});
    routes.Add({.method = "POST",
                .pattern = "/accounts/{id}/rewards/levels/redeemall",
                .caller = CallerKind::Account,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller& caller) {
                    return s.levels.RedeemAll(tx, caller);
                }});
    routes.Add({.method = "POST",
                .pattern = "/accounts/{id}/rewards/levels/{id}/redeem",
                .caller = CallerKind::Account,
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller& caller) {
                    // Here the path starts with the literal "accounts", which is not captured, so
                    // the account is capture 1 and the level capture 2. Under "/{kind}/{id}" the
                    // same reward id would be capture 3.
                    return s.levels.Redeem(tx, caller, c.PathId(2));
                }});
    // Quests are assigned lazily, so listing them may write: once a period.
    routes.Add({.method = "GET",
                .pattern = "/{kind}/{id}/quests",
                .caller = CallerKind::Either,
                .array_errors = true,
                .handle =
                    [&s](RequestContext&, Transaction& tx, const Caller& caller) {
                        // Assigning and listing share one transaction, so the reply shows the
                        // quests just assigned. Another request may have assigned them since
                        // read_first looked, so this call has to cope with finding them in place.
                        s.quests.EnsureAssigned(tx, caller.player_id);
                        return Reply::Ok(s.quests.Active(tx, caller.player_id));
                    },
                .read_first = [&s](RequestContext&, Transaction& tx,
                                   const Caller& caller) -> std::optional<Reply> {
                    // Returning nullopt makes Dispatch go on to the write transaction and
                    // `handle`, identifying the caller again there. Otherwise the list is answered
                    // without taking a write transaction at all.
                    if (!s.quests.AllAssigned(tx, caller.player_id)) return std::nullopt;
                    return Reply::Ok(s.quests.Active(tx, caller.player_id));
                }});
    routes.Add({.method = "POST",
                .pattern = "/{kind}/{id}/rewards/quests/redeemall",
                .caller = CallerKind::Either,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller& caller) {
                    return s.quests.RedeemAll(tx, caller);
                }});
    routes.Add({.method = "POST",
                .pattern = "/{kind}/{id}/rewards/quests/{id}/redeem",
                .caller = CallerKind::Either,
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller& caller) {
                    // Capture 1 is the kind, 2 the player and 3 the quest.
                    return s.quests.Redeem(tx, caller, c.PathId(3));
                }});
}

}  // namespace Velmora::Server
