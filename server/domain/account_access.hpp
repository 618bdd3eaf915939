#pragma once

#include "server/domain/body_reader.hpp"
#include "server/domain/sign_up.hpp"

namespace Velmora::Server {

// Log-in, log-out, token renewal and deletion of registered accounts.
class AccountAccess {
  public:
    AccountAccess(DomainContext& context, Identity& identity, SignUp& sign_up)
        : context_(context), identity_(identity), sign_up_(sign_up) {}

    struct Credentials {
        int64_t player_id = 0;
        std::string password_hash;
    };
    // Read before the transaction, so the slow password check runs outside it.
    std::optional<Credentials> FindCredentials(Transaction& tx, const std::string& email) const;
    // Counts an attempt against the per-address and per-peer limits before its password
    // is checked, so attempts beyond the limit never reach the slow hash. False (and
    // nothing counted) once a limit is reached.
    bool ReserveLoginAttempt(Transaction& tx, const std::string& email,
                             const std::string& peer) const;
    static Reply TooManyAttempts();
    // Runs after a reserved attempt; `verified` holds the credentials whose password
    // matched, when one did.
    Reply LogIn(Transaction& tx, const std::string& email,
                const std::optional<Credentials>& verified, const std::string& device_uid) const;
    Reply LogOut(Transaction& tx, const std::string& access_token) const;
    Reply Delete(Transaction& tx, const Caller& caller) const;
    Reply Refresh(Transaction& tx, int64_t path_id, const BodyReader& body,
                  const std::string& device_uid) const;
    // Repeats of replies that carried credentials: fresh ones for the same session.
    Reply ReissueLogin(Transaction& tx, const std::string& outcome) const;
    Reply ReissueRefresh(Transaction& tx, const std::string& outcome) const;

  private:
    static Reply SessionEnded();

    DomainContext& context_;
    Identity& identity_;
    SignUp& sign_up_;
};

}  // namespace Velmora::Server
