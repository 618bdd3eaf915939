/*
 * Issues, checks and revokes the credentials behind guest and account requests. A guest has one
 * token hash in its players row; an account has sessions, each with a refresh hash and its own
 * access tokens. The authenticate methods return either the Caller to act for or the Reply to send
 * back. Plain tokens leave through return values while the database gets their hashes, so a lost
 * token can be replaced but not read back.
 */
#include "server/domain/identity.hpp"

#include "server/support/crypto.hpp"

namespace Velmora::Server {

Json Identity::Tokens::ToJson() const {
    return Json{
        {"access_token", access_token}, {"refresh_token", refresh_token}, {"id_token", id_token}};
}

std::string Identity::NewSecret() {
    return Crypto::RandomHex(32);
}
// The same secret gives the same hash, which lets the SQL find a token by equality. A random salt
// would break that.
std::string Identity::Hash(const std::string& secret) {
    return Crypto::Sha256Hex(secret);
}

// The result depends on server_key: after a change of key the same device gets another hash and no
// longer matches its earlier rows.
std::string Identity::DeviceHash(const std::string& device_uid) const {
    return Crypto::HmacSha256Hex(context_.server_key, "device:" + device_uid);
}

Reply Identity::ExpiredTokenReply() {
    return Reply::Fail(401, Json{{"state", false},
                                 {"status_code", 401},
                                 {"message", "Token is expired"},
                                 {"error", "Token is expired"}});
}

std::variant<Caller, Reply> Identity::AuthenticateGuest(Transaction& tx, int64_t guest_id,
                                                        const std::string& guest_token) const {
    auto guest = tx.QueryOne(
        "SELECT guest_token_hash FROM players WHERE id = ? AND is_guest = 1 AND is_deleted = 0"
        " AND is_house = 0",
        {guest_id});
    if (!guest) return Reply::Fail(404, Json{{"state", false}, {"message", "guest not found"}});
    // An empty token is refused before hashing. The constant-time comparison keeps the response
    // time from showing how much of the hash matched.
    if (guest_token.empty() ||
        !Crypto::EqualInConstantTime(Hash(guest_token), guest->Text("guest_token_hash"))) {
        return Reply::Message(403, "This guest account belongs to another device.");
    }
    return Caller{guest_id, true, 0};
}

std::variant<Caller, Reply> Identity::AuthenticateAccount(Transaction& tx, int64_t path_id,
                                                          const std::string& access_token) const {
    if (access_token.empty()) return Reply::Message(401, "Please log in.");
    // The joins demand an unrevoked session and a live registered account, so revoking the session
    // or deleting the player stops its tokens at once. An unknown token gets the same reply as an
    // expired one.
    auto session = tx.QueryOne(
        "SELECT s.id, s.player_id, t.expires_at FROM access_tokens t"
        " JOIN sessions s ON s.id = t.session_id"
        " JOIN players p ON p.id = s.player_id"
        " WHERE t.token_hash = ? AND s.revoked = 0 AND p.is_deleted = 0 AND p.is_guest = 0",
        {Hash(access_token)});
    // A token ends at its expiry second: one issued at 1000 for 3600 seconds fails at 4600.
    if (!session || session->Int("expires_at") <= context_.Now()) return ExpiredTokenReply();
    int64_t player_id = session->Int("player_id");
    // A path_id of -1 accepts whichever account the token belongs to.
    if (path_id != -1 && path_id != player_id) {
        return Reply::Message(403, "This account belongs to another player.");
    }
    return Caller{player_id, false, session->Int("id")};
}

std::string Identity::IssueGuestToken(Transaction& tx, int64_t guest_id) const {
    std::string token = NewSecret();
    tx.Execute("UPDATE players SET guest_token_hash = ? WHERE id = ?", {Hash(token), guest_id});
    return token;
}

Identity::Session Identity::OpenSession(Transaction& tx, int64_t player_id,
                                        const std::string& device_hash) const {
    Session session;
    session.tokens.refresh_token = NewSecret();
    int64_t now = context_.Now();
    do {
        session.id = Crypto::RandomId();
    } while (tx.QueryInt("SELECT COUNT(*) FROM sessions WHERE id = ?", {session.id}) > 0);
    tx.Execute(
        "INSERT INTO sessions (id, player_id, device_hash, refresh_hash, created_at, last_used_at)"
        " VALUES (?, ?, ?, ?, ?, ?)",
        {session.id, player_id, device_hash, Hash(session.tokens.refresh_token), now, now});
    session.tokens.access_token = IssueAccessToken(tx, session.id);
    // The id token is a random value that is not stored, so no method here looks it up.
    session.tokens.id_token = NewSecret();
    return session;
}

Identity::Tokens Identity::ReissueSession(Transaction& tx, int64_t session_id) const {
    Tokens tokens;
    tokens.refresh_token = NewSecret();
    // Drops the old access tokens before issuing, since a delete afterwards would take the new one
    // too.
    tx.Execute("DELETE FROM access_tokens WHERE session_id = ?", {session_id});
    tx.Execute("UPDATE sessions SET refresh_hash = ?, last_used_at = ? WHERE id = ?",
               {Hash(tokens.refresh_token), context_.Now(), session_id});
    tokens.access_token = IssueAccessToken(tx, session_id);
    tokens.id_token = NewSecret();
    return tokens;
}

std::string Identity::IssueAccessToken(Transaction& tx, int64_t session_id) const {
    std::string token = NewSecret();
    int64_t now = context_.Now();
    // Expired tokens are kept a day so a log-out that sends one still finds its session.
    tx.Execute("DELETE FROM access_tokens WHERE session_id = ? AND expires_at <= ?",
               {session_id, now - 86400});
    tx.Execute("INSERT INTO access_tokens (token_hash, session_id, expires_at) VALUES (?, ?, ?)",
               {Hash(token), session_id, now + context_.settings.access_token_seconds});
    return token;
}

void Identity::RevokeSession(Transaction& tx, int64_t session_id) const {
    tx.Execute("UPDATE sessions SET revoked = 1 WHERE id = ?", {session_id});
    tx.Execute("DELETE FROM access_tokens WHERE session_id = ?", {session_id});
}

void Identity::RevokeAllSessions(Transaction& tx, int64_t player_id) const {
    // Access tokens carry a session id and no player id, so the player's tokens are found through
    // the sessions table.
    tx.Execute(
        "DELETE FROM access_tokens WHERE session_id IN (SELECT id FROM sessions WHERE player_id = "
        "?)",
        {player_id});
    tx.Execute("UPDATE sessions SET revoked = 1 WHERE player_id = ?", {player_id});
}

// Returns 0 for an empty or unknown token. Expiry and revocation are not checked, so a result does
// not prove that the caller is logged in.
int64_t Identity::SessionOfToken(Transaction& tx, const std::string& access_token) const {
    if (access_token.empty()) return 0;
    return tx.QueryInt("SELECT session_id FROM access_tokens WHERE token_hash = ?",
                       {Hash(access_token)}, 0);
}

}  // namespace Velmora::Server
