/*
 * Registers the routes for guests, sign-up, login, token refresh and password reset. An entry ties
 * a method and path pattern to the kind of caller it accepts and to a handler that passes the
 * request to a service inside a transaction. Slow password hashing sits in a prepare step that
 * runs ahead of the handler and leaves its results in the RequestContext: password_hash,
 * attempt_refused and verified_credentials. Some routes add a reissue step, which builds a reply
 * from an outcome string instead of running the handler's service call.
 */
#include "server/domain/validation.hpp"
#include "server/http/routes.hpp"
#include "server/support/crypto.hpp"

namespace Velmora::Server {
namespace {

// Hashes a new password before the transaction, when it follows the rules.
void HashNewPassword(RequestContext& context, const char* key, Crypto::PasswordCost cost) {
    auto password = BodyReader(context.body).Text(key);
    // A missing or unacceptable password raises no error here: password_hash stays as it was, and
    // the service called by the handler has to deal with that.
    if (password && Validation::IsValidPassword(*password)) {
        context.password_hash = Crypto::HashPassword(*password, cost);
    }
}

}  // namespace

void AddAccountRoutes(RouteTable& routes) {
    // This is a reference, so the lambdas that capture it refer to the Services object itself and
    // stay valid after this function returns, as long as that object lives. The cost below is a
    // local value and is therefore captured by copy.
    Services& s = routes.services();
    Crypto::PasswordCost cost = s.context.settings.password_cost;

    // No player exists yet, so the device identifier and the peer address are what the service
    // gets to work with.
    routes.Add(
        {.method = "POST",
         .pattern = "/guests",
         .caller = CallerKind::Device,
         .handle = [&s](RequestContext& c, Transaction& tx,
                        const Caller&) { return s.guests.Create(tx, c.device_uid, c.peer); },
         .reissue = [&s](RequestContext&, Transaction& tx, const Caller&,
                         const std::string& outcome) { return s.guests.Reissue(tx, outcome); }});
    // This route and the next give the same answer and differ in the caller they accept. Both look
    // up the player id of the caller, not the id in the path.
    routes.Add({.method = "GET",
                .pattern = "/guests/{id}",
                .caller = CallerKind::Guest,
                .writes = false,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller& caller) {
                    return s.guests.Account(tx, caller.player_id);
                }});
    routes.Add({.method = "GET",
                .pattern = "/accounts/{id}",
                .caller = CallerKind::Account,
                .writes = false,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller& caller) {
                    return s.guests.Account(tx, caller.player_id);
                }});
    // Unlike the two reads above, this GET does not set writes to false.
    routes.Add({.method = "GET",
                .pattern = "/{kind}/{id}/startup",
                .caller = CallerKind::Either,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller& caller) {
                    return s.startup.Data(tx, caller);
                }});

    // Sign-up: referral check, code by mail, code check, then the account.
    routes.Add({.method = "POST",
                .pattern = "/guests/{id}/verification/referral_code",
                .caller = CallerKind::Guest,
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller& caller) {
                    return s.sign_up.CheckReferral(tx, caller, BodyReader(c.body));
                }});
    routes.Add({.method = "POST",
                .pattern = "/accounts/guests/{id}/verification",
                .caller = CallerKind::Guest,
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller& caller) {
                    return s.sign_up.AskForCode(tx, caller, BodyReader(c.body));
                }});
    routes.Add({.method = "POST",
                .pattern = "/accounts/guests/{id}/verification/{id}",
                .caller = CallerKind::Guest,
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller& caller) {
                    // Path ids count from 1 in pattern order: in
                    // /accounts/guests/7/verification/9, PathId(2) is 9.
                    return s.sign_up.CheckCode(tx, caller, c.PathId(2), BodyReader(c.body));
                }});
    routes.Add(
        {.method = "POST",
         .pattern = "/accounts/guests/{id}",
         .caller = CallerKind::Guest,
         .prepare = [cost](RequestContext& c) { HashNewPassword(c, "password", cost); },
         .handle =
             [&s](RequestContext& c, Transaction& tx, const Caller& caller) {
                 return s.sign_up.CreateAccount(tx, caller, BodyReader(c.body), c.password_hash,
                                                c.device_uid);
             },
         .reissue =
             [&s](RequestContext&, Transaction& tx, const Caller&, const std::string& outcome) {
                 // Creating an account is reissued in the same way as a login.
                 return s.access.ReissueLogin(tx, outcome);
             }});

    routes.Add(
        {.method = "POST",
         .pattern = "/accounts/login",
         .caller = CallerKind::Device,
         .prepare =
             [&s, &routes](RequestContext& c) {
                 BodyReader body(c.body);
                 // Missing fields become empty strings, so an incomplete request is counted and
                 // checked like any other.
                 std::string email = body.Text("email").value_or("");
                 std::string password = body.Text("password").value_or("");
                 // Filled inside the short write and used after it, so that no transaction of this
                 // step is open while the password is hashed.
                 std::optional<AccountAccess::Credentials> found;
                 // The attempt is counted before the slow password check, in its own
                 // short write, so parallel attempts beyond the limit never hash.
                 routes.store().Write([&](Transaction& tx) {
                     c.attempt_refused = !s.access.ReserveLoginAttempt(tx, email, c.peer);
                     if (!c.attempt_refused) found = s.access.FindCredentials(tx, email);
                     return !c.attempt_refused;
                 });
                 // Leaves before either hash check. The handler sees the flag and gives the
                 // refusal.
                 if (c.attempt_refused) return;
                 // A wrong password and an unknown address both leave verified_credentials unset,
                 // so LogIn receives the same input for either. A wrong password has already cost
                 // one hash here, which is why the dummy check runs only when nothing was found.
                 if (found && Crypto::VerifyPassword(password, found->password_hash)) {
                     c.verified_credentials = found;
                 } else if (!found) {
                     // Same cost whether or not the address exists.
                     Crypto::VerifyPassword(password, s.context.dummy_password_hash);
                 }
             },
         .handle =
             [&s](RequestContext& c, Transaction& tx, const Caller&) {
                 // Has to come before LogIn, which would otherwise see a refused attempt as one
                 // with failed credentials.
                 if (c.attempt_refused) return AccountAccess::TooManyAttempts();
                 BodyReader body(c.body);
                 return s.access.LogIn(tx, body.Text("email").value_or(""), c.verified_credentials,
                                       c.device_uid);
             },
         .reissue =
             [&s](RequestContext&, Transaction& tx, const Caller&, const std::string& outcome) {
                 return s.access.ReissueLogin(tx, outcome);
             }});
    routes.Add({.method = "POST",
                .pattern = "/accounts/logout",
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller&) {
                    // The session to end is named by the access_token header, not by a path id or
                    // the caller.
                    return s.access.LogOut(tx, c.Header("access_token"));
                }});
    routes.Add({.method = "DELETE",
                .pattern = "/accounts/{id}",
                .caller = CallerKind::Account,
                .handle = [&s](RequestContext&, Transaction& tx, const Caller& caller) {
                    return s.access.Delete(tx, caller);
                }});
    routes.Add(
        {.method = "POST",
         .pattern = "/accounts/{id}/refresh-token",
         .caller = CallerKind::Device,
         .handle =
             [&s](RequestContext& c, Transaction& tx, const Caller&) {
                 // The account comes from the path here, because a device caller is not tied to
                 // one by this route; the body and device identifier go along for the service to
                 // check.
                 return s.access.Refresh(tx, c.PathId(1), BodyReader(c.body), c.device_uid);
             },
         .reissue =
             [&s](RequestContext&, Transaction& tx, const Caller&, const std::string& outcome) {
                 return s.access.ReissueRefresh(tx, outcome);
             }});

    // Password reset: the path id links the two steps; the mailed code is the proof.
    routes.Add({.method = "POST",
                .pattern = "/accounts/guests/{id}/passwordreset",
                .handle = [&s](RequestContext& c, Transaction& tx, const Caller&) {
                    return s.reset.AskForCode(tx, c.PathId(1), BodyReader(c.body));
                }});
    // The new password arrives under its own key, so the prepare step must read "new_password" and
    // not the "password" used at sign-up.
    routes.Add({.method = "POST",
                .pattern = "/accounts/guests/{id}/passwordreset/{id}",
                .prepare = [cost](RequestContext& c) { HashNewPassword(c, "new_password", cost); },
                .handle =
                    [&s](RequestContext& c, Transaction& tx, const Caller&) {
                        return s.reset.Reset(tx, c.PathId(1), c.PathId(2), BodyReader(c.body),
                                             c.password_hash);
                    }});
}

}  // namespace Velmora::Server
