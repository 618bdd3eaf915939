/*
 * Handles the account steps that run inside a caller's transaction: limiting login attempts,
 * logging in and out, deleting an account and refreshing access. FindCredentials supplies the
 * stored hash, and LogIn takes the credentials already verified and compares them with a fresh
 * read before opening a session. LogIn and Refresh leave an outcome text on their reply, from
 * which ReissueLogin and ReissueRefresh produce a new reply with new tokens for the same session.
 */
#include "server/domain/account_access.hpp"

#include "server/support/crypto.hpp"

namespace Velmora::Server {
namespace {

// Compared with >= before the new attempt is recorded, so five attempts pass within the window and
// the sixth is refused.
constexpr int64_t kLoginsPerMinutePerEmail = 5;
constexpr int64_t kLoginsPerMinutePerPeer = 20;

// One answer for every failed login, so the reply does not tell an unknown address from a wrong
// password.
Reply LoginRefused() {
    return Reply::Fail(401, Json{{"state", false}, {"message", "Invalid e-mail or password."}});
}

}  // namespace

Reply AccountAccess::SessionEnded() {
    return Reply::Fail(401,
                       Json{{"state", false}, {"message", "Session ended, please log in again."}});
}

std::optional<AccountAccess::Credentials> AccountAccess::FindCredentials(
    Transaction& tx, const std::string& email) const {
    auto row = tx.QueryOne(
        "SELECT id, password_hash FROM players WHERE email = ? AND is_guest = 0 AND is_deleted = 0",
        {LowerCase(email)});
    // A row without a password hash has nothing to check against, so it counts as no credentials.
    if (!row || row->IsNull("password_hash")) return std::nullopt;
    return Credentials{row->Int("id"), row->Text("password_hash")};
}

bool AccountAccess::ReserveLoginAttempt(Transaction& tx, const std::string& email,
                                        const std::string& peer) const {
    int64_t now = context_.Now();
    // Lower-casing before hashing makes spellings that differ only in case share one count, and
    // the attempts table holds the hash instead of the address.
    std::string subject = Crypto::Sha256Hex(LowerCase(email));
    // Either limit is enough to refuse. The window includes its far edge: with attempts at 100,
    // 110, 120, 130 and 140, one at 160 still counts five and is refused, while one at 161 counts
    // four and passes.
    bool limited =
        tx.QueryInt(
            "SELECT COUNT(*) FROM attempts WHERE kind = 'login' AND subject = ? AND at >= ?",
            {subject, now - 60}) >= kLoginsPerMinutePerEmail ||
        tx.QueryInt("SELECT COUNT(*) FROM attempts WHERE kind = 'login' AND peer = ? AND at >= ?",
                    {peer, now - 60}) >= kLoginsPerMinutePerPeer;
    // Returns before the insert, so refused attempts are not recorded and do not lengthen the
    // wait.
    if (limited) return false;
    // Clears rows of every kind, not just logins, so a limit counted from this table cannot look
    // back further than an hour.
    tx.Execute("DELETE FROM attempts WHERE at < ?", {now - 3600});
    tx.Execute("INSERT INTO attempts (kind, subject, peer, at) VALUES ('login', ?, ?, ?)",
               {subject, peer, now});
    return true;
}

Reply AccountAccess::TooManyAttempts() {
    return Reply::Fail(
        429, Json{{"state", false}, {"message", "Too many attempts. Please wait a minute."}});
}

Reply AccountAccess::LogIn(Transaction& tx, const std::string& email,
                           const std::optional<Credentials>& verified,
                           const std::string& device_uid) const {
    int64_t now = context_.Now();
    if (!verified) return LoginRefused();
    // The password may have changed since it was checked.
    auto current = FindCredentials(tx, email);
    // The id is compared as well as the hash, since the address could by now belong to another
    // account.
    if (!current || current->player_id != verified->player_id ||
        current->password_hash != verified->password_hash) {
        return LoginRefused();
    }
    tx.Execute("UPDATE players SET last_connection_at = ? WHERE id = ?",
               {now, verified->player_id});
    auto session = identity_.OpenSession(tx, verified->player_id, identity_.DeviceHash(device_uid));
    Reply reply = Reply::Ok(sign_up_.LoginReply(tx, verified->player_id, session.tokens));
    // ReissueLogin parses this back into a number, so it must stay the bare session id.
    reply.outcome = std::to_string(session.id);
    return reply;
}

// Expects the outcome written by LogIn. The player comes from the session row, and a session
// revoked in the meantime gives the ended reply instead of new tokens.
Reply AccountAccess::ReissueLogin(Transaction& tx, const std::string& outcome) const {
    int64_t session_id = std::stoll(outcome);
    auto session =
        tx.QueryOne("SELECT player_id FROM sessions WHERE id = ? AND revoked = 0", {session_id});
    if (!session) return SessionEnded();
    Identity::Tokens tokens = identity_.ReissueSession(tx, session_id);
    Reply reply = Reply::Ok(sign_up_.LoginReply(tx, session->Int("player_id"), tokens));
    reply.outcome = outcome;
    return reply;
}

Reply AccountAccess::LogOut(Transaction& tx, const std::string& access_token) const {
    int64_t session_id = identity_.SessionOfToken(tx, access_token);
    // An id of 0 stands for no session. The reply is the same either way, so logging out twice
    // still succeeds.
    if (session_id != 0) identity_.RevokeSession(tx, session_id);
    return Reply::Ok(Json{{"state", true}});
}

Reply AccountAccess::Delete(Transaction& tx, const Caller& caller) const {
    // Match rows stay so other players' rankings still read; the person's data goes.
    tx.Execute(
        "UPDATE players SET is_deleted = 1, email = NULL, login = 'Deleted player', login_key = "
        "NULL,"
        " password_hash = NULL, referrer_code = NULL, device_hash = NULL, guest_token_hash = NULL"
        " WHERE id = ?",
        {caller.player_id});
    tx.Execute("DELETE FROM referral_codes WHERE owner_id = ?", {caller.player_id});
    // Covers rows where the player is either the subject or the target.
    tx.Execute("DELETE FROM verifications WHERE player_id = ? OR target_id = ?",
               {caller.player_id, caller.player_id});
    identity_.RevokeAllSessions(tx, caller.player_id);
    return Reply::Ok(Json{{"state", true}});
}

Reply AccountAccess::Refresh(Transaction& tx, int64_t path_id, const BodyReader& body,
                             const std::string& device_uid) const {
    std::string refresh = body.Text("refresh_token").value_or("");
    if (refresh.empty()) return SessionEnded();
    auto session = tx.QueryOne(
        "SELECT s.*, p.is_deleted FROM sessions s JOIN players p ON p.id = s.player_id"
        " WHERE s.refresh_hash = ?",
        {Identity::Hash(refresh)});
    int64_t now = context_.Now();
    const DomainSettings& settings = context_.settings;
    // Two limits apply: the idle one moves forward with each refresh, while the one from
    // created_at is fixed however often the session is used. Both end exactly on the limit: with
    // 100 idle seconds and a last use at 1000, 1099 is accepted and 1100 is not.
    if (!session || session->Int("revoked") != 0 || session->Int("is_deleted") != 0 ||
        session->Int("last_used_at") + settings.refresh_idle_seconds <= now ||
        session->Int("created_at") + settings.refresh_max_seconds <= now) {
        return SessionEnded();
    }
    // A path id of -1 skips this check. A mismatch only refuses the request, whereas a wrong
    // device below also revokes the session.
    if (path_id != -1 && path_id != session->Int("player_id")) return SessionEnded();
    if (session->Text("device_hash") != identity_.DeviceHash(device_uid)) {
        // A refresh token used from another device is taken as stolen.
        identity_.RevokeSession(tx, session->Int("id"));
        return SessionEnded();
    }
    tx.Execute("UPDATE sessions SET last_used_at = ? WHERE id = ?", {now, session->Int("id")});
    std::string access = identity_.IssueAccessToken(tx, session->Int("id"));
    Reply reply =
        Reply::Ok(Json{{"auth", {{"access_token", access}, {"id_token", Identity::NewSecret()}}},
                       {"message", "Token refreshed"}});
    // Holds the session id and the hash of the access token, not the token itself, in the form
    // that ReissueRefresh splits at the colon.
    reply.outcome = std::to_string(session->Int("id")) + ":" + Identity::Hash(access);
    return reply;
}

Reply AccountAccess::ReissueRefresh(Transaction& tx, const std::string& outcome) const {
    auto colon = outcome.find(':');
    int64_t session_id = std::stoll(outcome.substr(0, colon));
    // The earlier token cannot be recovered from its hash, so it is deleted and replaced. For
    // "42:ab12" the session is 42 and the deleted hash "ab12". This comes before the session
    // check, so the old token is removed even when the session has been revoked.
    tx.Execute("DELETE FROM access_tokens WHERE token_hash = ?", {outcome.substr(colon + 1)});
    if (tx.QueryInt("SELECT COUNT(*) FROM sessions WHERE id = ? AND revoked = 0", {session_id}) ==
        0) {
        return SessionEnded();
    }
    std::string access = identity_.IssueAccessToken(tx, session_id);
    Reply reply =
        Reply::Ok(Json{{"auth", {{"access_token", access}, {"id_token", Identity::NewSecret()}}},
                       {"message", "Token refreshed"}});
    // Names the new token, so that a further reissue from this outcome deletes this one in turn.
    reply.outcome = std::to_string(session_id) + ":" + Identity::Hash(access);
    return reply;
}

}  // namespace Velmora::Server
