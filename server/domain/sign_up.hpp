#pragma once

#include "server/domain/body_reader.hpp"
#include "server/domain/cosmetics.hpp"
#include "server/domain/identity.hpp"
#include "server/domain/verifications.hpp"

namespace Velmora::Server {

// Turning a guest into a registered account: a mailed code proves the address,
// then the guest keeps its id, balances and history under a login.
class SignUp {
  public:
    SignUp(DomainContext& context, Identity& identity, Verifications& verifications,
           Cosmetics& cosmetics)
        : context_(context),
          identity_(identity),
          verifications_(verifications),
          cosmetics_(cosmetics) {}

    Reply CheckReferral(Transaction& tx, const Caller& guest, const BodyReader& body) const;
    Reply AskForCode(Transaction& tx, const Caller& guest, const BodyReader& body) const;
    Reply CheckCode(Transaction& tx, const Caller& guest, int64_t verification_id,
                    const BodyReader& body) const;
    // `password_hash` was computed before the transaction (empty when the password is invalid).
    Reply CreateAccount(Transaction& tx, const Caller& guest, const BodyReader& body,
                        const std::string& password_hash, const std::string& device_uid) const;
    // The `StandardLogin` reply for a session, with fresh tokens when `tokens` is given.
    Json LoginReply(Transaction& tx, int64_t player_id, const Identity::Tokens& tokens) const;

  private:
    DomainContext& context_;
    Identity& identity_;
    Verifications& verifications_;
    Cosmetics& cosmetics_;
};

std::string LowerCase(std::string text);

}  // namespace Velmora::Server
