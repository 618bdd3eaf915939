#pragma once

#include "server/domain/body_reader.hpp"
#include "server/domain/identity.hpp"
#include "server/domain/verifications.hpp"

namespace Velmora::Server {

// Password reset by a mailed code. The path id only links the request for a
// code to its check; the proof is the code. Whether an address is registered
// is never revealed.
class PasswordReset {
  public:
    PasswordReset(DomainContext& context, Identity& identity, Verifications& verifications)
        : context_(context), identity_(identity), verifications_(verifications) {}

    Reply AskForCode(Transaction& tx, int64_t path_id, const BodyReader& body) const;
    // `password_hash` was computed before the transaction (empty when the password is invalid).
    Reply Reset(Transaction& tx, int64_t path_id, int64_t verification_id, const BodyReader& body,
                const std::string& password_hash) const;

  private:
    DomainContext& context_;
    Identity& identity_;
    Verifications& verifications_;
};

}  // namespace Velmora::Server
