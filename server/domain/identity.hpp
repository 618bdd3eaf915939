#pragma once

#include <string>
#include <variant>

#include "server/domain/domain_context.hpp"
#include "server/domain/reply.hpp"
#include "server/store/store.hpp"

namespace Velmora::Server {

// Who a request comes from: guest credentials, sessions and their tokens.
// Every credential is a 256-bit random value kept only as a SHA-256 hash.
class Identity {
  public:
    explicit Identity(DomainContext& context) : context_(context) {}

    struct Tokens {
        std::string access_token;
        std::string refresh_token;
        std::string id_token;
        Json ToJson() const;
    };

    static std::string NewSecret();
    static std::string Hash(const std::string& secret);
    // A keyed hash: device ids are identifiers, never stored as sent.
    std::string DeviceHash(const std::string& device_uid) const;

    // A live guest whose `guest_token` matches; 404 "guest not found" or 403 otherwise.
    std::variant<Caller, Reply> AuthenticateGuest(Transaction& tx, int64_t guest_id,
                                                  const std::string& guest_token) const;
    // A registered, live account from the `access_token` header; `path_id` is -1 or its id.
    std::variant<Caller, Reply> AuthenticateAccount(Transaction& tx, int64_t path_id,
                                                    const std::string& access_token) const;

    // A fresh guest credential for this guest; the previous one stops working.
    std::string IssueGuestToken(Transaction& tx, int64_t guest_id) const;

    struct Session {
        int64_t id = 0;
        Tokens tokens;
    };
    Session OpenSession(Transaction& tx, int64_t player_id, const std::string& device_hash) const;
    // New tokens for an existing session; earlier ones stop working.
    Tokens ReissueSession(Transaction& tx, int64_t session_id) const;
    std::string IssueAccessToken(Transaction& tx, int64_t session_id) const;
    void RevokeSession(Transaction& tx, int64_t session_id) const;
    void RevokeAllSessions(Transaction& tx, int64_t player_id) const;
    // The session of an access token, expired or not (log-out revokes it either way).
    int64_t SessionOfToken(Transaction& tx, const std::string& access_token) const;

    static Reply ExpiredTokenReply();

  private:
    DomainContext& context_;
};

}  // namespace Velmora::Server
