/*
 * Resets a password in two steps that share one verification row. AskForCode checks the address
 * and the request limit, then has a code created; Reset exchanges that code for a new password
 * hash and ends the account's sessions. The path id has to be the same in both calls, since it is
 * passed to the check along with the code.
 */
#include "server/domain/password_reset.hpp"

#include "server/domain/sign_up.hpp"
#include "server/domain/validation.hpp"

namespace Velmora::Server {
namespace {

Reply Refusal(const std::string& error) {
    return Reply::Fail(400, Json{{"state", false}, {"message", ""}, {"error", error}});
}

}  // namespace

Reply PasswordReset::AskForCode(Transaction& tx, int64_t path_id, const BodyReader& body) const {
    std::string email = LowerCase(body.Text("email").value_or(""));
    if (!Validation::IsValidEmail(email)) {
        return Reply::Fail(
            400, Json{{"verification_id", 0}, {"error", "Please enter a valid e-mail address."}});
    }
    // The limit is tested before the account lookup, so a registered and an unknown address meet
    // it alike.
    if (verifications_.TooManyRequests(tx, path_id, email)) {
        return Reply::Fail(
            429, Json{{"verification_id", 0},
                      {"error", "Too many codes were asked for. Please wait a few minutes."}});
    }
    auto account = tx.QueryOne(
        "SELECT id FROM players WHERE email = ? AND is_guest = 0 AND is_deleted = 0", {email});
    std::optional<int64_t> target;
    if (account) target = account->Int("id");
    // This also runs when no account matched, with an empty target, so the caller still gets an id
    // to continue with.
    int64_t id = verifications_.Create(tx, "reset", path_id, email, target, account.has_value());
    if (id == 0) {
        return Reply::Fail(503, Json{{"verification_id", 0},
                                     {"error", "The code could not be sent. Please retry."}});
    }
    return Reply::Ok(Json{{"verification_id", id}});
}

Reply PasswordReset::Reset(Transaction& tx, int64_t path_id, int64_t verification_id,
                           const BodyReader& body, const std::string& password_hash) const {
    auto code = body.Int("verification_code");
    if (!code) return Refusal("Please enter the code you received.");
    // Tested before the code is checked, so a bad password does not mark the code as used.
    if (password_hash.empty()) return Refusal("This password does not follow the rules.");
    auto row = verifications_.Check(tx, verification_id, "reset", path_id, *code);
    // A row without a target belongs to an address that had no account; it gets the same answer as
    // a wrong code.
    if (!row || row->IsNull("target_id")) return Refusal("Invalid or expired code.");
    int64_t target = row->Int("target_id");
    tx.Execute("UPDATE verifications SET used = 1, verified_at = ? WHERE id = ?",
               {context_.Now(), verification_id});
    // No row changes when the account was deleted after the code was created.
    if (tx.Execute("UPDATE players SET password_hash = ? WHERE id = ? AND is_deleted = 0",
                   {password_hash, target}) == 0) {
        return Refusal("Invalid or expired code.");
    }
    identity_.RevokeAllSessions(tx, target);
    return Reply::Ok(Json{{"state", true},
                          {"message", "Your password has been changed. Please log in."},
                          {"error", ""}});
}

}  // namespace Velmora::Server
